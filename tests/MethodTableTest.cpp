// The rows of the method's choices: one for each enumerator, in its order, each word
// and kept value its own; the formations' pieces of the cost model as the model counts
// them; a choice past the last row refused.
#include "Errors.h"
#include "MethodModels.h"
#include "MethodTable.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <set>
#include <string>
#include <vector>

namespace kelvaro::test {
namespace {

TSortMethod Method(TInitialRuns runs, std::int32_t memory = 1024, std::int32_t block = 1) {
    TSortMethod method;
    method.Runs = runs;
    method.Memory = memory;
    method.Block = block;
    return method;
}

// The words and kept values of a table: each row's its own, none empty.
template <class Rows>
void ExpectOwnWordsAndSettings(const Rows& rows) {
    std::set<std::string> words;
    std::set<int> settings;
    for (const auto& row : rows) {
        ASSERT_NE(row.Word, nullptr);
        EXPECT_GT(std::strlen(row.Word), 0u);
        EXPECT_TRUE(words.insert(row.Word).second) << row.Word;
        EXPECT_TRUE(settings.insert(row.Setting).second) << row.Word;
        ASSERT_NE(row.Name, nullptr) << row.Word;
    }
}

// Each row stands at its enumerator's place, and the words and the values the settings
// file keeps are those the command line and the file have always had.
TEST(MethodTable, RowsInTheOrderOfTheirEnumerations) {
    const std::vector<std::string> runsWords = {"straight", "natural", "memory", "replacement"};
    ASSERT_EQ(Formations().size(), runsWords.size());
    for (std::size_t i = 0; i < Formations().size(); ++i) {
        EXPECT_EQ(std::size_t(Formations()[i].Runs), i);
        EXPECT_EQ(Formations()[i].Word, runsWords[i]);
        EXPECT_EQ(Formations()[i].Setting, int(i));
        EXPECT_EQ(FindFormation(TInitialRuns(i)), &Formations()[i]);
    }
    const std::vector<std::string> schemeWords = {"two-phase", "balanced", "polyphase", "cascade"};
    ASSERT_EQ(Schemes().size(), schemeWords.size());
    for (std::size_t i = 0; i < Schemes().size(); ++i) {
        EXPECT_EQ(std::size_t(Schemes()[i].Scheme), i);
        EXPECT_EQ(Schemes()[i].Word, schemeWords[i]);
        EXPECT_EQ(Schemes()[i].Setting, int(i));
        EXPECT_EQ(FindScheme(TMergeScheme(i)), &Schemes()[i]);
    }
    const std::vector<std::string> shapeWords = {"random", "ascending", "nearly-sorted", "few-distinct",
                                                 "descending"};
    ASSERT_EQ(Shapes().size(), shapeWords.size());
    std::set<int> shapes;
    for (std::size_t i = 0; i < Shapes().size(); ++i) {
        EXPECT_EQ(Shapes()[i].Word, shapeWords[i]);
        EXPECT_NE(Shapes()[i].InLine, nullptr);
        EXPECT_EQ(FindShape(Shapes()[i].Shape), &Shapes()[i]);
        EXPECT_TRUE(shapes.insert(int(Shapes()[i].Shape)).second) << Shapes()[i].Word;
    }
    EXPECT_EQ(Shapes()[4].Shape, TDataShape::Descending);
    EXPECT_EQ(Shapes()[4].Name, nullptr);  // the worst case's box chooses it, not the dialog
    ExpectOwnWordsAndSettings(Formations());
    ExpectOwnWordsAndSettings(Schemes());
    EXPECT_EQ(FindFormation(TInitialRuns(Formations().size())), nullptr);
    EXPECT_EQ(FindScheme(TMergeScheme(Schemes().size())), nullptr);
}

// The flags and figures of each choice, as the sort has always taken them.
TEST(MethodTable, FlagsOfEachChoice) {
    const struct {
        TInitialRuns Runs;
        bool UsesMemory;
        bool RunsFromData;
        std::uint64_t MemoryBytes;  // with M = 1000
        double RunLength;
        double FirstRunLength;
    } formations[] = {
        {TInitialRuns::Straight, false, false, 0, 1, 1},
        {TInitialRuns::Natural, false, true, 0, 2, 2},
        {TInitialRuns::InMemory, true, false, 4000, 1000, 1000},
        {TInitialRuns::Replacement, true, true, 8000, 2000, (std::exp(1.0) - 1) * 1000},
    };
    for (const auto& c : formations) {
        const TSortMethod method = Method(c.Runs, 1000);
        EXPECT_EQ(method.UsesMemory(), c.UsesMemory) << int(c.Runs);
        EXPECT_EQ(method.RunsFromData(), c.RunsFromData) << int(c.Runs);
        EXPECT_EQ(MethodMemoryBytes(method), c.MemoryBytes) << int(c.Runs);
        EXPECT_EQ(FindFormation(c.Runs)->RunLength(method), c.RunLength) << int(c.Runs);
        EXPECT_EQ(FindFormation(c.Runs)->FirstRunLength(method), c.FirstRunLength) << int(c.Runs);
    }
    const struct {
        TMergeScheme Scheme;
        int MaxWays;
        int TempFiles;  // with 5 ways
        bool PhasesArePasses;
    } schemes[] = {
        {TMergeScheme::TwoPhase, 16, 5, true},
        {TMergeScheme::Balanced, 8, 10, true},
        {TMergeScheme::Polyphase, 16, 5, false},
        {TMergeScheme::Cascade, 16, 5, false},
    };
    for (const auto& c : schemes) {
        EXPECT_EQ(MaxWaysOf(c.Scheme), c.MaxWays) << int(c.Scheme);
        EXPECT_EQ(TempFilesOf(c.Scheme, 5), c.TempFiles) << int(c.Scheme);
        EXPECT_EQ(PhasesArePasses(c.Scheme), c.PhasesArePasses) << int(c.Scheme);
    }
}

// A formation's calls, bytes, writes and comparisons are those of the cost model's
// test of one run (no merge pass): its fill aside, the formation alone; its expected
// runs are the model's. (Past M values the memory formations write their runs onto the
// scheme's files, and one run is copied back: the pieces are those of a run in memory.)
TEST(MethodTable, FormationPiecesAreTheModels) {
    const std::uint64_t sizes[] = {1, 2, 3, 7, 64, 100, 1000, 1023, 1024, 1025, 4097, 100000};
    const std::int32_t memories[] = {2, 7, 1024};
    const std::int32_t blocks[] = {1, 3, 64};
    for (const TFormationRow& row : Formations()) {
        for (const std::int32_t memory : memories) {
            for (const std::int32_t block : blocks) {
                const TSortMethod method = Method(row.Runs, memory, block);
                for (const std::uint64_t n : sizes) {
                    if (RunsFormedOntoFiles(n, method)) {
                        continue;
                    }
                    const TMethodCost cost = TestCost(n, method, TRunLengths::Uniform(n, n));
                    ASSERT_EQ(cost.Passes, 0);
                    const std::uint64_t fill = n / std::uint64_t(block) + (n % std::uint64_t(block) != 0);
                    const std::string at = std::string(row.Word) + ", M = " + std::to_string(memory) +
                                           ", B = " + std::to_string(block) + ", n = " + std::to_string(n);
                    EXPECT_EQ(fill + FormationCallsOf(n, method), cost.Calls) << at;
                    EXPECT_EQ(4 * n + FormationBytesOf(n, method), cost.Bytes) << at;
                    EXPECT_EQ(FormationWritesOf(n, method), cost.Written) << at;
                    EXPECT_EQ(FormationComparisonsOf(n, method), cost.Comparisons) << at;
                }
                EXPECT_EQ(ExpectedInitialRuns(0, method), 0u);
                EXPECT_EQ(FormationCallsOf(0, method), 0u);
                EXPECT_EQ(FormationComparisonsOf(0, method), 0u);
            }
        }
    }
}

// The runs the passes' curve takes, continuous in n, beside the whole ones.
TEST(MethodTable, CurveRunsAreContinuous) {
    const struct {
        TInitialRuns Runs;
        std::int64_t N;
        long double Curve;
        std::uint64_t Whole;
    } cases[] = {
        {TInitialRuns::Straight, 1000, 1000, 1000},
        {TInitialRuns::Natural, 1000, 500.5L, 500},
        {TInitialRuns::InMemory, 1000, 1000 / 64.0L, 16},
        {TInitialRuns::Replacement, 1000, 1 + (1000 - (std::exp(1.0L) - 1) * 64) / 128.0L, 8},
        {TInitialRuns::Replacement, 100, 1 + (100 - (std::exp(1.0L) - 1) * 64) / 128.0L, 1},
    };
    for (const auto& c : cases) {
        const TSortMethod method = Method(c.Runs, 64);
        EXPECT_EQ(ExpectedRunsCurve(c.N, method), c.Curve) << int(c.Runs) << ", n = " << c.N;
        EXPECT_EQ(ExpectedInitialRuns(c.N, method), c.Whole) << int(c.Runs) << ", n = " << c.N;
    }
}

// Every row is a method the check takes; one past the last row of either table is
// refused with its message, whatever the row it would be.
TEST(MethodTable, ChoicePastTheLastRowRefused) {
    for (const TSchemeRow& scheme : Schemes()) {
        for (const TFormationRow& runs : Formations()) {
            TSortMethod method = Method(runs.Runs);
            method.Scheme = scheme.Scheme;
            method.Ways = scheme.MaxWays;
            EXPECT_NO_THROW(CheckSortMethod(method)) << scheme.Word << ", " << runs.Word;
        }
    }
    TSortMethod scheme;
    scheme.Scheme = TMergeScheme(Schemes().size());
    try {
        CheckSortMethod(scheme);
        ADD_FAILURE() << "a scheme past the last row taken";
    } catch (const ETextError& refused) {
        EXPECT_STREQ(refused.what(), "Неизвестная схема слияния");
    }
    TSortMethod runs;
    runs.Runs = TInitialRuns(Formations().size());
    try {
        CheckSortMethod(runs);
        ADD_FAILURE() << "a formation past the last row taken";
    } catch (const ETextError& refused) {
        EXPECT_STREQ(refused.what(), "Неизвестный способ образования начальных серий");
    }
    EXPECT_FALSE(runs.UsesMemory());
    EXPECT_FALSE(runs.RunsFromData());
    EXPECT_EQ(MethodMemoryBytes(runs), 0u);
    EXPECT_EQ(MaxWaysOf(scheme.Scheme), MaxWays);
    EXPECT_EQ(TempFilesOf(scheme.Scheme, 3), 3);
}

// The model of a method past the tables (never checked) falls back to the default's
// rows, as the method's own figures do, rather than reading a row that isn't there.
TEST(MethodTable, ModelOfAChoicePastTheRowsIsTheDefaults) {
    TSortMethod past;
    past.Scheme = TMergeScheme(std::size_t(TMergeScheme::Cascade) + 1);
    past.Runs = TInitialRuns(std::size_t(TInitialRuns::Replacement) + 1);
    for (const std::int64_t n : {1, 2, 17, 1000}) {
        const TMethodCost cost = TestCost(n, past, std::uint64_t(n));
        const TMethodCost expected = TestCost(n, TSortMethod(), std::uint64_t(n));
        EXPECT_EQ(cost.Passes, expected.Passes) << n;
        EXPECT_EQ(cost.Calls, expected.Calls) << n;
        EXPECT_EQ(cost.Bytes, expected.Bytes) << n;
    }
    EXPECT_EQ(RunCalls(100, 10, past), RunCalls(100, 10, TSortMethod()));
}

}  // namespace
}  // namespace kelvaro::test
