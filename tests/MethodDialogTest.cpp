// The sort method in the window: its dialog, the choice kept across starts, the chart
// title's second line, a run of another method, and runs kept side by side.
#include "FormFixture.h"

#include "Errors.h"
#include "MethodDialog.h"
#include "MethodModels.h"
#include "SortEngine.h"

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QFormLayout>
#include <QLabel>
#include <QSettings>
#include <QTimer>
#include <cmath>
#include <fstream>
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
        QWidget* expected[] = {dialog.ComboRuns, dialog.SpinMemory, dialog.SpinBlock, dialog.ComboData,
                               dialog.CheckSeedClock, dialog.Buttons->button(QDialogButtonBox::Ok)};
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
    EXPECT_EQ(Title(), QStringLiteral("Быстрая сортировка. Серия испытаний.\n2-путевое слияние, начальное число 7"));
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

}  // namespace
}  // namespace kelvaro::test
