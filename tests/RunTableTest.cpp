// The run's table: its rows from the tests, and the forms a user takes it away in
// (clipboard text, CSV file, the chart's tooltip).
#include "CostOracles.h"
#include "FormFixture.h"
#include "MethodModels.h"
#include "MethodNames.h"
#include "PhaseTable.h"
#include "SaveDialog.h"

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QHeaderView>
#include <QTableWidget>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSettings>
#include <QTest>
#include <QTimer>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <optional>
#include <vector>

namespace kelvaro::test {
namespace {

// The time as the program writes numbers for a reader: a decimal comma, as in the
// disk message ("76,6 КБ"), so a Russian spreadsheet takes it as a number.
QString WithComma(double milliseconds) {
    return QString::number(milliseconds, 'f', 3).replace(QLatin1Char('.'), QLatin1Char(','));
}

class RunTableTest : public FormFixture {
protected:
    // The figures of a test of N values: its passes, and calls and bytes as the cost
    // models give them.
    static void ExpectModel(const TTestRow& row, std::int32_t n) {
        EXPECT_EQ(row.N, n);
        EXPECT_EQ(row.Passes, std::int32_t(std::ceil(std::log2(double(n))))) << "N = " << n;
        EXPECT_EQ(row.Calls, TestCalls(n)) << "N = " << n;
        EXPECT_EQ(row.Bytes, TestBytes(n)) << "N = " << n;
        EXPECT_GT(row.Milliseconds, 0);
    }
};

TEST_F(RunTableTest, DefaultRunMatchesTheModelAndAnErrorKeepsTheTestsDone) {
    TFormKelvaro& form = CreateForm();
    EXPECT_TRUE(form.RunChart().Table().IsEmpty());
    RunToEnd(form);
    ASSERT_EQ(form.RunChart().Table().Rows().size(), 10u);
    for (int i = 0; i < 10; ++i) ExpectModel(form.RunChart().Table().Rows()[i], 100 * (i + 1));
    EXPECT_EQ(LogLines().size(), 10);  // the log has its lines and nothing else

    // The second test can't be written: the table keeps the first, as the chart does.
    Ui(form).SpinEditTestsCount->SetValue(3);
    {
        TFileSizeLimit limit(600);
        RunToEnd(form);
    }
    ASSERT_EQ(Messages.size(), 1);
    ASSERT_EQ(form.RunChart().Table().Rows().size(), 1u);
    ExpectModel(form.RunChart().Table().Rows()[0], 100);
    EXPECT_EQ(form.RunChart().Measured()->Count(), 2);
}

// Fixed rows, every form to the byte: the header's one field with a comma is the only
// one quoted in the CSV file, whose time keeps its point.
TEST(RunTableForms, TextCsvAndTooltipOfFixedRows) {
    TRunTable table;
    EXPECT_TRUE(table.IsEmpty());
    TTestRow first;
    first.N = 500, first.Passes = 9, first.Calls = 18518, first.Bytes = 74000, first.Milliseconds = 16.0566;
    TTestRow second;
    second.N = 1000, second.Passes = 10, second.Calls = 41020, second.Bytes = 164000, second.Milliseconds = 1234.5;
    first.Comparisons = 3845, first.Written = 9000;  // two copies a pass
    second.Comparisons = 8709, second.Written = 20000;
    table.Add(first);
    table.Add(second);
    EXPECT_EQ(table.ToText(),
              QStringLiteral("Количество данных\tЧисло операций\tЧтений и записей\tБайт\tВремя, мс\tФаз\tКопий данных\t"
                             "Сравнений\tПересылок\n"
                             "500\t9\t18518\t74000\t16,057\t9\t18,00\t3845\t9000\n"
                             "1000\t10\t41020\t164000\t1234,500\t10\t20,00\t8709\t20000\n"));
    EXPECT_EQ(table.ToCsv(),
              QStringLiteral("Количество данных,Число операций,Чтений и записей,Байт,\"Время, мс\",Фаз,Копий данных,"
                             "Сравнений,Пересылок\r\n"
                             "500,9,18518,74000,16.057,9,18.00,3845,9000\r\n"
                             "1000,10,41020,164000,1234.500,10,20.00,8709,20000\r\n")
                  .toUtf8());
    EXPECT_EQ(TRunTable::Tooltip(first), QStringLiteral("Количество данных: 500\nЧисло операций: 9\nЧтений и записей: "
                                                        "18518\nБайт: 74000\nВремя: 16,057 мс\nФаз: 9\n"
                                                        "Копий данных: 18,00\nСравнений: 3845\nПересылок: 9000"));
    // The chunks' sort in memory is one step, its comparisons not counted: the tooltip says so.
    TTestRow inMemory = first;
    inMemory.Method.Runs = kelvaro::TInitialRuns::InMemory;
    EXPECT_TRUE(TRunTable::Tooltip(inMemory).contains(
        QStringLiteral("\nСравнений: 3845 (без сортировки в памяти: она не считается)\nПересылок: 9000\n")));
    table.Clear();
    EXPECT_TRUE(table.IsEmpty());
    EXPECT_EQ(table.ToCsv(),
              QStringLiteral("Количество данных,Число операций,Чтений и записей,Байт,\"Время, мс\",Фаз,Копий данных,"
                             "Сравнений,Пересылок\r\n")
                  .toUtf8());
}

// The chart's hover text at a test of another method than the default says what its
// copies count and gives the passes over the data without the final copy beside them:
// polyphase, 2 ways, on 21 straight runs writes 138 values, 21 of them the copy back onto the
// data file (6,57 copies, 5,57 passes); the two-phase merge, 4 ways, copies nothing
// back (6,00 both). The default's hover text stays as it was (ChartTest).
TEST_F(RunTableTest, HoverTextGivesTheCopiesAndThePassesWithoutTheFinalCopy) {
    struct TCase {
        TMergeScheme Scheme;
        int Ways;
        std::uint64_t Written;
        QString Copies;
    };
    const TCase cases[] = {
        {TMergeScheme::Polyphase, 2, 138,
         QStringLiteral("\nКопий данных: 6,57 (записанные значения ÷ n, с копией на файл данных в конце)\n"
                        "Проходов по данным без копии на файл данных (мера Кнута): 5,57\nСравнений: ")},
        {TMergeScheme::TwoPhase, 4, 126,
         QStringLiteral("\nКопий данных: 6,00 (записанные значения ÷ n; копии на файл данных в конце не было)\n"
                        "Проходов по данным без копии на файл данных (мера Кнута): 6,00\nСравнений: ")},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(int(c.Scheme));
        TFormKelvaro& form = CreateShownForm();
        Ui(form).SpinEditStep->SetValue(21);
        Ui(form).SpinEditTestsCount->SetValue(1);
        TMethodChoice choice;
        choice.Method.Scheme = c.Scheme;
        choice.Method.Ways = c.Ways;
        form.SetMethodChoice(choice);
        RunToEnd(form);
        ASSERT_EQ(form.RunChart().Table().Rows().size(), 1u);
        const TTestRow& row = form.RunChart().Table().Rows()[0];
        EXPECT_EQ(row.Written, c.Written);
        TChart* chart = form.RunChart().Chart();
        chart->Repaint();
        const QPoint at(int(std::lround(chart->xAxis->coordToPixel(21))),
                        int(std::lround(chart->yAxis->coordToPixel(row.Passes))));
        const QString hover = form.RunChart().HoverText(at);
        EXPECT_TRUE(hover.startsWith(QStringLiteral("Количество данных: 21\n"))) << hover.toStdString();
        EXPECT_TRUE(hover.contains(c.Copies)) << hover.toStdString();
        EXPECT_EQ(hover, TRunTable::Tooltip(row));
        Form.reset();
    }
}

// A run's record as it starts: the settings as given, the worst case resolved to the
// descending data whatever the data chosen, the starting number or the clock; then the
// data of each test as its row has it.
TEST(RunRecord, StartsWithTheSettingsAndFollowsTheTestsData) {
    struct TCase {
        TDataShape Chosen;
        bool Worst;
        std::optional<std::uint32_t> Number;
        TDataShape Started;
    };
    const TCase cases[] = {
        {TDataShape::Random, false, std::nullopt, TDataShape::Random},
        {TDataShape::Random, true, std::nullopt, TDataShape::Descending},
        {TDataShape::Ascending, false, 7u, TDataShape::Ascending},
        {TDataShape::FewDistinct, true, 2147483647u, TDataShape::Descending},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(int(c.Chosen) * 2 + int(c.Worst));
        EXPECT_EQ(TestShape(c.Chosen, c.Worst), c.Started);
        TRunSettings settings;
        settings.Step = 10;
        settings.TestsCount = 4;
        settings.Method = Method(4, TInitialRuns::Replacement, 64, 8);
        settings.Shape = c.Chosen;
        settings.WorstData = c.Worst;
        settings.FillNumber = c.Number;
        EXPECT_EQ(settings.StartShape(), c.Started);
        const TRunRecord record = StartRecord(settings);
        EXPECT_EQ(record.Step, 10);
        EXPECT_EQ(record.TestsCount, 4);
        EXPECT_EQ(record.Run.Method, settings.Method);
        EXPECT_EQ(record.Run.Shape, c.Started);
        EXPECT_EQ(record.Run.FillNumber(), c.Number);
        EXPECT_TRUE(record.Table.IsEmpty());
        EXPECT_EQ(record.FirstShape(), c.Started);
        EXPECT_EQ(record.Latest(), record.Run);
        EXPECT_TRUE(record.DataChanges().empty());
    }

    // The box ticked after test 1 and cleared after test 3: tests 2 and 3 descending.
    TRunSettings settings;
    settings.Step = 10;
    settings.TestsCount = 4;
    TRunRecord record = StartRecord(settings);
    const TDataShape ran[] = {TDataShape::Random, TDataShape::Descending, TDataShape::Descending, TDataShape::Random};
    for (int i = 0; i < 4; ++i) {
        TTestRow row;
        row.N = 10 * (i + 1);
        row.Shape = ran[i];
        record.Add(row);
        EXPECT_EQ(record.Latest().Shape, ran[i]);
    }
    EXPECT_EQ(record.FirstShape(), TDataShape::Random);
    EXPECT_EQ(record.Run.Shape, TDataShape::Random);  // as the run started
    const std::vector<TRunRecord::TDataChange> changes = record.DataChanges();
    ASSERT_EQ(changes.size(), 2u);
    EXPECT_EQ(changes[0].Test, 2);
    EXPECT_EQ(changes[0].Shape, TDataShape::Descending);
    EXPECT_EQ(changes[1].Test, 4);
    EXPECT_EQ(changes[1].Shape, TDataShape::Random);
}

// The run on the chart is its record: another step and count, another method and the
// worst case set after it change neither the record nor its table, the copy or the
// CSV; before any run, the chart holds none.
TEST_F(RunTableTest, TheRunsRecordStaysAsTheControlsChange) {
    const auto clearKept = [] { QSettings(QStringLiteral("kelvaro"), QStringLiteral("kelvaro")).clear(); };
    clearKept();
    const auto cleared = qScopeGuard(clearKept);
    TFormKelvaro& form = CreateForm();
    EXPECT_EQ(form.RunChart().Run(), nullptr);
    Ui(form).SpinEditStep->SetValue(10);
    Ui(form).SpinEditTestsCount->SetValue(4);
    RunToEnd(form);
    ASSERT_TRUE(Messages.isEmpty()) << Messages.join('\n').toStdString();
    const QString text = form.RunChart().AllRuns().ToText();
    const QByteArray csv = form.RunChart().AllRuns().ToCsv();

    Ui(form).SpinEditStep->SetValue(999);
    Ui(form).SpinEditTestsCount->SetValue(7);
    form.SetMethodChoice(Choice(4));
    Ui(form).CheckBoxWorstData->setChecked(true);
    const TRunRecord* run = form.RunChart().Run();
    ASSERT_NE(run, nullptr);
    EXPECT_EQ(run->Step, 10);
    EXPECT_EQ(run->TestsCount, 4);
    EXPECT_EQ(run->Run.Method, TSortMethod());
    EXPECT_EQ(run->Run.Shape, TDataShape::Random);
    EXPECT_FALSE(run->Run.FillNumber());
    ASSERT_EQ(run->Table.Rows().size(), 4u);
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(run->Table.Rows()[i].N, std::int32_t(10 * (i + 1)));
        EXPECT_EQ(run->Table.Rows()[i].Shape, TDataShape::Random);
    }
    EXPECT_EQ(&run->Table, &form.RunChart().Table());  // the chart's table is the record's
    form.CopyTable();
    EXPECT_EQ(QApplication::clipboard()->text(), text);
    EXPECT_EQ(form.RunChart().AllRuns().ToCsv(), csv);
    // The report's cells are the copy's, field for field.
    QStringList lines;
    for (const QStringList& cells : form.RunChart().AllRuns().TextCells()) {
        lines << cells.join(QLatin1Char('\t'));
    }
    EXPECT_EQ(lines.join(QLatin1Char('\n')) + QLatin1Char('\n'), text);
}

TEST_F(RunTableTest, ClipboardTextAndCsvFile) {
    TFormKelvaro& form = CreateForm();
    Ui(form).SpinEditTestsCount->SetValue(3);
    RunToEnd(form);
    form.CopyTable();
    QString text = QStringLiteral("Количество данных\tЧисло операций\tЧтений и записей\tБайт\tВремя, мс\tФаз\t"
                                  "Копий данных\tСравнений\tПересылок\n");
    QString csv = QStringLiteral("Количество данных,Число операций,Чтений и записей,Байт,\"Время, мс\",Фаз,"
                                 "Копий данных,Сравнений,Пересылок\r\n");
    ASSERT_EQ(form.RunChart().Table().Rows().size(), 3u);
    for (const TTestRow& row : form.RunChart().Table().Rows()) {
        // The default sort writes the data twice a pass.
        EXPECT_EQ(row.Written, 2 * std::uint64_t(row.N) * std::uint64_t(row.Passes));
        text += QStringLiteral("%1\t%2\t%3\t%4\t%5\t%2\t%6,00\t%7\t%8\n").arg(row.N).arg(row.Passes).arg(row.Calls)
                    .arg(row.Bytes).arg(WithComma(row.Milliseconds)).arg(2 * row.Passes).arg(row.Comparisons)
                    .arg(row.Written);
        csv += QStringLiteral("%1,%2,%3,%4,%5,%2,%6.00,%7,%8\r\n").arg(row.N).arg(row.Passes).arg(row.Calls)
                   .arg(row.Bytes).arg(QString::number(row.Milliseconds, 'f', 3)).arg(2 * row.Passes)
                   .arg(row.Comparisons).arg(row.Written);
    }
    EXPECT_EQ(QApplication::clipboard()->text(), text);

    // Through the dialog, as a user would; the file holds exactly the CSV.
    QTimer::singleShot(0, &form, [&form] {
        QFileDialog* dialog = Ui(form).SaveTableDialog;
        EXPECT_TRUE(dialog->isVisible());
        EXPECT_EQ(dialog->nameFilters(), QStringList{QStringLiteral("CSV (*.csv)")});
        EXPECT_TRUE(dialog->testOption(QFileDialog::DontUseNativeDialog));
        EXPECT_EQ(QFileInfo(dialog->selectedFiles().value(0)).fileName(), QStringLiteral("Испытания.csv"));
        static_cast<QDialog*>(dialog)->accept();
    });
    Ui(form).ActionSaveTableCsv->trigger();
    EXPECT_TRUE(Messages.isEmpty()) << Messages.join('\n').toStdString();
    QFile file(QStringLiteral("Испытания.csv"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(file.readAll()), csv);

    // Written whole or not at all; a failure names the path and the reason.
    WriteBytes("keep.csv", "old");
    {
        TFileSizeLimit limit(40);
        RunGuarded(&form, [&] { form.SaveTableCsv(QStringLiteral("keep.csv")); });
    }
    EXPECT_EQ(Messages, QStringList{QStringLiteral("Не удалось сохранить таблицу в файл \"%1/keep.csv\": %2")
                                        .arg(QString::fromStdString(Dir.Path()), QStringLiteral("Файл слишком велик"))});
    EXPECT_EQ(ReadBytes("keep.csv"), (std::vector<unsigned char>{'o', 'l', 'd'}));
}

// A run of another method than the default: its rows' block transfers follow the
// method columns in every form, and its last test's phases, the menu's dialog shows
// them, add up to the test's transfers.
TEST_F(RunTableTest, TransfersColumnsAndTheLastTestsPhases) {
    TFormKelvaro& form = CreateForm();
    EXPECT_FALSE(Ui(form).ActionLastPhases->isEnabled());  // no test yet
    TMethodChoice choice = Choice(4, TInitialRuns::InMemory, 80, 16);
    choice.Method.Scheme = TMergeScheme::Balanced;
    choice.SeedFromClock = false;
    choice.Seed = 1;
    form.SetMethodChoice(choice);
    Ui(form).SpinEditStep->SetValue(1728);
    Ui(form).SpinEditTestsCount->SetValue(2);
    RunToEnd(form);
    ASSERT_TRUE(Messages.isEmpty()) << Messages.join('\n').toStdString();
    const TRunRecord* run = form.RunChart().Run();
    ASSERT_NE(run, nullptr);
    ASSERT_EQ(run->Table.Rows().size(), 2u);
    const TTestRow& last = run->Table.Rows().back();

    const QStringList header = TRunTable::Header();
    const QStringList tail = {QStringLiteral("Чтений"), QStringLiteral("Записей"), QStringLiteral("Позиционирований"),
                              QStringLiteral("Серий в начале"), QStringLiteral("Метод")};
    const QStringList csv = QString::fromUtf8(form.RunChart().AllRuns().ToCsv()).split(QStringLiteral("\r\n"));
    ASSERT_EQ(csv.size(), 4);  // the header, two rows and the empty end
    EXPECT_TRUE(csv[0].endsWith(QStringLiteral(",Пересылок,Чтений,Записей,Позиционирований,Серий в начале,Метод")))
        << csv[0].toStdString();
    EXPECT_TRUE(csv[0].startsWith(QStringLiteral("Количество данных,Число операций,Чтений и записей,Байт,")));
    for (std::size_t i = 0; i < 2; ++i) {
        const TTestRow& row = run->Table.Rows()[i];
        EXPECT_GT(row.Transfers.Reads, 0u);
        EXPECT_GT(row.Transfers.Writes, 0u);
        EXPECT_GT(row.Transfers.Positionings, 0u);
        EXPECT_TRUE(csv[int(i) + 1].endsWith(QStringLiteral(",%1,%2,%3,%4,\"%5\"")
                                                 .arg(row.Transfers.Reads)
                                                 .arg(row.Transfers.Writes)
                                                 .arg(row.Transfers.Positionings)
                                                 .arg(row.InitialRuns)
                                                 .arg(RunName(row.Method, row.Shape))))
            << csv[int(i) + 1].toStdString();
        // The scheme's model, runs sorted in memory: exact.
        const TMethodCost cost = TestCost(row.N, row.Method, row.InitialRuns);
        EXPECT_EQ(row.Transfers.Reads, cost.Reads) << row.N;
        EXPECT_EQ(row.Transfers.Writes, cost.Writes) << row.N;
    }
    EXPECT_TRUE(TRunTable::Tooltip(last).contains(QStringLiteral("\nПересылок: %1\nЧтений: %2\nЗаписей: %3\n"
                                                                "Позиционирований: %4\nСерий в начале: ")
                                                      .arg(last.Written)
                                                      .arg(last.Transfers.Reads)
                                                      .arg(last.Transfers.Writes)
                                                      .arg(last.Transfers.Positionings)))
        << TRunTable::Tooltip(last).toStdString();
    const std::vector<QStringList> cells = form.RunChart().AllRuns().TextCells();
    EXPECT_EQ(cells.front().mid(header.size()), tail);
    EXPECT_EQ(cells.front()[form.RunChart().AllRuns().NameColumn()], QStringLiteral("Метод"));

    // The phases: formation, distribution, merges, and the copy where the last phase
    // wrote a temp file; their transfers are the test's.
    const TSortPhases& phases = run->LastPhases;
    ASSERT_FALSE(phases.empty());
    EXPECT_EQ(phases.front().Kind, TPhaseKind::Formation);
    std::uint64_t reads = 0, writes = 0, written = 0;
    for (const TPhaseRow& phase : phases) {
        reads += phase.Reads;
        writes += phase.Writes;
        written += phase.Written;
    }
    EXPECT_EQ(reads, last.Transfers.Reads);
    EXPECT_EQ(writes, last.Transfers.Writes);
    EXPECT_EQ(written, last.Written);
    // The last phase leaves one run on the data file.
    ASSERT_FALSE(phases.back().Runs.empty());
    EXPECT_EQ(phases.back().Runs[0], 1u);

    // The dialog shows them, a row a phase, the header the table's.
    ASSERT_TRUE(Ui(form).ChartMenu->actions().contains(Ui(form).ActionLastPhases));
    QMetaObject::invokeMethod(Ui(form).ChartMenu, "aboutToShow");
    EXPECT_TRUE(Ui(form).ActionLastPhases->isEnabled());
    Ui(form).ActionLastPhases->trigger();
    auto* dialog = form.findChild<TPhasesDialog*>();
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->isVisible());
    auto* table = dialog->findChild<QTableWidget*>(QStringLiteral("TablePhases"));
    ASSERT_NE(table, nullptr);
    const std::vector<QStringList> phaseCells = PhaseCells(phases);
    ASSERT_EQ(table->rowCount(), int(phases.size()));
    ASSERT_EQ(table->columnCount(), int(phaseCells.front().size()));
    EXPECT_EQ(table->horizontalHeaderItem(0)->text(), QStringLiteral("Фаза"));
    EXPECT_EQ(table->horizontalHeaderItem(3)->text(), QStringLiteral("Серий в TestFile.txt"));
    for (int r = 0; r < table->rowCount(); ++r) {
        EXPECT_EQ(table->item(r, 0)->text(), PhaseName(phases[std::size_t(r)]));
        for (int c = 0; c < table->columnCount(); ++c) {
            EXPECT_EQ(table->item(r, c)->text(), phaseCells[std::size_t(r) + 1][c]);
        }
    }
    EXPECT_EQ(table->item(0, 0)->text(), QStringLiteral("Образование серий"));
    EXPECT_EQ(table->item(0, 1)->text(), QStringLiteral("TestFile.txt"));
    dialog->close();
}

}  // namespace
}  // namespace kelvaro::test
