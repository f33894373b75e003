// The sort method in the window: its dialog, the choice kept across starts, the chart
// title's second line, a run of another method, and runs kept side by side.
#include "FormFixture.h"

#include "Errors.h"
#include "MethodDialog.h"
#include "MethodModels.h"
#include "NumberText.h"
#include "SortEngine.h"

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QSettings>
#include <QTimer>
#include <cmath>
#include <fstream>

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
    static TMethodChoice Choice(int ways, TInitialRuns runs = TInitialRuns::Straight, std::int32_t memory = 1024,
                                std::int32_t block = 1, TDataShape shape = TDataShape::Random) {
        TMethodChoice choice;
        choice.Method.Ways = ways;
        choice.Method.Runs = runs;
        choice.Method.Memory = memory;
        choice.Method.Block = block;
        choice.Shape = shape;
        return choice;
    }
};

TEST_F(MethodDialogTest, FieldsInTabOrderMemoryOnlyForTheMemoryFormations) {
    CreateShownForm();
    InDialog([&](TMethodDialog& dialog) {
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Метод сортировки"));
        EXPECT_EQ(dialog.focusWidget(), dialog.SpinWays);  // the field that has focus in the dialog
        QWidget* expected[] = {dialog.ComboScheme, dialog.ComboRuns, dialog.SpinMemory, dialog.SpinBlock,
                               dialog.ComboData, dialog.Buttons->button(QDialogButtonBox::Ok)};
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
    EXPECT_EQ(Title(), QStringLiteral("Быстрая сортировка. Серия испытаний.\n4-путевое слияние, выбор с замещением "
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
    TRunOptions options = form.RunOptions();
    options.FreeMemoryProbe = [] { return std::int64_t(1000); };
    form.SetRunOptions(options);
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

}  // namespace
}  // namespace kelvaro::test
