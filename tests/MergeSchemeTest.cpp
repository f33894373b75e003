// The merge schemes: their perfect distributions, their
// phases and copies of the data on hand-worked cases, every scheme sorting every shape
// with every formation, and their cost model against the calls the file layer counts.
#include "Errors.h"
#include "MergeScheme.h"
#include "MethodModels.h"
#include "MethodTable.h"
#include "SortEngine.h"
#include "TestRun.h"
#include "SortFixture.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <numeric>
#include <optional>
#include <string>
#include <vector>

namespace kelvaro::test {
namespace {

using Counts = std::vector<std::uint64_t>;

constexpr TMergeScheme AllSchemes[] = {TMergeScheme::TwoPhase, TMergeScheme::Balanced, TMergeScheme::Polyphase,
                                       TMergeScheme::Cascade};
constexpr TInitialRuns AllRuns[] = {TInitialRuns::Straight, TInitialRuns::Natural, TInitialRuns::InMemory,
                                    TInitialRuns::Replacement};
constexpr TDataShape AllShapes[] = {TDataShape::Random, TDataShape::Descending, TDataShape::Ascending,
                                    TDataShape::NearlySorted, TDataShape::FewDistinct};

std::string Name(const TSortMethod& m) {
    static const char* const schemes[] = {"two-phase", "balanced", "polyphase", "cascade"};
    static const char* const runs[] = {"straight", "natural", "in memory", "replacement"};
    return std::string(schemes[int(m.Scheme)]) + ", " + std::to_string(m.Ways) + " ways, " + runs[int(m.Runs)] +
           " (M = " + std::to_string(m.Memory) + "), B = " + std::to_string(m.Block);
}

std::uint64_t Total(const Counts& level) { return std::accumulate(level.begin(), level.end(), std::uint64_t(0)); }

// The perfect distribution of level (0: one run on the first tape) over ways tapes.
Counts PerfectLevel(TMergeScheme scheme, int ways, int level) {
    Counts runs(std::size_t(ways), 0);
    runs[0] = 1;
    for (int l = 0; l < level; ++l) {
        runs = NextLevel(scheme, runs);
    }
    return runs;
}

// The least level whose total holds runs runs (0 for at most one run).
int LevelFor(TMergeScheme scheme, int ways, std::uint64_t runs) {
    int level = 0;
    while (Total(PerfectLevel(scheme, ways, level)) < runs) {
        ++level;
    }
    return level;
}

// What a sort tells of itself: its phases, its copy and the runs it formed.
struct TWatcher : TSortObserver {
    void PassDone(std::int32_t) override { ++Phases; }
    void CopyDone() override { ++Copies; }
    void RunsFormed(const TRunLengths& runs) override { Runs = runs; }
    void TempFilesDone(std::uint64_t calls, std::uint64_t bytes) override {
        TempCalls = calls;
        TempBytes = bytes;
    }
    int Phases = 0;
    std::uint64_t TempCalls = 0;
    std::uint64_t TempBytes = 0;
    int Copies = 0;
    std::optional<TRunLengths> Runs;
};

class MergeSchemeTest : public DataFileTest {};

TEST(MergeSchemeLevels, PolyphasePerfectDistributions) {
    const Counts two[] = {{1, 0}, {1, 1}, {2, 1}, {3, 2}, {5, 3}, {8, 5}, {13, 8}};
    for (int level = 0; level < 7; ++level) {
        EXPECT_EQ(PerfectLevel(TMergeScheme::Polyphase, 2, level), two[level]) << level;
    }
    const std::uint64_t threeTotals[] = {1, 3, 5, 9, 17, 31, 57};
    for (int level = 0; level < 7; ++level) {
        EXPECT_EQ(Total(PerfectLevel(TMergeScheme::Polyphase, 3, level)), threeTotals[level]) << level;
    }
    const Counts five[] = {{1, 1, 1, 1, 1}, {2, 2, 2, 2, 1}, {4, 4, 4, 3, 2}, {8, 8, 7, 6, 4}};
    for (int level = 1; level <= 4; ++level) {
        EXPECT_EQ(PerfectLevel(TMergeScheme::Polyphase, 5, level), five[level - 1]) << level;
    }
}

TEST(MergeSchemeLevels, CascadePerfectTotals) {
    const std::uint64_t totals[] = {1, 5, 15, 55, 190, 671};
    for (int level = 0; level < 6; ++level) {
        EXPECT_EQ(Total(PerfectLevel(TMergeScheme::Cascade, 5, level)), totals[level]) << level;
    }
    EXPECT_EQ(LevelFor(TMergeScheme::Cascade, 5, 55), 3);
    EXPECT_EQ(LevelFor(TMergeScheme::Cascade, 5, 56), 4);
    EXPECT_EQ(LevelFor(TMergeScheme::Polyphase, 2, 1), 0);
    EXPECT_EQ(LevelFor(TMergeScheme::Polyphase, 2, 22), 7);
}

// The closed form of the horizontal distribution deals as the runs dealt one by one.
TEST(MergeSchemeLevels, HorizontalDealInClosedFormIsTheDealOneByOne) {
    for (const TMergeScheme scheme : {TMergeScheme::Polyphase, TMergeScheme::Cascade}) {
        for (int ways : {2, 3, 5, 16}) {
            THorizontalDeal deal(scheme, ways);
            Counts dealt(std::size_t(ways), 0);
            for (std::uint64_t runs = 1; runs <= 700; ++runs) {
                ++dealt[std::size_t(deal.Next())];
                Counts closed;
                Counts missing;
                THorizontalDeal::Counts(scheme, ways, runs, closed, missing);
                ASSERT_EQ(closed, dealt) << runs << " runs, " << ways << " ways";
                ASSERT_EQ(missing, deal.Missing()) << runs << " runs, " << ways << " ways";
                // What is dealt and missing makes the level's perfect distribution.
                Counts level(dealt.size());
                for (std::size_t i = 0; i < level.size(); ++i) level[i] = dealt[i] + missing[i];
                ASSERT_EQ(level, PerfectLevel(scheme, ways, LevelFor(scheme, ways, runs)));
            }
        }
    }
}

// Runs of one value: the merge phases and the values their merges write.
TEST_F(MergeSchemeTest, PolyphaseOnPerfectNumbersOfRuns) {
    struct Case {
        int ways;
        std::int32_t n;
        int phases;
        std::uint64_t merged;
    };
    for (const Case& c : {Case{2, 21, 6, 96}, Case{3, 57, 6, 232}, Case{5, 129, 6, 480}}) {
        FillData(Data, c.n, TDataShape::Random, 1);
        TWatcher watcher;
        const TSortResult result = SortWithMethod(Data, Method(TMergeScheme::Polyphase, c.ways), &watcher);
        EXPECT_EQ(result.Passes, c.phases) << c.ways << " ways";
        EXPECT_EQ(watcher.Phases, c.phases);
        const std::uint64_t copy = std::uint64_t(watcher.Copies) * std::uint64_t(c.n);
        EXPECT_EQ(result.Written - std::uint64_t(c.n) - copy, c.merged) << c.ways << " ways";
        const Values sorted = ReadValues(DataFileName);
        EXPECT_TRUE(std::is_sorted(sorted.begin(), sorted.end()));
    }
}

TEST_F(MergeSchemeTest, BetweenPerfectNumbersTheLevelsPhases) {
    for (const TMergeScheme scheme : {TMergeScheme::Polyphase, TMergeScheme::Cascade}) {
        for (int ways : {2, 3, 5}) {
            for (std::int32_t n = 2; n <= 120; n += (n < 40 ? 1 : 7)) {
                FillData(Data, n, TDataShape::Descending, 1);
                const TSortResult result = SortWithMethod(Data, Method(scheme, ways));
                EXPECT_EQ(result.Passes, LevelFor(scheme, ways, std::uint64_t(n))) << n << " values, " << ways;
                Values expected(static_cast<std::size_t>(n));
                std::iota(expected.begin(), expected.end(), 1);
                ASSERT_EQ(ReadValues(DataFileName), expected) << n << " values, " << ways << " ways";
            }
        }
    }
}

// The polyphase sort the window shows: 2 ways on 100 ... 1000 values.
TEST_F(MergeSchemeTest, PolyphaseTwoWaysPhasesOfTheDefaultRun) {
    const int phases[] = {10, 11, 12, 13, 13, 13, 14, 14, 14, 15};
    for (int i = 1; i <= 10; ++i) {
        FillData(Data, 100 * i, TDataShape::Random, 1);
        EXPECT_EQ(SortWithMethod(Data, Method(TMergeScheme::Polyphase, 2)).Passes, phases[i - 1]) << 100 * i;
    }
    EXPECT_FALSE(std::ifstream(TempFileName(3)).good());
}

TEST_F(MergeSchemeTest, BalancedWritesTheDataOnceAPass) {
    const std::int32_t n = 1000000;
    for (const TMergeScheme scheme : {TMergeScheme::Balanced, TMergeScheme::TwoPhase}) {
        FillData(Data, n, TDataShape::Random, 65536);
        const TSortResult result = SortWithMethod(Data, Method(scheme, 2, TInitialRuns::Straight, 1024, 65536));
        EXPECT_EQ(result.Passes, 20);
        EXPECT_EQ(result.Written, std::uint64_t(n) * (scheme == TMergeScheme::Balanced ? 21 : 40));
        const Values sorted = ReadValues(DataFileName);
        EXPECT_TRUE(std::is_sorted(sorted.begin(), sorted.end()));
        EXPECT_EQ(TestCost(std::int64_t(n), Method(scheme, 2, TInitialRuns::Straight, 1024, 65536), n).Written,
                  result.Written);
    }
}

TEST_F(MergeSchemeTest, ReplacementSelectionsRunsByTheEngineAndTheModel) {
    const TSortMethod method = Method(TMergeScheme::TwoPhase, 2, TInitialRuns::Replacement, 1000, 65536);
    const std::int32_t sizes[] = {256000, 512000, 1024000};
    const int passes[] = {8, 9, 10};
    for (int i = 0; i < 3; ++i) {
        // From fixed seeds: the runs of random data vary, and each of these sizes has its
        // expected count of runs just past a power of two.
        for (const std::uint32_t seed : {7u, 11u, 13u}) {
            FillData(Data, sizes[i], TDataShape::Random, 65536, nullptr, seed);
            EXPECT_EQ(SortWithMethod(Data, method).Passes, passes[i]) << sizes[i] << ", seed " << seed;
        }
        EXPECT_EQ(TestCost(sizes[i], method, ExpectedInitialRuns(sizes[i], method)).Passes, passes[i]) << sizes[i];
    }
}

// The tapes as the first merge step begins: the lengths of each file's runs.
struct TFirstMerge : TSortObserver {
    bool WantsMoves() const override { return true; }
    void SchemeStep(TSchemeStep step, const std::vector<int>&, const std::vector<TTapeRuns>& tapes) override {
        if (step == TSchemeStep::Merge && Tapes.empty()) {
            for (const TTapeRuns& tape : tapes) {
                Tapes.push_back(tape.Lengths);
                Dummies.push_back(tape.Dummies);
            }
        }
    }
    std::vector<Counts> Tapes;
    Counts Dummies;
};

// Natural runs are found again on every pass: runs that meet on one file join there.
// 20 | 10 30 | 25 35 | 31 holds four runs, each one's last value above the next one's
// first and no more than the first of the one after it, so the first and the third,
// and the second and the fourth, are one run on a file. By their lengths the four runs
// take each scheme (and its model) a phase more.
TEST_F(MergeSchemeTest, NaturalRunsThatMeetOnAFileJoinThere) {
    struct Case {
        TMergeScheme scheme;
        int byLengths;
        int found;
        std::vector<Counts> dealt;  // each file's runs after the distribution
    };
    const Case cases[] = {
        {TMergeScheme::TwoPhase, 2, 1, {{}, {3}, {3}}},
        {TMergeScheme::Balanced, 2, 1, {{}, {3}, {3}, {}, {}}},
        // The third run joins the first on file 1, so the fourth goes there too.
        {TMergeScheme::Polyphase, 3, 2, {{}, {3, 1}, {2}}},
        {TMergeScheme::Cascade, 3, 2, {{}, {3, 1}, {2}}},
    };
    const Values data = {20, 10, 30, 25, 35, 31};
    for (const Case& c : cases) {
        const TSortMethod method = Method(c.scheme, 2, TInitialRuns::Natural);
        Load(data);
        TFirstMerge watcher;
        const TSortResult result = SortWithMethod(Data, method, &watcher);
        EXPECT_EQ(ReadValues(DataFileName), (Values{10, 20, 25, 30, 31, 35})) << Name(method);
        EXPECT_EQ(result.InitialRuns, 4u) << Name(method);
        EXPECT_EQ(TestCost(std::uint64_t(data.size()), method, TRunLengths::Listed({1, 2, 2, 1})).Passes, c.byLengths) << Name(method);
        EXPECT_EQ(result.Passes, c.found) << Name(method);
        EXPECT_EQ(watcher.Tapes, c.dealt) << Name(method);
        EXPECT_EQ(watcher.Dummies, Counts(c.dealt.size(), 0)) << Name(method);
    }
}

// Every scheme with every formation, blocks of one and seven values, every shape: the
// data file sorted and a permutation of the fill; the calls and bytes the file layer
// counts, the values written and the phases are the model's for the runs formed. The
// natural runs, found again on every pass, take no more phases than their model's,
// and as many, at its cost, where no two of them can ever join (data ascending, one
// run, or descending, each value below all before it).
TEST_F(MergeSchemeTest, EverySchemeSortsEveryShapeAtItsModelsCost) {
    for (const TMergeScheme scheme : AllSchemes) {
        for (const TInitialRuns runs : AllRuns) {
            for (const std::int32_t block : {1, 7}) {
                const TSortMethod method = Method(scheme, 3, runs, 16, block);
                for (const TDataShape shape : AllShapes) {
                    for (const std::int32_t n : {1, 2, 3, 1000}) {
                        const std::uint64_t calls = Data.Calls();
                        const std::uint64_t bytes = Data.Bytes();
                        FillData(Data, n, shape, block);
                        Values expected = ReadValues(DataFileName);
                        std::sort(expected.begin(), expected.end());
                        TWatcher watcher;
                        const TSortResult result = SortWithMethod(Data, method, &watcher);
                        ASSERT_EQ(ReadValues(DataFileName), expected) << Name(method) << ", n = " << n;
                        ASSERT_TRUE(watcher.Runs.has_value());
                        const TMethodCost model = TestCost(std::uint64_t(n), method, *watcher.Runs);
                        if (RunsMayJoin(method, shape)) {
                            EXPECT_LE(result.Passes, model.Passes) << Name(method) << ", n = " << n;
                            continue;
                        }
                        EXPECT_EQ(Data.Calls() - calls + watcher.TempCalls, model.Calls) << Name(method) << ", n = " << n;
                        EXPECT_EQ(Data.Bytes() - bytes + watcher.TempBytes, model.Bytes) << Name(method) << ", n = " << n;
                        EXPECT_EQ(result.Written, model.Written) << Name(method) << ", n = " << n;
                        EXPECT_EQ(result.Passes, model.Passes) << Name(method) << ", n = " << n;
                    }
                }
            }
        }
    }
}

}  // namespace
}  // namespace kelvaro::test
