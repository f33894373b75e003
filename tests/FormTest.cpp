#include "FormFixture.h"
#include "RunTime.h"

#include "Errors.h"
#include "SortEngine.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QScopeGuard>
#include <QStyleHints>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace kelvaro::test {
namespace {

using Values = std::vector<std::int32_t>;

QStringList Lines(std::initializer_list<int> counts) {
    QStringList lines;
    for (int count : counts) {
        lines << QStringLiteral("Количество операций: ") + QString::number(count);
    }
    return lines;
}

const Points DefaultMeasured = {{0, 0},   {100, 7}, {200, 8}, {300, 9}, {400, 9}, {500, 9},
                                {600, 10}, {700, 10}, {800, 10}, {900, 10}, {1000, 10}};

using FormTest = FormFixture;

TEST_F(FormTest, StartsWithTheTheoreticalCurveAndAnEmptyDataFile) {
    TFormKelvaro& form = CreateForm();
    EXPECT_TRUE(Messages.isEmpty()) << Messages.join('\n').toStdString();
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Быстрая сортировка"));
    ExpectTheoreticalCurve(*form.RunChart().Model(), 1000);
    EXPECT_EQ(form.RunChart().Measured()->Count(), 0);
    EXPECT_EQ(form.RunChart().Measured()->Title(), QStringLiteral("Результаты опытов"));
    EXPECT_EQ(form.RunChart().Model()->Title(), QStringLiteral("Теоретическое значение"));
    EXPECT_EQ(form.RunChart().Chart()->legend->itemCount(), 2);
    EXPECT_TRUE(LogLines().isEmpty());
    ASSERT_TRUE(Ui(form).Worker->IsDataFile("TestFile.txt"));
    EXPECT_EQ(ReadBytes("TestFile.txt").size(), 0u);
}

TEST_F(FormTest, DefaultRunAndAWorstCaseRunAfterIt) {
    TFormKelvaro& form = CreateForm();
    RunToEnd(form);
    EXPECT_TRUE(Messages.isEmpty()) << Messages.join('\n').toStdString();
    EXPECT_EQ(LogLines(), Lines({7, 8, 9, 9, 9, 10, 10, 10, 10, 10}));
    EXPECT_EQ(PointsOf(*form.RunChart().Measured()), DefaultMeasured);
    ExpectTheoreticalCurve(*form.RunChart().Model(), 1000);
    const Values last = ReadValues("TestFile.txt");
    EXPECT_EQ(last.size(), 1000u);
    EXPECT_TRUE(std::is_sorted(last.begin(), last.end()));

    // The worst case gives the same counts; the series start afresh, the log grows.
    Ui(form).CheckBoxWorstData->setChecked(true);
    RunToEnd(form);
    EXPECT_TRUE(Messages.isEmpty()) << Messages.join('\n').toStdString();
    EXPECT_EQ(LogLines(), Lines({7, 8, 9, 9, 9, 10, 10, 10, 10, 10, 7, 8, 9, 9, 9, 10, 10, 10, 10, 10}));
    EXPECT_EQ(PointsOf(*form.RunChart().Measured()), DefaultMeasured);
    Values ascending(1000);
    for (int k = 0; k < 1000; ++k) ascending[k] = k + 1;
    EXPECT_EQ(ReadValues("TestFile.txt"), ascending);
}

TEST_F(FormTest, SettingsThatMakeNoTest) {
    struct Case {
        const char* step;
        const char* count;
        QStringList messages;
        std::int64_t curveLast;
    };
    const Case cases[] = {
        {"100", "0", {}, 0},
        {"100", "-3", {}, 0},
        {"abc", "", {}, 0},  // texts that are no integer read as 0
        {"-5", "-10", {}, 50},
    };
    TFormKelvaro& form = CreateForm();
    for (const Case& c : cases) {
        Messages.clear();
        Ui(form).SpinEditStep->SetText(QString::fromUtf8(c.step));
        Ui(form).SpinEditTestsCount->SetText(QString::fromUtf8(c.count));
        RunToEnd(form);
        EXPECT_EQ(Messages, c.messages) << c.step << " x " << c.count;
        EXPECT_EQ(PointsOf(*form.RunChart().Measured()), (Points{{0, 0}})) << c.step << " x " << c.count;
        EXPECT_EQ(form.RunChart().Model()->Count(), c.curveLast + 1) << c.step << " x " << c.count;
        EXPECT_TRUE(LogLines().isEmpty()) << c.step << " x " << c.count;
    }
}

// Step <= 0 with a test to make: the first test would find no value to sort. The
// run is refused with the sort's own message before the last run's chart, table and
// files are touched.
TEST_F(FormTest, StepBelowOneChangesNothing) {
    TFormKelvaro& form = CreateForm();
    RunToEnd(form);
    ASSERT_EQ(LogLines().size(), 10);
    const auto sizes = [] {
        return std::vector<std::size_t>{ReadBytes(DataFileName).size(), ReadBytes(TempFileName(1)).size(),
                                        ReadBytes(TempFileName(2)).size()};
    };
    const std::vector<std::size_t> filesBefore = sizes();
    EXPECT_EQ(filesBefore, (std::vector<std::size_t>{4000, 2048, 1952}));
    const QString table = form.RunChart().Table().ToText();
    for (auto [step, count] : {std::pair{"0", "1"}, {"-100", "1"}, {"", "10"}, {"-5", "10"}}) {
        Messages.clear();
        Ui(form).SpinEditStep->SetText(QString::fromUtf8(step));
        Ui(form).SpinEditTestsCount->SetText(QString::fromUtf8(count));
        RunToEnd(form);
        EXPECT_EQ(Messages, QStringList{QStringLiteral("Floating point division by zero")}) << step << " x " << count;
        EXPECT_EQ(PointsOf(*form.RunChart().Measured()), DefaultMeasured) << step << " x " << count;
        EXPECT_EQ(form.RunChart().Model()->Count(), 1001) << step << " x " << count;
        EXPECT_EQ(form.RunChart().Table().ToText(), table) << step << " x " << count;
        EXPECT_EQ(LogLines().size(), 10) << step << " x " << count;
        EXPECT_EQ(sizes(), filesBefore) << step << " x " << count;
    }
}

TEST_F(FormTest, OverflowingSettingsChangeNothing) {
    TFormKelvaro& form = CreateForm();
    Ui(form).SpinEditTestsCount->SetValue(2);
    RunToEnd(form);
    ASSERT_EQ(LogLines().size(), 2);
    const Points measured = PointsOf(*form.RunChart().Measured());
    for (auto [step, count] : {std::pair{100000, 100000}, {INT_MAX, 2}, {INT_MIN, -1}, {-65536, 65536}}) {
        Messages.clear();
        Ui(form).SpinEditStep->SetValue(step);
        Ui(form).SpinEditTestsCount->SetValue(count);
        RunToEnd(form);
        EXPECT_EQ(Messages, QStringList{QStringLiteral("Шаг тестов (%1), умноженный на количество тестов (%2), не "
                                                       "помещается в 32-битное целое число: уменьшите шаг или "
                                                       "количество тестов")
                                            .arg(step)
                                            .arg(count)});
        EXPECT_EQ(LogLines().size(), 2);
        EXPECT_EQ(PointsOf(*form.RunChart().Measured()), measured);
        EXPECT_EQ(form.RunChart().Model()->Count(), 201);
    }
    // 65536 * -32768 = INT_MIN still fits: no test runs, and the curve is just the origin.
    Messages.clear();
    Ui(form).SpinEditStep->SetValue(65536);
    Ui(form).SpinEditTestsCount->SetValue(-32768);
    RunToEnd(form);
    EXPECT_TRUE(Messages.isEmpty()) << Messages.join('\n').toStdString();
    EXPECT_EQ(form.RunChart().Model()->Count(), 1);
}

// Resident kilobytes of this process now and at its peak (VmRSS, VmHWM).
std::pair<long long, long long> ResidentKib() {
    std::ifstream status("/proc/self/status");
    std::string key;
    long long now = -1, peak = -1;
    while (status >> key) {
        if (key == "VmRSS:") status >> now;
        else if (key == "VmHWM:") status >> peak;
        std::getline(status, key);
    }
    return {now, peak};
}

// A run of any size the disk can hold starts at once: the curve holds no points, so
// nothing in the reset grows with the run. Here the disk is given as large, and a file
// size limit ends the first test a few values into its fill.
TEST_F(FormTest, RunOfAnySizeStartsItsFirstTestAtOnce) {
    TFormKelvaro& form = CreateForm();
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    Ui(form).SpinEditTestsCount->SetValue(2);
    RunToEnd(form);
    ASSERT_EQ(LogLines().size(), 2);
    SetFreeSpace([](const std::string&) { return TFreeSpace{std::int64_t(1) << 50, 4096}; });
    // Writing 5 to clear_refs starts the peak again from the present size.
    auto resetPeak = [] {
        std::ofstream clear("/proc/self/clear_refs");
        return bool(clear << "5" << std::flush);
    };
    for (auto [step, count] : {std::pair{100000000, 5}, {INT_MAX, 1}}) {
        Messages.clear();
        Ui(form).SpinEditStep->SetValue(step);
        Ui(form).SpinEditTestsCount->SetValue(count);
        const auto before = ResidentKib();
        const bool peakResettable = resetPeak();
        {
            TFileSizeLimit limit(4096);
            RunToEnd(form);
        }
        form.RunChart().Chart()->Repaint();  // the whole curve on screen
        const auto after = ResidentKib();
        EXPECT_EQ(Messages, QStringList{QStringLiteral("Ошибка записи в файл \"%1/TestFile.txt\": Файл слишком велик")
                                                .arg(QString::fromStdString(Dir.Path()))})
            << step << " x " << count;
        const std::int64_t last = std::int64_t(step) * count;
        EXPECT_EQ(form.RunChart().Model()->Count(), last + 1);
        EXPECT_EQ(form.RunChart().Model()->XValue(last), double(last));
        EXPECT_EQ(form.RunChart().Model()->YValue(last), double(log2l(static_cast<long double>(last))));
        EXPECT_EQ(PointsOf(*form.RunChart().Measured()), (Points{{0, 0}}));
        EXPECT_EQ(LogLines().size(), 2);
        // The points would take 16 bytes each: gigabytes. Nothing of the kind was touched.
        if (peakResettable) {
            EXPECT_LT(after.second - before.first, 32 * 1024) << "KiB at the peak beyond the start, " << step << " x " << count;
        }
    }
}

TEST_F(FormTest, DataFileHeldByAnotherCopy) {
    auto holder = std::make_unique<TLockHolder>("TestFile.txt", "other copy");
    TFormKelvaro& form = CreateForm();
    const QString inUse = QStringLiteral("Не удалось создать файл \"%1/TestFile.txt\": файл используется другим процессом")
                              .arg(QString::fromStdString(Dir.Path()));
    EXPECT_EQ(Messages, QStringList{inUse});
    EXPECT_FALSE(Ui(form).Worker->IsDataFile("TestFile.txt"));
    ExpectTheoreticalCurve(*form.RunChart().Model(), 1000);  // the window opened with its chart drawn

    // A run tries once more to create the file; while it is held nothing changes.
    Messages.clear();
    RunToEnd(form);
    EXPECT_EQ(Messages, QStringList{inUse});
    EXPECT_EQ(form.RunChart().Measured()->Count(), 0);
    EXPECT_EQ(form.RunChart().Model()->Count(), 1001);
    EXPECT_TRUE(LogLines().isEmpty());
    EXPECT_EQ(ReadBytes("TestFile.txt").size(), 10u);

    holder.reset();  // the other copy closes
    Messages.clear();
    RunToEnd(form);
    EXPECT_TRUE(Messages.isEmpty()) << Messages.join('\n').toStdString();
    EXPECT_EQ(LogLines().size(), 10);
    EXPECT_EQ(PointsOf(*form.RunChart().Measured()), DefaultMeasured);
}

// With animation on, each test's point is on the screen as soon as the window has
// taken the test in; with it off, the points show once the run is over.
TEST_F(FormTest, AnimationShowsEachPointAtOnce) {
    TFormKelvaro& form = CreateForm();
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    QApplication::processEvents();
    TChart* chart = form.RunChart().Chart();
    // What the widget shows now: a red star at (x, y).
    auto shownAt = [&](double x, double y) {
        const QPointF at(chart->xAxis->coordToPixel(x), chart->yAxis->coordToPixel(y));
        const QImage shown = chart->grab().toImage();
        const QRect around(at.toPoint() - QPoint(4, 4), QSize(9, 9));
        bool red = false;
        for (int py = around.top(); py <= around.bottom(); ++py)
            for (int px = around.left(); px <= around.right(); ++px)
                red = red || (qRed(shown.pixel(px, py)) > 200 && qGreen(shown.pixel(px, py)) < 90 &&
                              qBlue(shown.pixel(px, py)) < 90);
        return red;
    };
    for (bool animate : {true, false}) {
        Ui(form).CheckBoxEnableAnimation->setChecked(animate);
        int tests = 0;
        int shownAtOnce = 0;
        // Queued after the window's own handler of the same report.
        const auto watch = QObject::connect(
            Ui(form).Worker, &TRunThread::TestDone, chart,
            [&](const TTestRow& row) {
                ++tests;
                shownAtOnce += shownAt(row.N, row.Passes) ? 1 : 0;
            },
            Qt::QueuedConnection);
        RunToEnd(form);
        QObject::disconnect(watch);
        EXPECT_EQ(tests, 10);
        EXPECT_EQ(shownAtOnce, animate ? 10 : 0) << "animation " << animate;
        QApplication::processEvents();  // idle again: everything is on the screen
        for (const TTestRow& row : form.RunChart().Table().Rows()) {
            EXPECT_TRUE(shownAt(row.N, row.Passes)) << "animation " << animate << ", N = " << row.N;
        }
    }
    // The axes still fit all the data, from ranges known without a scan.
    EXPECT_DOUBLE_EQ(chart->xAxis->range().lower, -20);
    EXPECT_DOUBLE_EQ(chart->xAxis->range().upper, 1020);
    EXPECT_DOUBLE_EQ(chart->yAxis->range().lower, -0.2);
    EXPECT_DOUBLE_EQ(chart->yAxis->range().upper, 10.2);
}

TEST_F(FormTest, LayoutFollowsTheDesign) {
    TFormKelvaro& form = CreateForm();
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    EXPECT_EQ(form.size(), QSize(834, 643));
    struct Placed {
        QWidget* widget;
        QRect geometry;
    };
    const Placed designed[] = {
        {Ui(form).Panel1, {0, 0, 834, 472}},           {form.RunChart().Chart(), {1, 1, 832, 470}},
        {Ui(form).BitBtnSaveChartBmp, {792, 435, 32, 30}}, {Ui(form).Panel3, {0, 472, 834, 102}},
        {Ui(form).MemoData, {1, 1, 832, 100}},         {Ui(form).Panel2, {0, 574, 834, 69}},
        {Ui(form).SpinEditStep, {8, 24, 121, 22}},     {Ui(form).SpinEditTestsCount, {144, 24, 121, 22}},
        {Ui(form).ButtoStartTest, {680, 24, 97, 25}},
    };
    for (const Placed& p : designed) {
        EXPECT_EQ(p.widget->geometry(), p.geometry) << p.widget->objectName().toStdString();
    }
    EXPECT_EQ(Ui(form).Label1->pos(), QPoint(8, 8));
    EXPECT_EQ(Ui(form).Label2->pos(), QPoint(144, 8));
    EXPECT_EQ(Ui(form).CheckBoxEnableAnimation->pos(), QPoint(408, 32));
    EXPECT_EQ(Ui(form).CheckBoxWorstData->pos(), QPoint(560, 32));
    EXPECT_EQ(Ui(form).Label1->text(), QStringLiteral("Шаг тестов"));
    EXPECT_EQ(Ui(form).Label2->text(), QStringLiteral("Количество тестов"));
    EXPECT_EQ(Ui(form).CheckBoxEnableAnimation->text(), QStringLiteral("Включить анимацию"));
    EXPECT_TRUE(Ui(form).CheckBoxEnableAnimation->isChecked());
    EXPECT_EQ(Ui(form).CheckBoxWorstData->text(), QStringLiteral("Худший вариант"));
    EXPECT_FALSE(Ui(form).CheckBoxWorstData->isChecked());
    EXPECT_EQ(Ui(form).ButtoStartTest->text(), QStringLiteral("Начать тест"));
    EXPECT_TRUE(Ui(form).BitBtnSaveChartBmp->text().isEmpty());
    EXPECT_EQ(Ui(form).BitBtnSaveChartBmp->iconSize(), QSize(24, 24));
    EXPECT_EQ(form.font().pixelSize(), 11);
    for (QWidget* w : std::initializer_list<QWidget*>{Ui(form).Label2, Ui(form).CheckBoxEnableAnimation, Ui(form).CheckBoxWorstData}) {
        EXPECT_GE(w->width(), w->sizeHint().width()) << "caption cut: " << w->objectName().toStdString();
    }

    const QWidget* order[] = {Ui(form).ButtoStartTest, Ui(form).SpinEditStep, Ui(form).SpinEditTestsCount, Ui(form).CheckBoxWorstData,
                              Ui(form).CheckBoxEnableAnimation};
    for (std::size_t i = 0; i + 1 < std::size(order); ++i) {
        const QWidget* next = order[i]->nextInFocusChain();
        while (next->focusProxy() != nullptr || next->focusPolicy() == Qt::NoFocus) next = next->nextInFocusChain();
        EXPECT_EQ(next, order[i + 1]) << "after " << order[i]->objectName().toStdString();
    }

    // Resizing: the bottom strips keep their heights, the chart takes the rest, the
    // export button keeps its place from the chart's top left corner.
    form.resize(1100, 900);
    QApplication::processEvents();
    EXPECT_EQ(Ui(form).Panel3->geometry(), QRect(0, 900 - 171, 1100, 102));
    EXPECT_EQ(Ui(form).Panel2->geometry(), QRect(0, 900 - 69, 1100, 69));
    EXPECT_EQ(form.RunChart().Chart()->geometry(), QRect(1, 1, 1098, 900 - 171 - 2));
    EXPECT_EQ(Ui(form).BitBtnSaveChartBmp->geometry(), QRect(792, 435, 32, 30));
}

// A resize beyond what a screen holds stops at the longest side the window takes, a
// 16K screen's and more; within it, a size is taken as asked. (Not shown: the pixels of
// so large a window would take a gigabyte.)
TEST_F(FormTest, ResizeStopsAtWhatAScreenHolds) {
    TFormKelvaro& form = CreateForm();
    const int most = TFormKelvaro::MaxWindowSide;
    EXPECT_GE(most, 15360);  // a 16K screen's width
    const struct {
        QSize asked;
        QSize taken;
    } cases[] = {{{30000, 30000}, {most, most}}, {{20000, 700}, {most, 700}}, {{900, most + 1}, {900, most}},
                 {{most, most}, {most, most}}, {{1100, 900}, {1100, 900}}};
    for (const auto& c : cases) {
        form.resize(c.asked);
        EXPECT_EQ(form.size(), c.taken) << c.asked.width() << " x " << c.asked.height();
    }
}

TEST_F(FormTest, SpinBoxValueIsItsTextAsADecimalInteger) {
    const std::pair<const char*, std::int32_t> cases[] = {
        {"100", 100},   {"-7", -7}, {"+5", 5}, {"0", 0}, {"", 0}, {"-", 0}, {"abc", 0}, {"12a", 0}, {"0x10", 0},
        {"2147483647", INT_MAX}, {"-2147483648", INT_MIN}, {"2147483648", 0}, {"99999999999999999999", 0},
    };
    for (const auto& [text, value] : cases) {
        EXPECT_EQ(TSpinEdit::ParseValue(QString::fromUtf8(text)), value) << '"' << text << '"';
    }
    TFormKelvaro& form = CreateForm();
    TSpinEdit* spin = Ui(form).SpinEditStep;
    spin->SetText(QString());
    QTest::keyClicks(spin, "-12x3");  // a letter can't be typed
    EXPECT_EQ(spin->text(), QStringLiteral("-123"));
    EXPECT_EQ(spin->Value(), -123);
    spin->SetValue(INT_MAX);
    spin->stepUp();  // no bounds, but no overflow either
    EXPECT_EQ(spin->Value(), INT_MAX);
    spin->SetValue(-1);
    spin->stepUp();
    spin->stepUp();
    EXPECT_EQ(spin->Value(), 1);
}

// The chart's context menu: its entries, those that take the table away (and the last
// test's phases) enabled only once there is one.
TEST_F(FormTest, ChartMenuEntriesAndWhenTheyApply) {
    TFormKelvaro& form = CreateForm();
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    QStringList entries;
    for (QAction* action : Ui(form).ChartMenu->actions()) entries << (action->isSeparator() ? QStringLiteral("—") : action->text());
    EXPECT_EQ(entries, (QStringList{QStringLiteral("Копировать таблицу"), QStringLiteral("Сохранить таблицу в CSV…"),
                                    QStringLiteral("Фазы последнего теста…"), QStringLiteral("—"), QStringLiteral("Логарифмическая шкала"), QStringLiteral("Показать всё"),
                                    QStringLiteral("Показывать"), QStringLiteral("Оставлять прошлые серии"),
                                    QStringLiteral("—"), QStringLiteral("Метод сортировки…"), QStringLiteral("Ход сортировки…"),
                                    QStringLiteral("—"), QStringLiteral("Сохранить отчёт…"), QStringLiteral("Печать…")}));
    EXPECT_TRUE(Ui(form).ActionLogScale->isCheckable());
    EXPECT_EQ(form.RunChart().Chart()->contextMenuPolicy(), Qt::CustomContextMenu);
    QTimer::singleShot(0, &form, [&] {
        EXPECT_FALSE(Ui(form).ActionCopyTable->isEnabled());  // nothing to take away yet
        EXPECT_FALSE(Ui(form).ActionSaveTableCsv->isEnabled());
        EXPECT_FALSE(Ui(form).ActionLastPhases->isEnabled());  // no test has ended
        Ui(form).ChartMenu->close();
    });
    emit form.RunChart().Chart()->customContextMenuRequested(QPoint(100, 100));
    QApplication::processEvents();
    Ui(form).SpinEditTestsCount->SetValue(2);
    RunToEnd(form);
    QTimer::singleShot(0, &form, [&] {
        EXPECT_TRUE(Ui(form).ActionCopyTable->isEnabled());
        EXPECT_TRUE(Ui(form).ActionSaveTableCsv->isEnabled());
        EXPECT_TRUE(Ui(form).ActionLastPhases->isEnabled());
        Ui(form).ChartMenu->close();
    });
    emit form.RunChart().Chart()->customContextMenuRequested(QPoint(100, 100));
    QApplication::processEvents();

    TChart* chart = form.RunChart().Chart();
    // "Показать всё" leaves the zoom; a click alone makes none.
    chart->Repaint();
    const TShownRanges full = ShownRanges(*chart);
    QTest::mousePress(chart, Qt::LeftButton, Qt::NoModifier, QPoint(300, 100));
    QTest::mouseRelease(chart, Qt::LeftButton, Qt::NoModifier, QPoint(300, 100));
    QApplication::processEvents();
    EXPECT_TRUE(ShownRanges(*chart) == full);
    EXPECT_TRUE(ShowsAll(chart));
    DragZoom(chart, {300, 100}, {400, 200});
    ASSERT_TRUE(ZoomedIn(*chart, full));
    Ui(form).ActionShowAll->trigger();
    QApplication::processEvents();  // the redraw that shows it
    EXPECT_TRUE(ShownRanges(*chart) == full);
    EXPECT_TRUE(ShowsAll(chart));
    EXPECT_TRUE(Messages.isEmpty()) << Messages.join('\n').toStdString();
}

// The log is read and copied, never edited, and Tab leaves it as it leaves any field.
TEST_F(FormTest, LogIsReadOnlyAndNoKeyboardTrap) {
    TFormKelvaro& form = CreateShownForm();
    Ui(form).SpinEditTestsCount->SetValue(2);
    RunToEnd(form);
    QPlainTextEdit* log = Ui(form).MemoData;
    const QString text = log->toPlainText();
    ASSERT_EQ(LogLines(), Lines({7, 8}));
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    log->setFocus();
    ASSERT_TRUE(log->hasFocus());
    QTest::keyClicks(log, "typed");
    QTest::keyClick(log, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(log, Qt::Key_Backspace);
    QTest::keyClick(log, Qt::Key_Delete);
    QTest::keyClick(log, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(log->toPlainText(), text);
    QTest::keyClick(log, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(log, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text(), text);  // selected and copied by the keyboard
    QTest::keyClick(log, Qt::Key_Tab);
    EXPECT_FALSE(log->hasFocus());
    EXPECT_EQ(log->toPlainText(), text);  // no tab in it either
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_TRUE(log->hasFocus());
    QTest::keyClick(log, Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_FALSE(log->hasFocus());
}

// The keyboard reaches what the mouse does: the chart takes the focus (by a click or
// Tab) and opens its menu by the Menu key or Shift+F10; Enter presses the start
// button. A double click on it starts a run and leaves it going.
TEST_F(FormTest, KeyboardReachesTheMenuAndTheStartButton) {
    TFormKelvaro& form = CreateShownForm();
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    TChart* chart = form.RunChart().Chart();
    EXPECT_EQ(chart->focusPolicy(), Qt::StrongFocus);
    QTest::mouseClick(chart, Qt::LeftButton, Qt::NoModifier, QPoint(300, 200));
    ASSERT_TRUE(chart->hasFocus());
    for (const auto& [key, modifiers] : {std::pair{Qt::Key_Menu, Qt::KeyboardModifiers()},
                                         std::pair{Qt::Key_F10, Qt::KeyboardModifiers(Qt::ShiftModifier)}}) {
        bool shown = false;
        QTimer::singleShot(0, &form, [&] {
            shown = Ui(form).ChartMenu->isVisible();
            Ui(form).ChartMenu->close();
        });
        QTest::keyClick(chart, key, modifiers);
        QTRY_VERIFY_WITH_TIMEOUT(shown || !Ui(form).ChartMenu->isVisible(), 5000);
        EXPECT_TRUE(shown) << key;
        EXPECT_FALSE(Ui(form).ChartMenu->isVisible());
    }
    QTest::keyClick(chart, Qt::Key_F10);  // F10 alone is no menu key
    EXPECT_FALSE(Ui(form).ChartMenu->isVisible());

    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter}) {
        Ui(form).ButtoStartTest->setFocus();
        QTest::keyClick(Ui(form).ButtoStartTest, key, key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);
        EXPECT_TRUE(QTest::qWaitFor([&] { return !form.IsRunning(); }, 600000));
    }
    EXPECT_EQ(LogLines().size(), 20);  // two default runs

    Ui(form).SpinEditStep->SetValue(1000000);  // a run that lasts longer than a double click
    Ui(form).SpinEditTestsCount->SetValue(100);
    // As the window system delivers a double click: press, release, press and double
    // click, release; on a machine however slow, within the interval.
    QStyleHints* hints = QGuiApplication::styleHints();
    const int interval = hints->mouseDoubleClickInterval();
    hints->setMouseDoubleClickInterval(600000);
    const auto restore = qScopeGuard([&] { hints->setMouseDoubleClickInterval(interval); });
    QPushButton* button = Ui(form).ButtoStartTest;
    const QPoint centre = button->rect().center();
    QTest::mousePress(button, Qt::LeftButton, Qt::NoModifier, centre);
    QTest::mouseRelease(button, Qt::LeftButton, Qt::NoModifier, centre);
    ASSERT_TRUE(form.IsRunning());
    QTest::mousePress(button, Qt::LeftButton, Qt::NoModifier, centre);
    QMouseEvent second(QEvent::MouseButtonDblClick, QPointF(centre), button->mapToGlobal(QPointF(centre)),
                       Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(button, &second);
    QTest::mouseRelease(button, Qt::LeftButton, Qt::NoModifier, centre);
    QApplication::processEvents();
    EXPECT_TRUE(form.IsRunning());
    Ui(form).ButtoStartTest->click();  // a click after it stops the run
    EXPECT_TRUE(QTest::qWaitFor([&] { return !form.IsRunning(); }, 600000));
    EXPECT_TRUE(Messages.isEmpty()) << Messages.join('\n').toStdString();
}

// A run resets the chart and shows all of its new data, whatever part of the last
// run was zoomed in on; the scale stays as the user set it.
TEST_F(FormTest, NewRunShowsAllOnTheScaleSet) {
    TFormKelvaro& form = CreateForm();
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    TChart* chart = form.RunChart().Chart();
    for (bool logarithmic : {false, true}) {
        Ui(form).ActionLogScale->setChecked(logarithmic);
        Ui(form).SpinEditStep->SetValue(100);
        Ui(form).SpinEditTestsCount->SetValue(10);
        RunToEnd(form);
        QApplication::processEvents();
        // A drag down and to the right zooms in on the lower left of the plot.
        const QRect plot = chart->axisRect()->rect();
        const QPoint from = plot.topLeft() + QPoint(plot.width() / 10, plot.height() / 2);
        const TShownRanges full = ShownRanges(*chart);
        DragZoom(chart, from, from + QPoint(80, 60));
        ASSERT_TRUE(ZoomedIn(*chart, full)) << "logarithmic " << logarithmic;
        ASSERT_LT(chart->xAxis->range().upper, 1000) << "logarithmic " << logarithmic;

        Ui(form).SpinEditStep->SetValue(1000);
        Ui(form).SpinEditTestsCount->SetValue(3);
        RunToEnd(form);
        QApplication::processEvents();
        EXPECT_TRUE(ShowsAll(chart)) << "logarithmic " << logarithmic;
        EXPECT_EQ(Ui(form).ActionLogScale->isChecked(), logarithmic);
        EXPECT_EQ(chart->IsLogarithmicX(), logarithmic);
        EXPECT_EQ(chart->xAxis->scaleType(), logarithmic ? QCPAxis::stLogarithmic : QCPAxis::stLinear);
        // Every point shown lies inside the axes: the curve from 0 (or 1) to 3000, the
        // passes up to 12.
        const QCPRange keys = chart->xAxis->range();
        const QCPRange values = chart->yAxis->range();
        EXPECT_LT(keys.lower, logarithmic ? 1.0 : 0.0) << "logarithmic " << logarithmic;
        EXPECT_GT(keys.upper, 3000) << "logarithmic " << logarithmic;
        EXPECT_LT(values.lower, 0) << "logarithmic " << logarithmic;
        EXPECT_GT(values.upper, 12) << "logarithmic " << logarithmic;
        EXPECT_EQ(PointsOf(*form.RunChart().Measured()), (Points{{0, 0}, {1000, 10}, {2000, 11}, {3000, 12}}));
    }
    EXPECT_TRUE(Messages.isEmpty()) << Messages.join('\n').toStdString();
}

}  // namespace
}  // namespace kelvaro::test

namespace kelvaro::test {
namespace {

// The data file removed or replaced from outside is created again at the next run,
// with its lock, and the run goes on the new one.
TEST_F(FormFixture, DataFileRemovedOrReplacedIsCreatedAgain) {
    TFormKelvaro& form = CreateForm();
    Ui(form).SpinEditTestsCount->SetValue(2);
    for (const char* how : {"removed", "replaced"}) {
        RunToEnd(form);
        if (std::string(how) == "removed") {
            ASSERT_EQ(std::remove("TestFile.txt"), 0);
        } else {
            WriteBytes("other.txt", "someone else's");
            ASSERT_EQ(std::rename("other.txt", "TestFile.txt"), 0);
        }
        RunToEnd(form);
        EXPECT_TRUE(Messages.isEmpty()) << how << ": " << Messages.join('\n').toStdString();
        ASSERT_TRUE(Ui(form).Worker->IsDataFile("TestFile.txt")) << how;
        const std::vector<std::int32_t> values = ReadValues("TestFile.txt");
        EXPECT_EQ(values.size(), 200u) << how;
        EXPECT_TRUE(std::is_sorted(values.begin(), values.end())) << how;
        EXPECT_THROW(TFileStream("TestFile.txt"), EFileError) << how << ": the new file is not locked";
    }
}

TEST_F(FormFixture, DataFileThatCantBeCreatedAgainChangesNothing) {
    TFormKelvaro& form = CreateForm();
    Ui(form).SpinEditTestsCount->SetValue(2);
    RunToEnd(form);
    const Points measured = PointsOf(*form.RunChart().Measured());
    ASSERT_EQ(std::remove("TestFile.txt"), 0);
    // Another holder took the name meanwhile: a second stream refuses as a second copy would.
    TFileStream other("TestFile.txt");
    WriteBytes("TestFile.txt", "second copy");
    Ui(form).SpinEditTestsCount->SetValue(3);
    RunToEnd(form);
    EXPECT_EQ(Messages, QStringList{QStringLiteral("Не удалось создать файл \"%1/TestFile.txt\": файл используется "
                                                   "другим процессом")
                                        .arg(QString::fromStdString(Dir.Path()))});
    EXPECT_EQ(LogLines().size(), 2);
    EXPECT_EQ(PointsOf(*form.RunChart().Measured()), measured);
    EXPECT_EQ(form.RunChart().Model()->Count(), 201);
    EXPECT_EQ(ReadBytes("TestFile.txt").size(), 11u);
}

// The spin boxes take any signed 32-bit value and refuse a keystroke or a paste that
// would leave that range; the text stays as it was.
TEST_F(FormFixture, SpinBoxesRefuseTextOutsideThirtyTwoBits) {
    TFormKelvaro& form = CreateForm();
    const struct {
        const char* typed;
        const char* shown;
        std::int32_t value;
    } cases[] = {
        {"99999999999", "999999999", 999999999}, {"2147483648", "214748364", 214748364},
        {"2147483647", "2147483647", INT_MAX},   {"-2147483648", "-2147483648", INT_MIN},
        {"-21474836489", "-2147483648", INT_MIN},
    };
    for (TSpinEdit* spin : {Ui(form).SpinEditStep, Ui(form).SpinEditTestsCount}) {
        for (const auto& c : cases) {
            spin->SetText(QString());
            QTest::keyClicks(spin, c.typed);
            EXPECT_EQ(spin->text(), QString::fromUtf8(c.shown)) << c.typed;
            EXPECT_EQ(spin->Value(), c.value) << c.typed;
        }
        auto* edit = spin->findChild<QLineEdit*>();
        ASSERT_NE(edit, nullptr);
        spin->SetText(QStringLiteral("12"));
        edit->selectAll();
        QApplication::clipboard()->setText(QStringLiteral("99999999999"));
        edit->paste();
        EXPECT_EQ(spin->text(), QStringLiteral("12"));
        QApplication::clipboard()->setText(QStringLiteral("-300"));
        edit->selectAll();
        edit->paste();
        EXPECT_EQ(spin->Value(), -300);
    }
    // Typed as Step, 99999999999 no longer reads as 0 and a division by zero: the run
    // sees 999999999 values (and the disk, here given as full, refuses them).
    Ui(form).SpinEditStep->SetText(QString());
    QTest::keyClicks(Ui(form).SpinEditStep, "99999999999");
    Ui(form).SpinEditTestsCount->SetValue(1);
    SetFreeSpace([](const std::string&) { return TFreeSpace{0, 1}; });
    RunToEnd(form);
    ASSERT_EQ(Messages.size(), 1);
    EXPECT_EQ(Messages.front(), QStringLiteral("Недостаточно места на диске: нужно 7,5 ГБ, свободно 0 байт"));
}

// A run whose largest test can't fit on the disk is refused before anything changes.
TEST_F(FormFixture, RunThatCantFitOnTheDiskChangesNothing) {
    TFormKelvaro& form = CreateForm();
    Ui(form).SpinEditTestsCount->SetValue(2);
    RunToEnd(form);
    const Points measured = PointsOf(*form.RunChart().Measured());
    const TFreeSpace realFree = kelvaro::MachineSystem().FreeSpace(".");
    EXPECT_GT(realFree.Bytes, 0);
    EXPECT_GE(realFree.BlockBytes, 512);

    // The three files hold 800 + 400 + 400 bytes now; Step 1000 x 10 needs 80,000, or
    // in blocks of 4 KiB 40,960 for the data file and up to 45,056 for the two temp
    // files, of which the three files take 12,288 now.
    const struct {
        TFreeSpace free;
        QString message;
    } cases[] = {
        {{1000, 1}, QStringLiteral("Недостаточно места на диске: нужно 76,6 КБ, свободно 1000 байт")},
        {{78399, 1}, QStringLiteral("Недостаточно места на диске: нужно 76,563 КБ, свободно 76,562 КБ")},
        {{73727, 4096},
         QStringLiteral("Недостаточно места на диске: нужно 72,000 КБ (целыми блоками по 4,0 КБ), свободно 71,999 КБ")},
        {{5LL << 30, 4096}, QString()},
    };
    Ui(form).SpinEditStep->SetValue(1000);
    Ui(form).SpinEditTestsCount->SetValue(10);
    Ui(form).CheckBoxEnableAnimation->setChecked(false);
    for (const auto& c : cases) {
        Messages.clear();
        std::string asked;
        SetFreeSpace([&](const std::string& path) {
            asked = path;
            return c.free;
        });
        if (!c.message.isEmpty()) {
            RunToEnd(form);
            EXPECT_EQ(Messages, QStringList{c.message});
            EXPECT_EQ(asked, ".");
            EXPECT_EQ(LogLines().size(), 2);
            EXPECT_EQ(PointsOf(*form.RunChart().Measured()), measured);
            EXPECT_EQ(form.RunChart().Model()->Count(), 201);
            EXPECT_EQ(ReadBytes("TestFile.txt").size(), 800u);
        }
    }
    // 78,400 bytes free is exactly enough.
    SetFreeSpace([](const std::string&) { return TFreeSpace{78400, 1}; });
    Ui(form).SpinEditTestsCount->SetValue(1);
    RunToEnd(form);
    EXPECT_TRUE(Messages.isEmpty()) << Messages.join('\n').toStdString();
}

// On a real small disk, the files take whole blocks: a run whose bytes fit but whose
// blocks don't is refused before it starts, not cut short by a full disk mid-sort, and
// one whose blocks fit runs to its end.
TEST_F(FormFixture, DiskCheckCountsTheRealDisksBlocks) {
    if (::geteuid() != 0) {
        GTEST_SKIP() << "mounting a 64 KiB tmpfs takes root";
    }
    ASSERT_EQ(::mkdir("disk", 0755), 0);
    if (::mount("tmpfs", "disk", "tmpfs", 0, "size=64k") != 0) {
        GTEST_SKIP() << "no tmpfs can be mounted here: " << std::strerror(errno);
    }
    const auto unmount = qScopeGuard([&] {
        Form.reset();  // the data file closes before its disk goes
        EXPECT_EQ(::chdir(Dir.Path().c_str()), 0);
        EXPECT_EQ(::umount2("disk", MNT_DETACH), 0);
    });
    ASSERT_EQ(::chdir("disk"), 0);
    WriteBytes("other file", std::string(8192, 'f'));  // 56 KiB left
    ASSERT_EQ(kelvaro::MachineSystem().FreeSpace(".").Bytes, 56 * 1024);
    ASSERT_EQ(kelvaro::MachineSystem().FreeSpace(".").BlockBytes, 4096);
    TFormKelvaro& form = CreateForm();
    ASSERT_TRUE(Messages.isEmpty()) << Messages.join('\n').toStdString();
    Ui(form).SpinEditTestsCount->SetValue(1);
    // 7,168 values are 56 KiB in the data file and both temp files together, but the
    // temp files' 3,584 values each take 4 blocks: 60 KiB.
    Ui(form).SpinEditStep->SetValue(7168);
    RunToEnd(form);
    EXPECT_EQ(Messages, QStringList{QStringLiteral(
                            "Недостаточно места на диске: нужно 60,0 КБ (целыми блоками по 4,0 КБ), свободно 56,0 КБ")});
    EXPECT_TRUE(LogLines().isEmpty());
    EXPECT_EQ(ReadBytes("TestFile.txt").size(), 0u);
    Messages.clear();
    Ui(form).SpinEditStep->SetValue(6144);  // 48 KiB in blocks
    RunToEnd(form);
    EXPECT_TRUE(Messages.isEmpty()) << Messages.join('\n').toStdString();
    EXPECT_EQ(LogLines(), Lines({13}));
    const Values sorted = ReadValues("TestFile.txt");
    EXPECT_EQ(sorted.size(), 6144u);
    EXPECT_TRUE(std::is_sorted(sorted.begin(), sorted.end()));
}

}  // namespace
}  // namespace kelvaro::test
