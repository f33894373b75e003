// The listing of a sort (SortTrace.h) read back as a student reads it: the perfect
// distribution's level and targets, each phase's heading, and the files after every
// phase as Wirth tabulates them (Fibonacci's 13 and 8 for 21 runs on two ways); beyond
// the values it lists, the runs' lengths alone.
#include "ProgramTranslation.h"
#include "SortEngine.h"
#include "SortRecord.h"
#include "SortTrace.h"
#include "TestSupport.h"

#include <QRegularExpression>
#include <QStringList>
#include <gtest/gtest.h>

namespace kelvaro::test {
namespace {

TSortMethod Scheme(TMergeScheme scheme, int ways) {
    TSortMethod method;
    method.Scheme = scheme;
    method.Ways = ways;
    return method;
}

// The listing of a sort of n values of shape by method, on files in a temp folder.
QString Traced(std::int32_t n, const TSortMethod& method, TDataShape shape = TDataShape::Descending) {
    TTempDir dir;
    TFileStream data(dir.Path() + "/" + DataFileName);
    FillData(data, n, shape);
    return TraceSort(data, dir.Path(), method);
}

// One listing of the files after a phase: its heading, and each file's real runs,
// dummy runs and, where the values are listed, its runs' lengths.
struct TListing {
    QString Heading;
    std::vector<int> Runs;
    std::vector<int> Dummies;
    std::vector<std::vector<int>> Lengths;
};

// The listings of a trace in order, read from its lines.
std::vector<TListing> Listings(const QString& trace) {
    std::vector<TListing> listings;
    QString heading;
    bool inFiles = false;
    const QRegularExpression file(QStringLiteral("^    \\S+\\.txt: (\\d+) [^:,]*(?:: ([^,]*))?(?:, \\S+ (\\d+))?$"));
    for (const QString& line : trace.split(QLatin1Char('\n'))) {
        if (!line.isEmpty() && !line.startsWith(QLatin1Char(' '))) {
            heading = line;
            inFiles = false;
        } else if (line.startsWith(QLatin1String("  ")) && !line.startsWith(QLatin1String("    "))) {
            inFiles = line.endsWith(QLatin1Char(':'));
            if (inFiles) {
                listings.push_back({heading, {}, {}, {}});
            }
        } else if (inFiles && line.startsWith(QLatin1String("    "))) {
            const QRegularExpressionMatch match = file.match(line);
            TListing& listing = listings.back();
            std::vector<int> lengths;
            if (match.hasMatch()) {
                listing.Runs.push_back(match.captured(1).toInt());
                listing.Dummies.push_back(match.captured(3).isEmpty() ? 0 : match.captured(3).toInt());
                for (const QString& run : match.captured(2).split(QStringLiteral("] ["), Qt::SkipEmptyParts)) {
                    lengths.push_back(int(QString(run).remove(QLatin1Char('[')).remove(QLatin1Char(']')).split(' ').size()));
                }
            } else {  // an empty file
                listing.Runs.push_back(0);
                listing.Dummies.push_back(0);
            }
            listing.Lengths.push_back(lengths);
        }
    }
    return listings;
}

QStringList Lines(const QString& trace) { return trace.split(QLatin1Char('\n')); }

// Polyphase merging of 21 runs on two ways, as Wirth's table has it: 13 and 8 dealt,
// then each phase empties the file with the fewer runs, which the next one writes;
// the runs merged grow as Fibonacci's numbers, 2, 3, 5, 8, 13, 21.
TEST(SortTrace, PolyphaseOfTwentyOneRunsIsWirthsTable) {
    const TProgramTranslation russian("ru");
    const QString trace = Traced(21, Scheme(TMergeScheme::Polyphase, 2));
    const QStringList lines = Lines(trace);
    EXPECT_EQ(lines.value(1), QStringLiteral("Данные до сортировки: 21 20 19 18 17 16 15 14 13 12 11 10 9 8 7 6 5 4 3 2 1"));
    EXPECT_EQ(lines.count(QStringLiteral("Распределение, уровень 6: 13 и 8 серий, фиктивных 0 и 0")), 1);
    EXPECT_TRUE(trace.contains(QStringLiteral("  2. Распределение: 21 → TempFile1.txt, серия 1, недостаёт 12\n")))
        << trace.toStdString();
    EXPECT_TRUE(trace.contains(QStringLiteral("  42. Распределение: 1 → TempFile2.txt, серия 8, недостаёт 0\n")));
    for (int phase = 1; phase <= 6; ++phase) {
        EXPECT_EQ(lines.count(QStringLiteral("Фаза %1 из 6").arg(phase)), 1) << "phase " << phase;
    }
    EXPECT_FALSE(trace.contains(QStringLiteral("Фаза 7")));
    EXPECT_EQ(lines.count(QStringLiteral("Копирование в TestFile.txt")), 1);
    EXPECT_TRUE(trace.endsWith(QStringLiteral(
        "Данные после сортировки: 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18 19 20 21\n")));

    // TestFile.txt, TempFile1.txt, TempFile2.txt after the distribution and each phase.
    const std::vector<std::vector<int>> runs = {{0, 13, 8}, {8, 5, 0}, {3, 0, 5}, {0, 3, 2},
                                                {2, 1, 0},  {1, 0, 1}, {0, 1, 0}};
    const int lengths[] = {1, 2, 3, 5, 8, 13, 21};  // of the runs each phase makes
    const std::vector<TListing> listings = Listings(trace);
    ASSERT_EQ(listings.size(), runs.size()) << trace.toStdString();
    EXPECT_EQ(listings[0].Heading, QStringLiteral("Распределение, уровень 6: 13 и 8 серий, фиктивных 0 и 0"));
    for (std::size_t p = 0; p < runs.size(); ++p) {
        SCOPED_TRACE("after phase " + std::to_string(p));
        if (p > 0) {
            EXPECT_EQ(listings[p].Heading, QStringLiteral("Фаза %1 из 6").arg(p));
        }
        EXPECT_EQ(listings[p].Runs, runs[p]);
        EXPECT_EQ(listings[p].Dummies, (std::vector<int>{0, 0, 0}));
        // The phase's output holds its runs, all of the phase's new length.
        const int outputs[] = {1, 0, 2, 1, 0, 2, 1};  // the distribution's first file, then each phase's
        const std::vector<int>& made = listings[p].Lengths[std::size_t(outputs[p])];
        EXPECT_EQ(made.size(), std::size_t(runs[p][std::size_t(outputs[p])]));
        EXPECT_EQ(made, std::vector<int>(made.size(), lengths[p]));
    }
    // Each phase's end says which file ran out and is written next.
    EXPECT_TRUE(trace.contains(QStringLiteral("Конец фазы 1: кончились серии на TempFile2.txt · следующая фаза пишет на TempFile2.txt\n")));
    EXPECT_TRUE(trace.contains(QStringLiteral("Конец фазы 6: кончились серии на TestFile.txt и TempFile2.txt · одна серия на TempFile1.txt, её копируют в TestFile.txt\n")))
        << trace.toStdString();
}

// 16 runs on two ways: the same level, 13 and 8, its 5 dummy runs dealt as Knuth's
// Algorithm D deals them: level 5 (8 and 5) filled, then the 3 runs left of level 6 go
// where the most are missing (5 and 3 missing: the first, the first, the first), which
// leaves 2 and 3 missing. The first phase merges the two pairs of dummy runs alone into
// two dummy runs on the data file.
TEST(SortTrace, SixteenRunsLeaveTwoAndThreeDummyRuns) {
    const TProgramTranslation russian("ru");
    const QString trace = Traced(16, Scheme(TMergeScheme::Polyphase, 2));
    EXPECT_TRUE(Lines(trace).contains(QStringLiteral("Распределение, уровень 6: 13 и 8 серий, фиктивных 2 и 3")));
    const std::vector<TListing> listings = Listings(trace);
    ASSERT_GE(listings.size(), 2u);
    EXPECT_EQ(listings[0].Runs, (std::vector<int>{0, 11, 5}));
    EXPECT_EQ(listings[0].Dummies, (std::vector<int>{0, 2, 3}));
    // After the first phase: 8 runs on the data file, 2 of them dummy ones, 5 left on the first.
    EXPECT_EQ(listings[1].Runs, (std::vector<int>{6, 5, 0}));
    EXPECT_EQ(listings[1].Dummies, (std::vector<int>{2, 0, 0}));
    EXPECT_EQ(Lines(trace).filter(QStringLiteral(
                  "Слияние фиктивных серий: 1 из TempFile1.txt, 1 из TempFile2.txt → фиктивная серия на TestFile.txt")).size(),
              2);
    // The first real merge takes a dummy run from the second file.
    EXPECT_TRUE(trace.contains(QStringLiteral(" · фиктивные серии: TempFile2.txt"))) << trace.toStdString();
}

// 65 runs on five ways are level 5 of polyphase merging, (16, 15, 14, 12, 8): five phases.
TEST(SortTrace, SixtyFiveRunsOnFiveWaysTakeFivePhases) {
    const TProgramTranslation russian("ru");
    const QString trace = Traced(65, Scheme(TMergeScheme::Polyphase, 5));
    EXPECT_TRUE(trace.contains(QStringLiteral("уровень 5: 16, 15, 14, 12 и 8 серий, фиктивных 0, 0, 0, 0 и 0")));
    const QStringList lines = Lines(trace);
    EXPECT_EQ(lines.count(QStringLiteral("Фаза 5 из 5")), 1);
    EXPECT_EQ(lines.filter(QRegularExpression(QStringLiteral("^Фаза \\d из 5$"))).size(), 5);
    const std::vector<TListing> listings = Listings(trace);
    ASSERT_EQ(listings.size(), 6u);
    EXPECT_EQ(listings[0].Runs, (std::vector<int>{0, 16, 15, 14, 12, 8}));
    // The first phase: 8 merges of five runs onto the data file, the fifth file emptied.
    EXPECT_EQ(listings[1].Runs, (std::vector<int>{8, 8, 7, 6, 4, 0}));
}

// Past MostTracedValues values the listing holds no values and no steps: after each
// phase each file's runs' lengths, grouped; the data as runs' lengths too.
TEST(SortTrace, BeyondAThousandValuesListsRunsLengths) {
    const TProgramTranslation english("en");
    const QString trace = Traced(1500, Scheme(TMergeScheme::Polyphase, 2));
    const QStringList lines = Lines(trace);
    EXPECT_LT(lines.size(), 150) << trace.toStdString();  // some 6 lines a phase
    EXPECT_FALSE(trace.contains(QStringLiteral("1500 1499")));
    EXPECT_FALSE(trace.contains(QStringLiteral("Merge")));
    EXPECT_TRUE(lines.contains(QStringLiteral("Data before the sort: runs 1500 × 1"))) << trace.toStdString();
    EXPECT_TRUE(lines.contains(QStringLiteral("Data after the sort: runs 1 × 1500")));
    // 1500 runs: level 15 of Fibonacci's numbers (987 + 610 = 1597), 97 dummy runs.
    const std::vector<TListing> listings = Listings(trace);
    ASSERT_FALSE(listings.empty());
    EXPECT_EQ(listings[0].Heading, QStringLiteral("Distribution"));
    EXPECT_EQ(listings[0].Runs[1] + listings[0].Dummies[1], 987);
    EXPECT_EQ(listings[0].Runs[2] + listings[0].Dummies[2], 610);
    EXPECT_EQ(listings[0].Runs[1] + listings[0].Runs[2], 1500);
    EXPECT_TRUE(lines.filter(QStringLiteral("    TempFile1.txt: ")).front().contains(QStringLiteral(" × 1")));
    EXPECT_EQ(lines.filter(QRegularExpression(QStringLiteral("^Phase \\d+ of 15$"))).size(), 15) << trace.toStdString();
}

}  // namespace
}  // namespace kelvaro::test
