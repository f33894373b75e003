// The report's comparison of methods: a row per method and n, grouped by n, the least
// value of each column among the methods of an n marked; and the runs of the window's
// chart, kept and current, as it compares them.
#include "Comparison.h"
#include "MethodNames.h"
#include "RunChart.h"

#include <QWidget>
#include <gtest/gtest.h>

namespace kelvaro::test {
namespace {

TTestRow Row(std::int32_t n, std::int32_t passes, std::uint64_t written, std::uint64_t comparisons,
             std::uint64_t calls, double milliseconds) {
    TTestRow row;
    row.N = n;
    row.Passes = passes;
    row.Written = written;
    row.Comparisons = comparisons;
    row.Calls = calls;
    row.Milliseconds = milliseconds;
    return row;
}

QStringList Cells(std::initializer_list<const char*> cells) {
    QStringList list;
    for (const char* cell : cells) {
        list << QString::fromUtf8(cell);
    }
    return list;
}

TEST(ComparisonTest, RowsPerMethodAndNGroupedByNWithTheLeastMarked) {
    const std::vector<TComparedRun> runs = {
        {QStringLiteral("2 пути, случайные"), {Row(100, 7, 700, 650, 1500, 2.5), Row(200, 8, 1600, 1500, 3300, 4.25)}},
        {QStringLiteral("без тестов"), {}},
        {QStringLiteral("4 пути, случайные"), {Row(100, 4, 400, 700, 1500, 2.0), Row(300, 5, 1500, 2000, 3500, 6.0)}},
        {QStringLiteral("3 пути, случайные"), {Row(100, 5, 500, 600, 1400, 3.0)}},
    };
    const TComparison comparison = CompareRuns(runs);
    EXPECT_EQ(comparison.Methods,
              QStringList({QStringLiteral("1 — 2 пути, случайные"), QStringLiteral("2 — 4 пути, случайные"),
                           QStringLiteral("3 — 3 пути, случайные")}));
    const std::vector<QStringList> expected = {
        Cells({"Количество данных", "Метод", "Фаз", "Копий данных", "Сравнений", "Пересылок", "Чтений и записей",
               "Время, мс"}),
        // n = 100: three methods; the least of a column marked, each of a tie.
        Cells({"100", "1", "7", "7,00", "650", "700", "1500", "2,500"}),
        Cells({"100", "2", "4*", "4,00*", "700", "400*", "1500", "2,000*"}),
        Cells({"100", "3", "5", "5,00", "600*", "500", "1400*", "3,000"}),
        // An n of one method alone: nothing to compare it with.
        Cells({"200", "1", "8", "8,00", "1500", "1600", "3300", "4,250"}),
        Cells({"300", "2", "5", "5,00", "2000", "1500", "3500", "6,000"}),
    };
    EXPECT_EQ(comparison.Cells, expected);
    EXPECT_TRUE(comparison.Note.startsWith(QStringLiteral("* — "))) << comparison.Note.toStdString();
}

TEST(ComparisonTest, TiesAsShownAreMarkedAlike) {
    // 2.0004 and 2.0001 ms both read 2,000; 1.004 and 1.001 copies both 1,00.
    const TComparison comparison = CompareRuns({{QStringLiteral("a"), {Row(1000, 3, 1004, 10, 20, 2.0004)}},
                                                {QStringLiteral("b"), {Row(1000, 3, 1001, 11, 20, 2.0001)}}});
    ASSERT_EQ(comparison.Cells.size(), 3u);
    EXPECT_EQ(comparison.Cells[1], Cells({"1000", "1", "3*", "1,00*", "10*", "1004", "20*", "2,000*"}));
    EXPECT_EQ(comparison.Cells[2], Cells({"1000", "2", "3*", "1,00*", "11", "1001*", "20*", "2,000*"}));
}

TEST(ComparisonTest, FewerThanTwoRunsWithTestsCompareNothing) {
    for (const std::vector<TComparedRun>& runs :
         {std::vector<TComparedRun>{}, std::vector<TComparedRun>{{QStringLiteral("a"), {Row(10, 4, 40, 30, 90, 1)}}},
          std::vector<TComparedRun>{{QStringLiteral("a"), {Row(10, 4, 40, 30, 90, 1)}}, {QStringLiteral("b"), {}}}}) {
        const TComparison comparison = CompareRuns(runs);
        EXPECT_TRUE(comparison.Cells.empty());
        EXPECT_TRUE(comparison.Methods.isEmpty());
    }
}

// The window's chart compares its kept runs and the current one, each under its
// legend's name; without kept runs, nothing.
TEST(ComparisonTest, ChartComparesItsKeptRunsAndTheCurrentOne) {
    QWidget host;
    host.resize(834, 643);
    TRunChart chart(&host, TMethodChoice{});
    const auto run = [&](bool keep, std::int32_t ways, std::optional<std::int32_t> seed) {
        TRunSettings settings;
        settings.Step = 100;
        settings.TestsCount = 2;
        settings.Method.Ways = ways;
        if (seed) {
            settings.FillNumber = std::uint32_t(*seed);
        }
        chart.BeginRun(keep, StartRecord(settings));
        for (std::int32_t i = 1; i <= 2; ++i) {
            TTestRow row = Row(100 * i, 8 - ways, 100 * i * (8 - ways), 50 * i * ways, 30 * i, ways);
            row.Method = settings.Method;
            chart.AddTest(row, false);
        }
    };
    run(false, 2, std::nullopt);
    EXPECT_TRUE(CompareRuns(chart).Cells.empty());
    run(true, 4, 7);
    run(true, 3, 7);
    const TComparison comparison = CompareRuns(chart);
    EXPECT_EQ(comparison.Methods,
              QStringList({QStringLiteral("1 — 2 пути, случайные"), QStringLiteral("2 — 4 пути, случайные, начальное число 7"),
                           QStringLiteral("3 — 3 пути, случайные, начальное число 7")}));
    ASSERT_EQ(comparison.Cells.size(), 7u);
    EXPECT_EQ(comparison.Cells[2], Cells({"100", "2", "4*", "4,00*", "200", "400*", "30*", "4,000"}));
    run(false, 2, std::nullopt);  // kept runs dropped
    EXPECT_TRUE(CompareRuns(chart).Cells.empty());
}

}  // namespace
}  // namespace kelvaro::test
