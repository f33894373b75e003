// The sort method in the window: its dialog, the choice kept across starts, the chart
// title's second line, a run of another method, and runs kept side by side.
#include "FormFixture.h"

#include "DiskModel.h"
#include "Errors.h"
#include "MethodDialog.h"
#include "MethodModels.h"
#include "MethodNames.h"
#include "MethodSettings.h"
#include "NumberText.h"
#include "ProgramTranslation.h"
#include "SortEngine.h"
#include "ViewModels.h"

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QDir>
#include <QFileInfo>
#include <QScopeGuard>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QSettings>
#include <QTimer>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <fcntl.h>
#include <fstream>
#include <mutex>
#include <sys/stat.h>
#include <thread>
#include <iterator>
#include <unistd.h>
#include <optional>
#include <vector>

namespace kelvaro::test {
namespace {

class MethodDialogTest : public FormFixture {
protected:
    void SetUp() override {
        FormFixture::SetUp();
        QSettings(QStringLiteral("kelvaro"), QStringLiteral("kelvaro")).clear();  // each test starts with none kept
    }
    void TearDown() override {
        FormFixture::TearDown();
        QSettings(QStringLiteral("kelvaro"), QStringLiteral("kelvaro")).clear();
    }
    // Opens the dialog from the chart menu's entry and runs act inside it, once it shows.
    void InDialog(const std::function<void(TMethodDialog&)>& act) {
        bool ran = false;
        QTimer::singleShot(0, Form.get(), [&] {
            auto* dialog = Form->findChild<TMethodDialog*>();
            ASSERT_NE(dialog, nullptr);
            EXPECT_TRUE(QTest::qWaitFor([&] { return dialog->isVisible(); }));
            act(*dialog);
            ran = true;
            if (dialog->isVisible()) dialog->reject();
        });
        Ui(*Form).ActionSortMethod->trigger();
        EXPECT_TRUE(ran);
    }
    QString Title() const {
        return qobject_cast<QCPTextElement*>(Form->RunChart().Chart()->plotLayout()->element(0, 0))->text();
    }
};

TEST_F(MethodDialogTest, FieldsInTabOrderMemoryOnlyForTheMemoryFormations) {
    CreateShownForm();
    InDialog([&](TMethodDialog& dialog) {
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Метод сортировки"));
        EXPECT_EQ(dialog.focusWidget(), dialog.SpinWays);  // the field that has focus in the dialog
        QWidget* expected[] = {dialog.ComboScheme, dialog.ComboRuns, dialog.SpinMemory, dialog.SpinBlock,
                               dialog.ComboData, dialog.CheckSeedClock, dialog.CheckBuffers,
                               dialog.CheckDirect, dialog.SpinThreads, dialog.ButtonHardDisk, dialog.ButtonSolidState,
                               dialog.SpinPositionMs, dialog.SpinMegabytesPerSecond, dialog.SpinCallMicroseconds,
                               dialog.Buttons->button(QDialogButtonBox::Ok)};
        // the memory field is off for straight runs: Tab passes over it then
        dialog.ComboRuns->setCurrentIndex(int(TInitialRuns::InMemory));
        // The focus chain Tab follows: the widgets that take focus by Tab, in order.
        QWidget* at = dialog.SpinWays;
        for (QWidget* next : expected) {
            do {
                at = at->nextInFocusChain();
            } while (!((at->focusPolicy() & Qt::TabFocus) && at->isEnabled() && at->isVisible() &&
                       at->focusProxy() == nullptr && at->parentWidget() != nullptr &&
                       qobject_cast<QAbstractSpinBox*>(at->parentWidget()) == nullptr));
            EXPECT_EQ(at, next) << next->objectName().toStdString() << " expected, got "
                                << at->metaObject()->className();
        }
        QStringList runs;
        for (int i = 0; i < dialog.ComboRuns->count(); ++i) runs << dialog.ComboRuns->itemText(i);
        EXPECT_EQ(runs, (QStringList{QStringLiteral("Прямое слияние"), QStringLiteral("Естественные серии"),
                                     QStringLiteral("Сортировка в памяти"), QStringLiteral("Выбор с замещением")}));
        QStringList data;
        for (int i = 0; i < dialog.ComboData->count(); ++i) data << dialog.ComboData->itemText(i);
        EXPECT_EQ(data, (QStringList{QStringLiteral("Случайные"), QStringLiteral("По возрастанию"),
                                     QStringLiteral("Почти упорядоченные"), QStringLiteral("Мало различных")}));
        const bool enabled[] = {false, false, true, true};
        for (int i = 0; i < 4; ++i) {
            dialog.ComboRuns->setCurrentIndex(i);
            EXPECT_EQ(dialog.SpinMemory->isEnabled(), enabled[i]) << i;
        }
    });
    EXPECT_TRUE(Form->MethodChoice().IsDefault());  // cancelled: nothing changed
}

TEST_F(MethodDialogTest, EnterAcceptsAndTheChoiceIsKeptAcrossARestart) {
    CreateShownForm();
    InDialog([&](TMethodDialog& dialog) {
        dialog.SpinWays->setValue(4);
        dialog.ComboRuns->setCurrentIndex(int(TInitialRuns::Replacement));
        dialog.SpinBlock->setValue(64);
        dialog.ComboData->setCurrentIndex(1);
        QTest::keyClick(dialog.SpinWays, Qt::Key_Return);
        EXPECT_FALSE(dialog.isVisible());
    });
    const TMethodChoice chosen = Choice(4, TInitialRuns::Replacement, 1024, 64, TDataShape::Ascending);
    EXPECT_EQ(Form->MethodChoice(), chosen);
    EXPECT_EQ(Title(), QStringLiteral("Быстрая сортировка. Серия испытаний.\n4 пути, выбор с замещением "
                                      "(M = 1024), блок 64, данные: по возрастанию"));
    Form.reset();
    CreateForm();
    EXPECT_EQ(Form->MethodChoice(), chosen);
    EXPECT_TRUE(Title().endsWith(QStringLiteral("блок 64, данные: по возрастанию")));
    Form->SetMethodChoice(TMethodChoice{});
    EXPECT_EQ(Title(), QStringLiteral("Быстрая сортировка. Серия испытаний."));
}

TEST_F(MethodDialogTest, TextOutOfRangeIsRefusedAndNothingChanges) {
    CreateShownForm();
    InDialog([&](TMethodDialog& dialog) {
        dialog.SpinBlock->setValue(8);
        dialog.SpinWays->selectAll();
        QTest::keyClicks(dialog.SpinWays, "1");  // below 2: not yet a value
        dialog.Buttons->button(QDialogButtonBox::Ok)->click();
        EXPECT_TRUE(dialog.isVisible());
        ASSERT_EQ(Messages.size(), 1);
        EXPECT_EQ(Messages[0], QStringLiteral("Путей слияния: введите число от 2 до 16"));
    });
    EXPECT_TRUE(Form->MethodChoice().IsDefault());
    EXPECT_THROW(Form->SetMethodChoice(Choice(17)), ESortError);
    EXPECT_TRUE(Form->MethodChoice().IsDefault());
}

// "1" in a field of 2 ... 16, however OK is reached (Enter in the field, a click after
// the focus left it): refused with the field's message, the text kept and focused,
// nothing applied.
TEST_F(MethodDialogTest, TextNotAValueIsRefusedThroughEnterAndAChangeOfFocus) {
    CreateShownForm();
    const TMethodChoice before = Choice(8);
    Form->SetMethodChoice(before);
    const std::function<void(TMethodDialog&)> ways[] = {
        [](TMethodDialog& dialog) { QTest::keyClick(dialog.SpinWays, Qt::Key_Return); },
        [](TMethodDialog& dialog) { QTest::keyClick(dialog.SpinWays, Qt::Key_Enter); },
        [](TMethodDialog& dialog) {
            dialog.ComboRuns->setFocus();  // the focus leaves the field first, as a click on OK takes it
            dialog.Buttons->button(QDialogButtonBox::Ok)->click();
        },
    };
    for (std::size_t way = 0; way < std::size(ways); ++way) {
        Messages.clear();
        InDialog([&](TMethodDialog& dialog) {
            dialog.SpinWays->setFocus();
            dialog.SpinWays->selectAll();
            QTest::keyClicks(dialog.SpinWays, "1");
            ways[way](dialog);
            EXPECT_TRUE(dialog.isVisible()) << "way " << way;
            ASSERT_EQ(Messages.size(), 1) << "way " << way;
            EXPECT_EQ(Messages[0], QStringLiteral("Путей слияния: введите число от 2 до 16"));
            EXPECT_EQ(dialog.SpinWays->text(), QStringLiteral("1")) << "way " << way;
            EXPECT_EQ(dialog.focusWidget(), dialog.SpinWays) << "way " << way;
        });
        EXPECT_EQ(Form->MethodChoice(), before) << "way " << way;
    }
}

// A setting that can't be written is said once, with the file and why; the choice holds
// for the session all the same.
TEST_F(MethodDialogTest, SettingsThatCantBeWrittenAreSaidOnce) {
    const QString file = QSettings(QStringLiteral("kelvaro"), QStringLiteral("kelvaro")).fileName();
    const QString folder = QFileInfo(file).absolutePath();
    ASSERT_TRUE(QDir(folder).removeRecursively());
    {
        QFile blocker(folder);  // a file where the settings' folder goes
        ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    }
    const auto restore = qScopeGuard([&] { QFile::remove(folder); });
    TFormKelvaro& form = CreateForm();
    form.SetMethodChoice(Choice(4));
    ASSERT_EQ(Messages.size(), 1);
    EXPECT_EQ(Messages[0], QStringLiteral("Выбранный метод действует до конца работы программы, но не будет "
                                          "сохранён: файл настроек \"%1\" не удалось записать (не удалось "
                                          "создать папку \"%2\")")
                               .arg(file, folder));
    EXPECT_EQ(form.MethodChoice(), Choice(4));
    form.SetMethodChoice(Choice(5));
    EXPECT_EQ(Messages.size(), 1);  // said once
    EXPECT_EQ(form.MethodChoice(), Choice(5));
}

// A hang guard for a named pipe: when the test is still running after a while, it
// opens the pipe (read and write, which never waits) and closes it again, over and over,
// so that an opening of it that waits goes on and the test fails instead of hanging.
class TPipeOpener {
public:
    explicit TPipeOpener(QByteArray path) : Path_(std::move(path)), Thread_([this] { Run(); }) {}
    ~TPipeOpener() {
        {
            const std::lock_guard<std::mutex> lock(Mutex_);
            Done_ = true;
        }
        Wake_.notify_all();
        Thread_.join();
    }
    TPipeOpener(const TPipeOpener&) = delete;
    TPipeOpener& operator=(const TPipeOpener&) = delete;

private:
    void Run() {
        std::unique_lock<std::mutex> lock(Mutex_);
        if (Wake_.wait_for(lock, std::chrono::seconds(30), [this] { return Done_; })) {
            return;
        }
        while (!Wake_.wait_for(lock, std::chrono::milliseconds(100), [this] { return Done_; })) {
            const int fd = ::open(Path_.constData(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
            if (fd >= 0) {
                ::close(fd);
            }
        }
    }
    QByteArray Path_;
    std::mutex Mutex_;
    std::condition_variable Wake_;
    bool Done_ = false;
    std::thread Thread_;
};

// A settings file that is no regular file (a named pipe, whose opening would wait for a
// writer, or a folder) is never opened: the window starts with the defaults and says so
// once, and a choice made holds for the session but isn't kept there.
TEST_F(MethodDialogTest, SettingsFileNoRegularFileIsLeftAlone) {
    const QString file = QSettings(QStringLiteral("kelvaro"), QStringLiteral("kelvaro")).fileName();
    const QString folder = QFileInfo(file).absolutePath();
    const QByteArray path = QFile::encodeName(file);
    const struct {
        const char* Kind;
        std::function<bool()> Make;
        std::function<bool()> Still;
    } cases[] = {
        {"named pipe", [&] { return ::mkfifo(path.constData(), 0600) == 0; },
         [&] {
             struct stat status {};
             return ::lstat(path.constData(), &status) == 0 && S_ISFIFO(status.st_mode);
         }},
        {"folder", [&] { return QDir().mkdir(file); },
         [&] { return QFileInfo(file).isDir() && QDir(file).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden); }},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(QDir().mkpath(folder));
        QFile::remove(file);
        ASSERT_TRUE(c.Make()) << c.Kind;
        const auto restore = qScopeGuard([&] {
            Form.reset();
            QFile::remove(file);
            QDir().rmdir(file);
        });
        const TPipeOpener guard(path);
        Messages.clear();
        TFormKelvaro& form = CreateForm();
        ASSERT_EQ(Messages.size(), 1) << c.Kind;
        EXPECT_EQ(Messages[0], QStringLiteral("Файл настроек \"%1\" не является обычным файлом: программа не читает "
                                              "его и не записывает, метод сортировки — по умолчанию")
                                   .arg(file));
        EXPECT_TRUE(form.MethodChoice().IsDefault()) << c.Kind;
        form.SetMethodChoice(Choice(4));
        EXPECT_EQ(Messages.size(), 1) << c.Kind;  // said once
        EXPECT_EQ(form.MethodChoice(), Choice(4));
        EXPECT_EQ(SaveMethodChoice(Choice(5)), Messages[0]);
        EXPECT_TRUE(LoadMethodChoice().IsDefault()) << c.Kind;
        EXPECT_TRUE(c.Still()) << c.Kind;
        EXPECT_EQ(QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System),
                  QStringList{QFileInfo(file).fileName()})
            << c.Kind;  // nor a lock file or a new file beside it
    }
}

// Each setting of the file out of its range (or no number) falls back to its own
// default; the others are kept.
TEST_F(MethodDialogTest, SettingOutOfRangeFallsBackAlone) {
    const struct {
        const char* Key;
        QVariant Value;
        TMethodChoice Expected;
    } cases[] = {
        {"method/runs", 7, Choice(4, TInitialRuns::Straight, 64, 8, TDataShape::Ascending)},
        {"method/runs", -3, Choice(4, TInitialRuns::Straight, 64, 8, TDataShape::Ascending)},
        {"method/data", 99, Choice(4, TInitialRuns::InMemory, 64, 8, TDataShape::Random)},
        {"method/ways", 17, Choice(2, TInitialRuns::InMemory, 64, 8, TDataShape::Ascending)},
        {"method/ways", QStringLiteral("x"), Choice(2, TInitialRuns::InMemory, 64, 8, TDataShape::Ascending)},
        {"method/memory", 1, Choice(4, TInitialRuns::InMemory, 1024, 8, TDataShape::Ascending)},
        {"method/block", 65537, Choice(4, TInitialRuns::InMemory, 64, 1, TDataShape::Ascending)},
    };
    for (const auto& c : cases) {
        {
            QSettings settings(QStringLiteral("kelvaro"), QStringLiteral("kelvaro"));
            settings.setValue(QStringLiteral("method/ways"), 4);
            settings.setValue(QStringLiteral("method/runs"), int(TInitialRuns::InMemory));
            settings.setValue(QStringLiteral("method/memory"), 64);
            settings.setValue(QStringLiteral("method/block"), 8);
            settings.setValue(QStringLiteral("method/data"), 1);
            settings.setValue(QLatin1String(c.Key), c.Value);
        }
        EXPECT_EQ(LoadMethodChoice(), c.Expected) << c.Key << " = " << c.Value.toString().toStdString();
    }
}

// The formation and the scheme are kept as their rows' values; a value past the last
// row (one a later program could keep) falls back to the default, the rest kept.
TEST_F(MethodDialogTest, KeptFormationAndSchemeAreTheirRowsValues) {
    for (const kelvaro::TSchemeRow& scheme : kelvaro::Schemes()) {
        for (const kelvaro::TFormationRow& runs : kelvaro::Formations()) {
            TMethodChoice choice = Choice(2, runs.Runs, 64, 8, TDataShape::Ascending);
            choice.Method.Scheme = scheme.Scheme;
            EXPECT_TRUE(SaveMethodChoice(choice).isEmpty());
            {
                const QSettings settings(QStringLiteral("kelvaro"), QStringLiteral("kelvaro"));
                EXPECT_EQ(settings.value(QStringLiteral("method/runs")).toInt(), runs.Setting);
                EXPECT_EQ(settings.value(QStringLiteral("method/scheme")).toInt(), scheme.Setting);
            }
            EXPECT_EQ(LoadMethodChoice(), choice) << scheme.Word << ", " << runs.Word;
        }
    }
    {
        QSettings settings(QStringLiteral("kelvaro"), QStringLiteral("kelvaro"));
        settings.setValue(QStringLiteral("method/scheme"), int(kelvaro::Schemes().size()));
        settings.setValue(QStringLiteral("method/runs"), int(kelvaro::Formations().size()));
    }
    const TMethodChoice loaded = LoadMethodChoice();
    EXPECT_EQ(loaded.Method.Scheme, TMergeScheme::TwoPhase);
    EXPECT_EQ(loaded.Method.Runs, TInitialRuns::Straight);
    EXPECT_EQ(loaded.Method.Block, 8);
    EXPECT_EQ(loaded.Shape, TDataShape::Ascending);
}

// Eight kept runs of the longest names leave the window at its designed size: the
// legend takes rows, every name whole, clear of the export button.
TEST_F(MethodDialogTest, KeptRunsOfLongNamesKeepTheWindowsSize) {
    TFormKelvaro& form = CreateShownForm();
    ASSERT_EQ(form.size(), QSize(834, 643));
    Ui(form).SpinEditStep->SetValue(1);
    Ui(form).SpinEditTestsCount->SetValue(1);
    Ui(form).ActionKeepRuns->setChecked(true);
    const TMethodChoice longest[] = {
        Choice(16, TInitialRuns::InMemory, 16777216, 65536, TDataShape::NearlySorted),
        Choice(16, TInitialRuns::Replacement, 16777216, 65536, TDataShape::NearlySorted),
    };
    for (int run = 0; run < TKeptRuns::MaxRuns; ++run) {
        form.SetMethodChoice(longest[run % 2]);
        RunToEnd(form);
    }
    QApplication::processEvents();
    TChart* chart = form.RunChart().Chart();
    chart->replot();
    EXPECT_EQ(form.size(), QSize(834, 643));
    EXPECT_LE(form.minimumSizeHint().width(), 834);
    EXPECT_LE(static_cast<QWidget*>(chart)->minimumSizeHint().width(), chart->width());
    const QRect button = Ui(form).BitBtnSaveChartBmp->geometry();
    int names = 0;
    for (int i = 0; i < chart->legend->itemCount(); ++i) {
        QCPAbstractLegendItem* item = chart->legend->item(i);
        if (item == nullptr) continue;  // a cell after the last entry of its row
        const QRect at = item->outerRect();
        const QString name = qobject_cast<QCPPlottableLegendItem*>(item)->plottable()->name();
        ++names;
        EXPECT_TRUE(chart->rect().contains(at)) << name.toStdString() << " at " << testing::PrintToString(at);
        EXPECT_GE(at.width(), item->minimumOuterSizeHint().width()) << name.toStdString() << ": cut";
        EXPECT_FALSE(at.intersects(button)) << name.toStdString() << " under the export button";
    }
    EXPECT_EQ(names, TKeptRuns::MaxRuns + 1);  // the runs and the model
    EXPECT_TRUE(Messages.isEmpty()) << Messages.join('\n').toStdString();
}

// The title and the model are of the run on the chart: the worst-case box's data, and
// the method it ran by after the method changes, until the next run starts; a chart with
// no run on it shows the method chosen.
TEST_F(MethodDialogTest, TitleAndModelDescribeTheRunOnTheChart) {
    const QString first = QStringLiteral("Быстрая сортировка. Серия испытаний.");
    const struct {
        TMethodChoice Chosen;
        bool Worst;
        QString Line;  // the title's second line while the run is on the chart
    } cases[] = {
        // the default sort on the worst case is today's run: the first line says it all
        {Choice(2, TInitialRuns::Straight, 1024, 1, TDataShape::FewDistinct), true, QString()},
        {Choice(4, TInitialRuns::Straight, 1024, 1, TDataShape::Ascending), true,
         QStringLiteral("4 пути, данные: по убыванию")},
        {Choice(2), true, QString()},
        {Choice(4, TInitialRuns::Straight, 1024, 1, TDataShape::FewDistinct), false,
         QStringLiteral("4 пути, данные: мало различных")},
    };
    for (const auto& c : cases) {
        TFormKelvaro& form = CreateForm();
        Ui(form).SpinEditTestsCount->SetValue(2);
        form.SetMethodChoice(c.Chosen);
        Ui(form).CheckBoxWorstData->setChecked(c.Worst);
        RunToEnd(form);
        const QString title = c.Line.isEmpty() ? first : first + QLatin1Char('\n') + c.Line;
        EXPECT_EQ(Title(), title);
        for (const TTestRow& row : form.RunChart().Table().Rows()) {
            EXPECT_EQ(row.Shape, c.Worst ? TDataShape::Descending : c.Chosen.Shape);
        }
        const double model = form.RunChart().Model()->YValue(256);
        // Another method chosen: the finished run keeps its title and model.
        form.SetMethodChoice(Choice(8, TInitialRuns::Straight, 1024, 64));
        EXPECT_EQ(Title(), title);
        EXPECT_EQ(form.RunChart().Model()->YValue(256), model);
        // The next run is of the method chosen.
        Ui(form).CheckBoxWorstData->setChecked(false);
        RunToEnd(form);
        EXPECT_EQ(Title(), first + QStringLiteral("\n8 путей, блок 64"));
        Form.reset();
    }
    // No run on the chart: the method chosen.
    TFormKelvaro& form = CreateForm();
    form.SetMethodChoice(Choice(4));
    EXPECT_EQ(Title(), first + QStringLiteral("\n4 пути"));
    EXPECT_DOUBLE_EQ(form.RunChart().Model()->YValue(256), 4.0);
}

// A memory formation whose M holds a test's values makes no merge: the model's tooltip
// says so for each n <= M, and only there.
TEST_F(MethodDialogTest, NoMergeWhereMHoldsTheValuesIsSaid) {
    TFormKelvaro& form = CreateForm();
    form.SetMethodChoice(Choice(4, TInitialRuns::InMemory, 1024, 1));
    const QString why = QStringLiteral("\nM ≥ n: все значения в памяти, одна серия, слияния нет");
    const TChartView view = TChartView::Passes;
    EXPECT_TRUE(ViewModelOf(view, form.MethodChoice().Method).Tooltip(1000, 0).endsWith(why));
    EXPECT_TRUE(ViewModelOf(view, form.MethodChoice().Method).Tooltip(1024, 0).endsWith(why));
    EXPECT_FALSE(ViewModelOf(view, form.MethodChoice().Method).Tooltip(1025, 1).contains(why));
    EXPECT_FALSE(ViewModelOf(view, Choice(4).Method).Tooltip(1000, 10).contains(why)) << "no memory, no such line";
    Ui(form).SpinEditStep->SetValue(200);
    Ui(form).SpinEditTestsCount->SetValue(6);  // the last test has 1200 values: merged
    RunToEnd(form);
    EXPECT_EQ(form.RunChart().Table().Rows().back().Passes, 1);
    EXPECT_EQ(form.RunChart().Table().Rows().front().Passes, 0);
    EXPECT_EQ(form.RunChart().Model()->YValue(1000), 0.0);  // the flat part the tooltip explains
}

// The natural runs' lengths, 8 bytes a run, are checked against the memory before the
// run, for the most runs the data's shape makes (the worst case's: one a value).
TEST_F(MethodDialogTest, NaturalRunsLengthsMustFitTheMemory) {
    const struct {
        bool Worst;
        TDataShape Shape;
        std::int64_t Free;
        QString Message;  // empty: the run goes
    } cases[] = {
        {true, TDataShape::Random, 5000,
         QStringLiteral("Недостаточно памяти для длин естественных серий (до 1000 серий): нужно 7,8 КБ, доступно "
                        "4,9 КБ")},
        {false, TDataShape::Random, 3000,
         QStringLiteral("Недостаточно памяти для длин естественных серий (до 500 серий): нужно 3,9 КБ, доступно "
                        "2,9 КБ")},
        {false, TDataShape::Random, 5000, QString()},
        {false, TDataShape::Ascending, 100, QString()},
    };
    for (const auto& c : cases) {
        Messages.clear();
        TFormKelvaro& form = CreateForm();
        SetFreeMemory(c.Free);
        form.SetMethodChoice(Choice(2, TInitialRuns::Natural, 1024, 1, c.Shape));
        Ui(form).SpinEditStep->SetValue(1000);
        Ui(form).SpinEditTestsCount->SetValue(1);
        Ui(form).CheckBoxWorstData->setChecked(c.Worst);
        RunToEnd(form);
        if (c.Message.isEmpty()) {
            EXPECT_TRUE(Messages.isEmpty()) << Messages.join('\n').toStdString();
            EXPECT_EQ(form.RunChart().Table().Rows().size(), 1u);
        } else {
            ASSERT_EQ(Messages.size(), 1);
            EXPECT_EQ(Messages[0], c.Message);
            EXPECT_TRUE(form.RunChart().Table().IsEmpty());
            EXPECT_EQ(std::ifstream(DataFileName, std::ios::ate).tellg(), 0) << "the data file was filled";
        }
        Form.reset();
    }
}

// A symbolic link at one of the program's temp files is refused before any file is
// written, the link named; the file it leads to, outside the folder, keeps its bytes.
TEST_F(MethodDialogTest, LinkAtATempFileIsRefusedAndItsTargetKept) {
    for (const int k : {1, 7}) {
        Messages.clear();
        ASSERT_TRUE(QDir().mkpath(QStringLiteral("elsewhere")));
        const std::string precious = Dir.Path() + "/elsewhere/precious.txt";
        { std::ofstream(precious) << "keep me"; }
        TFormKelvaro& form = CreateForm();
        const std::string link = TempFileName(k);
        ASSERT_EQ(::symlink(precious.c_str(), link.c_str()), 0);
        form.SetMethodChoice(Choice(16));
        RunToEnd(form);
        ASSERT_EQ(Messages.size(), 1) << k;
        EXPECT_EQ(Messages[0], QStringLiteral("Не удалось создать файл \"%1/%2\": на месте файла программы "
                                              "символическая ссылка, программа не пишет по ней")
                                   .arg(QDir::currentPath(), QString::fromStdString(link)));
        std::ifstream kept(precious);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), "keep me") << k;
        EXPECT_FALSE(std::ifstream(TempFileName(1 + k % 7)).good()) << "a temp file was written";
        EXPECT_EQ(std::ifstream(DataFileName, std::ios::ate).tellg(), 0) << "the data file was filled";
        Form.reset();
        ::unlink(link.c_str());
    }
}

// With four ways a default run's tests log ceil(log4 n) passes, leave four temp files
// and make n + P(4n + 4) calls each; the table names the method.
TEST_F(MethodDialogTest, FourWayRun) {
    TFormKelvaro& form = CreateForm();
    form.SetMethodChoice(Choice(4));
    RunToEnd(form);
    ASSERT_EQ(form.RunChart().Table().Rows().size(), 10u);
    QStringList expected;
    for (const TTestRow& row : form.RunChart().Table().Rows()) {
        const auto p = std::int32_t(std::ceil(std::log(double(row.N)) / std::log(4.0) - 1e-12));
        EXPECT_EQ(row.Passes, p) << row.N;
        EXPECT_EQ(row.Calls, std::uint64_t(row.N) + std::uint64_t(p) * (4 * std::uint64_t(row.N) + 4)) << row.N;
        expected << QStringLiteral("Количество операций: %1").arg(p);
    }
    EXPECT_EQ(LogLines(), expected);
    for (int i = 1; i <= 4; ++i) EXPECT_TRUE(std::ifstream(TempFileName(i)).good()) << i;
    EXPECT_FALSE(std::ifstream(TempFileName(5)).good());
    const QStringList lines = form.RunChart().AllRuns().ToText().split(QLatin1Char('\n'));
    EXPECT_TRUE(lines[0].endsWith(QStringLiteral("\tСерий в начале\tМетод")));
    EXPECT_TRUE(lines[1].startsWith(QStringLiteral("100\t4\t")));
    EXPECT_TRUE(lines[1].endsWith(QStringLiteral("\t100\t4 пути, случайные")));
    // the passes' model is the method's: log4 n
    EXPECT_DOUBLE_EQ(form.RunChart().Model()->YValue(256), 4.0);
}

TEST_F(MethodDialogTest, SchemesNamedInOrderTheWaysRangeFollows) {
    CreateShownForm();
    InDialog([&](TMethodDialog& dialog) {
        QStringList schemes;
        for (int i = 0; i < dialog.ComboScheme->count(); ++i) schemes << dialog.ComboScheme->itemText(i);
        EXPECT_EQ(schemes, (QStringList{QStringLiteral("Двухфазное слияние"), QStringLiteral("Сбалансированное слияние"),
                                        QStringLiteral("Многофазное слияние"), QStringLiteral("Каскадное слияние")}));
        EXPECT_EQ(dialog.ComboScheme->currentIndex(), 0);
        dialog.SpinWays->setValue(12);
        dialog.ComboScheme->setCurrentIndex(int(TMergeScheme::Balanced));
        EXPECT_EQ(dialog.SpinWays->maximum(), 8);  // 2k temp files
        EXPECT_EQ(dialog.SpinWays->value(), 8);
        dialog.ComboScheme->setCurrentIndex(int(TMergeScheme::Cascade));
        EXPECT_EQ(dialog.SpinWays->maximum(), 16);
        dialog.Buttons->button(QDialogButtonBox::Ok)->click();
    });
    TMethodChoice chosen = Choice(8);
    chosen.Method.Scheme = TMergeScheme::Cascade;
    EXPECT_EQ(Form->MethodChoice(), chosen);
    EXPECT_EQ(Title(), QStringLiteral("Быстрая сортировка. Серия испытаний.\nкаскадное слияние, 8 путей"));
    Form.reset();
    CreateForm();
    EXPECT_EQ(Form->MethodChoice(), chosen);  // kept across a restart
}

// The polyphase merge on the three files of the default sort: its phases for 100 ...
// 1000 values, no third temp file, and its phases and copies in the table.
TEST_F(MethodDialogTest, PolyphaseRunLogsItsPhases) {
    TFormKelvaro& form = CreateForm();
    TMethodChoice choice = Choice(2);
    choice.Method.Scheme = TMergeScheme::Polyphase;
    form.SetMethodChoice(choice);
    RunToEnd(form);
    QStringList expected;
    for (const int phases : {10, 11, 12, 13, 13, 13, 14, 14, 14, 15}) {
        expected << QStringLiteral("Количество операций: %1").arg(phases);
    }
    EXPECT_EQ(LogLines(), expected);
    EXPECT_FALSE(std::ifstream(TempFileName(3)).good());
    const std::vector<std::int32_t> sorted = ReadValues(DataFileName);
    EXPECT_EQ(sorted.size(), 1000u);
    EXPECT_TRUE(std::is_sorted(sorted.begin(), sorted.end()));
    const QStringList lines = form.RunChart().AllRuns().ToText().split(QLatin1Char('\n'));
    EXPECT_TRUE(lines[0].contains(QStringLiteral("\tФаз\tКопий данных\t"))) << lines[0].toStdString();
    const TTestRow& last = form.RunChart().Table().Rows().back();
    EXPECT_TRUE(lines[10].contains(QStringLiteral("\t15\t%1\t").arg(DecimalComma(last.Copies(), 2))))
        << lines[10].toStdString();
    EXPECT_TRUE(lines[10].endsWith(QStringLiteral("\tмногофазное слияние, 2 пути, случайные")));
    // the passes view: the model is the scheme's phases, exact
    EXPECT_DOUBLE_EQ(form.RunChart().Model()->YValue(1000), 15.0);
    EXPECT_EQ(Title(), QStringLiteral("Быстрая сортировка. Серия испытаний.\nмногофазное слияние, 2 пути"));
    // the copies view: each test's copies beside the model's, which are the sort's own
    form.RunChart().ShowView(TChartView::Copies);
    EXPECT_NEAR(form.RunChart().Measured()->YValue(10), last.Copies(), 1e-9);
    const double model = double(TestCost(1000, choice.Method, 1000).Written) / 1000;
    EXPECT_NEAR(last.Copies(), model, 1e-9);
}

TEST_F(MethodDialogTest, MemoryThatCantBeHadIsRefused) {
    TFormKelvaro& form = CreateForm();
    SetFreeMemory(1000);
    form.SetMethodChoice(Choice(2, TInitialRuns::InMemory, 1 << 20));
    RunToEnd(form);
    ASSERT_EQ(Messages.size(), 1);
    EXPECT_EQ(Messages[0], QStringLiteral("Недостаточно памяти для начальных серий (M = 1048576): нужно 3,9 КБ, "
                                          "доступно 1000 байт"));
    EXPECT_TRUE(form.RunChart().Table().IsEmpty());
}

TEST_F(MethodDialogTest, KeptRunsShowInTheLegendTheTableAndTheCsv) {
    TFormKelvaro& form = CreateForm();
    Ui(form).SpinEditTestsCount->SetValue(3);
    Ui(form).ActionKeepRuns->setChecked(true);
    RunToEnd(form);
    form.SetMethodChoice(Choice(4));
    RunToEnd(form);
    ASSERT_EQ(form.RunChart().KeptRuns().Runs().size(), 1u);
    EXPECT_EQ(form.RunChart().KeptRuns().Runs()[0].Name, QStringLiteral("2 пути, случайные"));
    EXPECT_EQ(form.RunChart().Measured()->Graph()->name(), QStringLiteral("4 пути, случайные"));
    QStringList legend;
    for (int i = 0; i < form.RunChart().Chart()->legend->itemCount(); ++i) {
        if (auto* item = qobject_cast<QCPPlottableLegendItem*>(form.RunChart().Chart()->legend->item(i))) {
            legend << item->plottable()->name();
        }
    }
    EXPECT_TRUE(legend.contains(QStringLiteral("2 пути, случайные"))) << legend.join(", ").toStdString();
    EXPECT_TRUE(legend.contains(QStringLiteral("4 пути, случайные")));
    const QStringList lines = form.RunChart().AllRuns().ToText().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 7);  // the header, three rows of each run
    EXPECT_TRUE(lines[1].endsWith(QStringLiteral("\t2 пути, случайные")));
    EXPECT_TRUE(lines[6].endsWith(QStringLiteral("\t4 пути, случайные")));
    form.SaveTableCsv(QStringLiteral("runs.csv"));
    QFile csv(QStringLiteral("runs.csv"));
    ASSERT_TRUE(csv.open(QIODevice::ReadOnly));
    const QStringList csvLines = QString::fromUtf8(csv.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    ASSERT_EQ(csvLines.size(), 7);
    EXPECT_TRUE(csvLines[0].endsWith(QStringLiteral(",Серий в начале,Метод")));
    EXPECT_TRUE(csvLines[3].endsWith(QStringLiteral(",300,\"2 пути, случайные\"")));
    // up to eight runs: the oldest goes
    for (int run = 0; run < 8; ++run) RunToEnd(form);
    EXPECT_EQ(form.RunChart().KeptRuns().Runs().size(), std::size_t(TKeptRuns::MaxRuns - 1));
    // off again: the next run clears the chart as before
    Ui(form).ActionKeepRuns->setChecked(false);
    form.SetMethodChoice(TMethodChoice{});
    RunToEnd(form);
    EXPECT_TRUE(form.RunChart().KeptRuns().IsEmpty());
    EXPECT_EQ(form.RunChart().Measured()->Graph()->name(), QStringLiteral("Результаты опытов"));
    EXPECT_FALSE(form.RunChart().AllRuns().ToText().contains(QStringLiteral("Метод")));
}

// "Начальное число" with "из часов" at the end of the dialog: the clock by default, the
// number off then; a number chosen is kept across starts and named in the title and
// in a kept run's legend entry.
TEST_F(MethodDialogTest, StartingNumberRowAndItsChoiceKept) {
    CreateShownForm();
    InDialog([&](TMethodDialog& dialog) {
        auto* form = dialog.findChild<QFormLayout*>();
        ASSERT_NE(form, nullptr);
        const int last = form->rowCount() - 1;
        auto* label = qobject_cast<QLabel*>(form->itemAt(last, QFormLayout::LabelRole)->widget());
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->text(), QStringLiteral("Начальное число"));
        EXPECT_EQ(dialog.CheckSeedClock->text(), QStringLiteral("из часов"));
        EXPECT_TRUE(dialog.CheckSeedClock->isChecked());
        EXPECT_FALSE(dialog.SpinSeed->isEnabled());
        EXPECT_EQ(dialog.SpinSeed->minimum(), 0);
        EXPECT_EQ(dialog.SpinSeed->maximum(), 2147483647);
        QTest::mouseClick(dialog.CheckSeedClock, Qt::LeftButton, {}, QPoint(4, dialog.CheckSeedClock->height() / 2));
        EXPECT_TRUE(dialog.SpinSeed->isEnabled());
        dialog.SpinSeed->setValue(7);
        QTest::keyClick(dialog.SpinSeed, Qt::Key_Return);
        EXPECT_FALSE(dialog.isVisible());
    });
    EXPECT_FALSE(Form->MethodChoice().SeedFromClock);
    EXPECT_EQ(Form->MethodChoice().Seed, 7);
    EXPECT_EQ(Form->MethodChoice().FillNumber(), std::optional<std::uint32_t>(7));
    EXPECT_EQ(Title(), QStringLiteral("Быстрая сортировка. Серия испытаний.\n2 пути, начальное число 7"));
    Form.reset();
    TFormKelvaro& form = CreateForm();
    EXPECT_EQ(form.MethodChoice().FillNumber(), std::optional<std::uint32_t>(7));
    Ui(form).SpinEditTestsCount->SetValue(2);
    Ui(form).ActionKeepRuns->setChecked(true);
    RunToEnd(form);
    RunToEnd(form);
    ASSERT_EQ(form.RunChart().KeptRuns().Runs().size(), 1u);
    EXPECT_EQ(form.RunChart().KeptRuns().Runs()[0].Name, QStringLiteral("2 пути, случайные, начальное число 7"));
    // The clock again: the number stays in the field for the next time.
    InDialog([&](TMethodDialog& dialog) {
        EXPECT_EQ(dialog.SpinSeed->value(), 7);
        EXPECT_TRUE(dialog.SpinSeed->isEnabled());
        dialog.CheckSeedClock->setChecked(false);
        dialog.CheckSeedClock->setChecked(true);
        EXPECT_FALSE(dialog.SpinSeed->isEnabled());
        dialog.Buttons->button(QDialogButtonBox::Ok)->click();
    });
    EXPECT_TRUE(form.MethodChoice().IsDefault());
    EXPECT_EQ(form.MethodChoice().Seed, 7);
    // The title names the run on the chart, sorted from the number, until the next run.
    EXPECT_EQ(Title(), QStringLiteral("Быстрая сортировка. Серия испытаний.\n2 пути, начальное число 7"));
    RunToEnd(form);
    EXPECT_EQ(Title(), QStringLiteral("Быстрая сортировка. Серия испытаний."));
}

// The window's runs with one number sort the same data whatever the method: the data
// file after each run holds the last test's values sorted, the same for every method;
// from the clock, two runs' values differ.
TEST_F(MethodDialogTest, RunsWithOneNumberSortTheSameData) {
    TFormKelvaro& form = CreateForm();
    Ui(form).SpinEditStep->SetValue(500);
    Ui(form).SpinEditTestsCount->SetValue(3);
    std::vector<std::vector<std::int32_t>> sorted;
    for (const TMethodChoice& method : {Choice(2), Choice(4), Choice(3, TInitialRuns::Replacement, 64, 8),
                                        Choice(5, TInitialRuns::Natural)}) {
        TMethodChoice choice = method;
        choice.Seed = 7;
        choice.SeedFromClock = false;
        form.SetMethodChoice(choice);
        RunToEnd(form);
        ASSERT_EQ(form.RunChart().Table().Rows().size(), 3u);
        sorted.push_back(ReadValues(DataFileName));
        ASSERT_EQ(sorted.back().size(), 1500u);
        EXPECT_EQ(sorted.back(), sorted.front()) << method.Method.Ways << " ways";
    }
    std::vector<std::vector<std::int32_t>> clock;
    for (int run = 0; run < 2; ++run) {
        form.SetMethodChoice(Choice(2));
        RunToEnd(form);
        clock.push_back(ReadValues(DataFileName));
    }
    EXPECT_NE(clock[0], clock[1]);
    EXPECT_TRUE(Messages.isEmpty()) << Messages.join('\n').toStdString();
}

// "Пути и память из буферов": the ways and M shown are the buffers' (P - 1 ways, at
// most the scheme's, M = P B), disabled, and follow P, B and the scheme; off again, the
// fields are as they were. OK keeps the buffers, and the title names them.
TEST_F(MethodDialogTest, BuffersGiveTheWaysAndTheMemory) {
    const struct {
        TMergeScheme Scheme;
        int Buffers;
        int Block;
        int Ways;
        int Memory;
        QString Line;  // the title's second line once accepted
    } cases[] = {
        {TMergeScheme::TwoPhase, 5, 16, 4, 80, QStringLiteral("P = 5 буферов по 16, сортировка в памяти")},
        {TMergeScheme::Balanced, 17, 1, 8, 17,
         QStringLiteral("сбалансированное слияние, P = 17 буферов по 1, сортировка в памяти")},
        {TMergeScheme::Polyphase, 3, 64, 2, 192,
         QStringLiteral("многофазное слияние, P = 3 буфера по 64, сортировка в памяти")},
        {TMergeScheme::TwoPhase, 17, 65536, 16, 1114112,
         QStringLiteral("P = 17 буферов по 65536, сортировка в памяти")},
    };
    CreateShownForm();
    for (const auto& c : cases) {
        Form->SetMethodChoice(TMethodChoice{});
        InDialog([&](TMethodDialog& dialog) {
            EXPECT_FALSE(dialog.CheckBuffers->isChecked());
            EXPECT_FALSE(dialog.SpinBuffers->isEnabled());
            EXPECT_EQ(dialog.SpinBuffers->value(), 5);
            EXPECT_EQ(dialog.SpinBuffers->minimum(), 3);
            EXPECT_EQ(dialog.SpinBuffers->maximum(), 17);
            dialog.SpinWays->setValue(3);
            dialog.ComboRuns->setCurrentIndex(int(TInitialRuns::InMemory));
            dialog.SpinMemory->setValue(500);
            QTest::mouseClick(dialog.CheckBuffers, Qt::LeftButton, {}, QPoint(4, dialog.CheckBuffers->height() / 2));
            ASSERT_TRUE(dialog.CheckBuffers->isChecked());
            EXPECT_TRUE(dialog.SpinBuffers->isEnabled());
            EXPECT_FALSE(dialog.SpinWays->isEnabled());
            EXPECT_FALSE(dialog.SpinMemory->isEnabled());
            // P, then B, then the scheme: each changes what the fields show
            dialog.SpinBuffers->setValue(c.Buffers);
            dialog.SpinBlock->setValue(c.Block);
            dialog.ComboScheme->setCurrentIndex(int(c.Scheme));
            EXPECT_EQ(dialog.SpinWays->value(), c.Ways) << c.Buffers;
            EXPECT_EQ(dialog.SpinMemory->value(), c.Memory) << c.Buffers;
            // off: the fields as they were, enabled; on again: the buffers'
            dialog.CheckBuffers->setChecked(false);
            EXPECT_EQ(dialog.SpinWays->value(), 3);
            EXPECT_EQ(dialog.SpinMemory->value(), 500);
            EXPECT_TRUE(dialog.SpinWays->isEnabled());
            EXPECT_TRUE(dialog.SpinMemory->isEnabled());
            EXPECT_FALSE(dialog.SpinBuffers->isEnabled());
            EXPECT_EQ(dialog.Choice().Method.Buffers, 0);
            dialog.CheckBuffers->setChecked(true);
            EXPECT_EQ(dialog.SpinWays->value(), c.Ways);
            EXPECT_EQ(dialog.SpinMemory->value(), c.Memory);
            dialog.Buttons->button(QDialogButtonBox::Ok)->click();
            EXPECT_FALSE(dialog.isVisible()) << Messages.join('\n').toStdString();
        });
        const TSortMethod& method = Form->MethodChoice().Method;
        EXPECT_EQ(method.Buffers, c.Buffers);
        EXPECT_EQ(method.Ways, c.Ways);
        EXPECT_EQ(method.Memory, c.Memory);
        EXPECT_EQ(method.Block, c.Block);
        EXPECT_EQ(Title(), QStringLiteral("Быстрая сортировка. Серия испытаний.\n") + c.Line);
        // shown again, the box is on and the fields the buffers'
        InDialog([&](TMethodDialog& dialog) {
            EXPECT_TRUE(dialog.CheckBuffers->isChecked());
            EXPECT_EQ(dialog.SpinBuffers->value(), c.Buffers);
            EXPECT_FALSE(dialog.SpinWays->isEnabled());
            EXPECT_EQ(dialog.SpinWays->value(), c.Ways);
            EXPECT_EQ(dialog.Choice(), Form->MethodChoice());
        });
    }
    EXPECT_TRUE(Messages.isEmpty()) << Messages.join('\n').toStdString();
}

// A run by buffers: its legend entry and its table's method column name the buffers in
// place of the ways, M and the block; the default's names stay as they were.
TEST_F(MethodDialogTest, RunWithBuffersIsNamedByThem) {
    TFormKelvaro& form = CreateForm();
    Ui(form).SpinEditTestsCount->SetValue(2);
    Ui(form).ActionKeepRuns->setChecked(true);
    TMethodChoice choice = Choice(2, TInitialRuns::InMemory, 1024, 16);
    choice.Method.Buffers = 5;
    choice.Method.Scheme = TMergeScheme::Balanced;
    choice.Method = WithBuffers(choice.Method);
    form.SetMethodChoice(choice);
    RunToEnd(form);
    const QString name = QStringLiteral("сбалансированное слияние, P = 5 буферов по 16, сортировка в памяти, случайные");
    EXPECT_EQ(form.RunChart().Measured()->Graph()->name(), name);
    const QStringList lines = form.RunChart().AllRuns().ToText().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 3);
    EXPECT_TRUE(lines[1].endsWith(QStringLiteral("\t") + name)) << lines[1].toStdString();
    EXPECT_EQ(RunName(WithBuffers(Method(2, TInitialRuns::Straight, 1024, 8)), TDataShape::Random),
              QStringLiteral("2 пути, блок 8, случайные"));  // no buffers: as before
    TSortMethod four = Method(2, TInitialRuns::Replacement, 1024, 8);
    four.Buffers = 4;
    EXPECT_EQ(RunName(WithBuffers(four), TDataShape::Ascending),
              QStringLiteral("P = 4 буфера по 8, выбор с замещением, по возрастанию"));
    EXPECT_TRUE(Messages.isEmpty()) << Messages.join('\n').toStdString();
}

// "Мимо кэша страниц" and the disk model: the presets fill the fields, an edit stays;
// OK keeps them in the choice and in the run's settings, and a restart reads them back.
TEST_F(MethodDialogTest, DirectAndTheDiskModelAreChosenAndKept) {
    CreateShownForm();
    InDialog([&](TMethodDialog& dialog) {
        EXPECT_FALSE(dialog.CheckDirect->isChecked());
        EXPECT_EQ(dialog.CheckDirect->text(), QStringLiteral("Мимо кэша страниц"));
        EXPECT_EQ(dialog.SpinPositionMs->value(), 8.0);  // the hard disk's, the default
        EXPECT_EQ(dialog.SpinMegabytesPerSecond->value(), 150.0);
        EXPECT_EQ(dialog.SpinCallMicroseconds->value(), 1.0);
        EXPECT_EQ(dialog.SpinPositionMs->text(), QStringLiteral("8,00"));  // the program's decimal comma
        dialog.ButtonSolidState->click();
        EXPECT_EQ(dialog.Choice().Disk, SolidStateModel());
        dialog.ButtonHardDisk->click();
        EXPECT_EQ(dialog.Choice().Disk, HardDiskModel());
        dialog.ButtonSolidState->click();
        dialog.SpinCallMicroseconds->selectAll();
        QTest::keyClicks(dialog.SpinCallMicroseconds, "3");
        dialog.CheckDirect->setChecked(true);
        QTest::keyClick(dialog.SpinWays, Qt::Key_Return);  // Enter is still OK's
        EXPECT_FALSE(dialog.isVisible());
    });
    TMethodChoice chosen;
    chosen.Method.Direct = true;
    chosen.Disk = TDiskModel{0.1, 500, 3};
    EXPECT_EQ(Form->MethodChoice(), chosen);
    Form.reset();
    CreateShownForm();
    EXPECT_EQ(Form->MethodChoice(), chosen);
    // the run's own record has them, as the run started
    Ui(*Form).SpinEditTestsCount->SetValue(1);
    RunToEnd(*Form);
    ASSERT_EQ(Form->RunChart().Table().Rows().size(), 1u) << Messages.join('\n').toStdString();
    EXPECT_EQ(Form->RunChart().Shown().Disk, chosen.Disk);
    EXPECT_TRUE(Form->RunChart().Shown().Method.Direct);
    EXPECT_TRUE(Form->RunChart().Table().Rows().front().Method.Direct);
    // a figure that is no value (the field emptied; a keystroke past the range is not
    // taken) is refused by its label, the dialog open
    InDialog([&](TMethodDialog& dialog) {
        EXPECT_EQ(dialog.Choice(), chosen);
        dialog.SpinPositionMs->setFocus();
        dialog.SpinPositionMs->selectAll();
        QTest::keyClick(dialog.SpinPositionMs, Qt::Key_Backspace);
        dialog.Buttons->button(QDialogButtonBox::Ok)->click();
        EXPECT_TRUE(dialog.isVisible());
        ASSERT_EQ(Messages.size(), 1);
        EXPECT_EQ(Messages[0], QStringLiteral("Позиционирование, мс: введите число от 0 до 1000"));
        EXPECT_EQ(dialog.focusWidget(), dialog.SpinPositionMs);
        Messages.clear();
        dialog.SpinPositionMs->setValue(1);
        dialog.CheckBuffers->setChecked(true);
        dialog.SpinBuffers->setFocus();
        dialog.SpinBuffers->selectAll();
        QTest::keyClicks(dialog.SpinBuffers, "2");
        dialog.Buttons->button(QDialogButtonBox::Ok)->click();
        EXPECT_TRUE(dialog.isVisible());
        ASSERT_EQ(Messages.size(), 1);
        EXPECT_EQ(Messages[0], QStringLiteral("Буферов: введите число от 3 до 17"));
    });
    EXPECT_EQ(Form->MethodChoice(), chosen);
}

// The buffers, the page cache's flag and the disk model in the settings file: each read
// back as kept; each out of its range (or no number) falls back to its own default, the
// rest kept; kept buffers give their ways and M whatever the ways and M kept.
TEST_F(MethodDialogTest, BuffersDirectAndDiskModelKeptInTheSettings) {
    TMethodChoice kept = Choice(2, TInitialRuns::InMemory, 1024, 16, TDataShape::Ascending);
    kept.Method.Scheme = TMergeScheme::Balanced;
    kept.Method.Buffers = 17;
    kept.Method = WithBuffers(kept.Method);
    kept.Method.Direct = true;
    kept.Disk = TDiskModel{0.25, 1234.5, 7.5};
    ASSERT_TRUE(SaveMethodChoice(kept).isEmpty());
    EXPECT_EQ(LoadMethodChoice(), kept);
    EXPECT_EQ(LoadMethodChoice().Method.Ways, 8);
    EXPECT_EQ(LoadMethodChoice().Method.Memory, 272);
    const TMethodChoice noBuffers = [&] {
        TMethodChoice choice = kept;
        choice.Method.Buffers = 0;
        return choice;
    }();
    const auto withDisk = [&](double position, double bandwidth, double call) {
        TMethodChoice choice = kept;
        choice.Disk = TDiskModel{position, bandwidth, call};
        return choice;
    };
    const auto derived = [&](int buffers) {
        TMethodChoice choice = kept;
        choice.Method.Buffers = buffers;
        choice.Method = WithBuffers(choice.Method);
        return choice;
    };
    const struct {
        const char* Key;
        QVariant Value;
        TMethodChoice Expected;
    } cases[] = {
        {"method/buffers", 2, noBuffers},
        {"method/buffers", 18, noBuffers},
        {"method/buffers", -5, noBuffers},
        {"method/buffers", QStringLiteral("x"), noBuffers},
        {"method/buffers", 5, derived(5)},  // ways 4, M 80, whatever was kept
        {"method/ways", 3, kept},
        {"method/memory", 999, kept},
        {"method/diskPositionMs", 1001, withDisk(8, 1234.5, 7.5)},
        {"method/diskPositionMs", -0.5, withDisk(8, 1234.5, 7.5)},
        {"method/diskPositionMs", QStringLiteral("nan"), withDisk(8, 1234.5, 7.5)},
        {"method/diskMegabytesPerSecond", 0.5, withDisk(0.25, 150, 7.5)},
        {"method/diskMegabytesPerSecond", QStringLiteral("fast"), withDisk(0.25, 150, 7.5)},
        {"method/diskCallMicroseconds", 10001, withDisk(0.25, 1234.5, 1)},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(SaveMethodChoice(kept).isEmpty());
        QSettings(QStringLiteral("kelvaro"), QStringLiteral("kelvaro")).setValue(QLatin1String(c.Key), c.Value);
        EXPECT_EQ(LoadMethodChoice(), c.Expected) << c.Key << " = " << c.Value.toString().toStdString();
    }
    {
        QSettings settings(QStringLiteral("kelvaro"), QStringLiteral("kelvaro"));
        settings.setValue(QStringLiteral("method/direct"), false);
    }
    EXPECT_FALSE(LoadMethodChoice().Method.Direct);
}

// "Потоков" in the buffers' and files' group: 1 ... the machine's cores, 1 by default;
// OK keeps it in the choice and in the settings, a restart reads it back, a text that
// is no value is refused by its label.
TEST_F(MethodDialogTest, ThreadsAreChosenAndKept) {
    if (MaxThreads() < 2) {
        GTEST_SKIP() << "one core: no second thread to choose";
    }
    CreateShownForm();
    InDialog([&](TMethodDialog& dialog) {
        auto* group = dialog.findChild<QGroupBox*>(QStringLiteral("GroupBuffers"));
        ASSERT_NE(group, nullptr);
        auto* form = qobject_cast<QFormLayout*>(group->layout());
        ASSERT_NE(form, nullptr);
        auto* label = qobject_cast<QLabel*>(form->labelForField(dialog.SpinThreads));
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->text(), QStringLiteral("Потоков"));
        EXPECT_EQ(dialog.SpinThreads->value(), 1);
        EXPECT_EQ(dialog.SpinThreads->minimum(), 1);
        EXPECT_EQ(dialog.SpinThreads->maximum(), MaxThreads());
        dialog.SpinThreads->setValue(2);
        QTest::keyClick(dialog.SpinWays, Qt::Key_Return);
        EXPECT_FALSE(dialog.isVisible());
    });
    TMethodChoice chosen;
    chosen.Method.Threads = 2;
    EXPECT_EQ(Form->MethodChoice(), chosen);
    EXPECT_EQ(Title(), QStringLiteral("Быстрая сортировка. Серия испытаний.\n2 пути, 2 потока"));
    Form.reset();
    CreateShownForm();
    EXPECT_EQ(Form->MethodChoice(), chosen);
    InDialog([&](TMethodDialog& dialog) {
        EXPECT_EQ(dialog.SpinThreads->value(), 2);
        dialog.SpinThreads->setFocus();
        dialog.SpinThreads->selectAll();
        QTest::keyClick(dialog.SpinThreads, Qt::Key_Backspace);
        dialog.Buttons->button(QDialogButtonBox::Ok)->click();
        EXPECT_TRUE(dialog.isVisible());
        ASSERT_EQ(Messages.size(), 1);
        EXPECT_EQ(Messages[0], QStringLiteral("Потоков: введите число от 1 до %1").arg(MaxThreads()));
        EXPECT_EQ(dialog.focusWidget(), dialog.SpinThreads);
    });
    EXPECT_EQ(Form->MethodChoice(), chosen);
}

// The threads in the settings file: read back as kept; none kept (a file of an older
// program) is 1; more than this machine's cores is its cores; below 1 or no number, 1.
TEST_F(MethodDialogTest, ThreadsKeptInTheSettings) {
    TMethodChoice kept = Choice(4, TInitialRuns::InMemory, 64, 8, TDataShape::Ascending);
    kept.Method.Threads = MaxThreads();
    ASSERT_TRUE(SaveMethodChoice(kept).isEmpty());
    EXPECT_EQ(LoadMethodChoice(), kept);
    const auto threads = [&](int count) {
        TMethodChoice choice = kept;
        choice.Method.Threads = count;
        return choice;
    };
    const struct {
        QVariant Value;
        TMethodChoice Expected;
    } cases[] = {
        {QVariant(), threads(1)},  // none kept
        {1, threads(1)},
        {MaxThreads() + 1, threads(MaxThreads())},
        {99999, threads(MaxThreads())},
        {0, threads(1)},
        {-3, threads(1)},
        {QStringLiteral("x"), threads(1)},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(SaveMethodChoice(kept).isEmpty());
        {
            QSettings settings(QStringLiteral("kelvaro"), QStringLiteral("kelvaro"));
            if (c.Value.isValid()) {
                settings.setValue(QStringLiteral("method/threads"), c.Value);
            } else {
                settings.remove(QStringLiteral("method/threads"));
            }
        }
        EXPECT_EQ(LoadMethodChoice(), c.Expected) << c.Value.toString().toStdString();
    }
}

// The threads in the method's names, after its block, for more than one thread (the
// noun's form for the number): the title's second line, the legend and the table's
// method column; with one, every name as it was. A run of two threads is named so in
// the legend, the table and the CSV.
TEST_F(MethodDialogTest, ThreadsAreNamedForMoreThanOne) {
    const struct {
        int Threads;
        const char* Name;
        const char* Title;
    } cases[] = {
        {1, "2 пути, случайные", ""},
        {2, "2 пути, 2 потока, случайные", "2 пути, 2 потока"},
        {4, "2 пути, 4 потока, случайные", "2 пути, 4 потока"},
        {5, "2 пути, 5 потоков, случайные", "2 пути, 5 потоков"},
        {11, "2 пути, 11 потоков, случайные", "2 пути, 11 потоков"},
        {12, "2 пути, 12 потоков, случайные", "2 пути, 12 потоков"},
        {21, "2 пути, 21 поток, случайные", "2 пути, 21 поток"},
        {22, "2 пути, 22 потока, случайные", "2 пути, 22 потока"},
        {111, "2 пути, 111 потоков, случайные", "2 пути, 111 потоков"},
    };
    for (const auto& c : cases) {
        TMethodChoice choice;
        choice.Method.Threads = c.Threads;
        EXPECT_EQ(RunName(choice.Method, TDataShape::Random), QString::fromUtf8(c.Name)) << c.Threads;
        EXPECT_EQ(MethodTitle(choice), QString::fromUtf8(c.Title)) << c.Threads;
    }
    TMethodChoice eight = Choice(4, TInitialRuns::Replacement, 1024, 64, TDataShape::Ascending);
    eight.Method.Threads = 8;
    EXPECT_EQ(RunName(eight.Method, eight.Shape, 7),
              QStringLiteral("4 пути, выбор с замещением (M = 1024), блок 64, 8 потоков, по возрастанию, "
                             "начальное число 7"));
    EXPECT_EQ(MethodTitle(eight),
              QStringLiteral("4 пути, выбор с замещением (M = 1024), блок 64, 8 потоков, данные: по возрастанию"));
    TSortMethod buffers = Method(2, TInitialRuns::InMemory, 1024, 16);
    buffers.Buffers = 5;
    buffers.Threads = 3;
    EXPECT_EQ(RunName(WithBuffers(buffers), TDataShape::Random),
              QStringLiteral("P = 5 буферов по 16, сортировка в памяти, 3 потока, случайные"));
    {
        const TProgramTranslation english("en");
        EXPECT_EQ(RunName(eight.Method, TDataShape::Random),
                  QStringLiteral("4 ways, replacement selection (M = 1024), block 64, 8 threads, random"));
        for (const int threads : {2, 5, 21}) {
            TSortMethod method;
            method.Threads = threads;
            EXPECT_EQ(RunName(method, TDataShape::Random), QStringLiteral("2 ways, %1 threads, random").arg(threads));
        }
    }

    if (MaxThreads() < 2) {
        GTEST_SKIP() << "one core: no run of two threads";
    }
    TFormKelvaro& form = CreateForm();
    Ui(form).SpinEditTestsCount->SetValue(2);
    Ui(form).ActionKeepRuns->setChecked(true);  // the legend names the run by its method
    TMethodChoice two;
    two.Method.Threads = 2;
    form.SetMethodChoice(two);
    RunToEnd(form);
    const QString name = QStringLiteral("2 пути, 2 потока, случайные");
    EXPECT_EQ(form.RunChart().Measured()->Graph()->name(), name);
    const QStringList lines = form.RunChart().AllRuns().ToText().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 3) << Messages.join('\n').toStdString();
    EXPECT_TRUE(lines[2].endsWith(QStringLiteral("\t") + name)) << lines[2].toStdString();
    form.SaveTableCsv(QStringLiteral("threads.csv"));
    QFile csv(QStringLiteral("threads.csv"));
    ASSERT_TRUE(csv.open(QIODevice::ReadOnly));
    const QStringList csvLines = QString::fromUtf8(csv.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    ASSERT_EQ(csvLines.size(), 3);
    EXPECT_TRUE(csvLines[1].endsWith(QStringLiteral(",\"2 пути, 2 потока, случайные\""))) << csvLines[1].toStdString();
    EXPECT_TRUE(Messages.isEmpty()) << Messages.join('\n').toStdString();
}

}  // namespace
}  // namespace kelvaro::test
