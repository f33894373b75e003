// The histogram of the initial runs' lengths, against what theory says of replacement
// selection and natural runs on random data, and of replacement selection on
// descending data.
#include "BlockFile.h"
#include "RunHistogram.h"
#include "SortEngine.h"
#include "TestRun.h"
#include "SortFixture.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numeric>
#include <optional>
#include <random>

namespace kelvaro {
namespace {

// Ends the sort once its runs are formed: the histogram is all these tests want.
struct TRunsOnly : TSortObserver {
    struct EFormed {};
    void RunsFormed(const TRunLengths& runs) override {
        Runs = runs;
        throw EFormed();
    }
    std::optional<TRunLengths> Runs;
};

class RunHistogramTest : public test::DataFileTest {
protected:
    // n values uniformly random in 0 ... 10n - 1 from seed, as the program's fill draws them.
    void FillSeeded(std::int32_t n, unsigned seed) {
        std::mt19937 engine(seed);
        std::uniform_int_distribution<std::int32_t> pick(0, 10 * n - 1);
        Data.Truncate();
        Data.SeekStart();
        TBlockWriter writer(Data, 4096);
        for (std::int32_t k = 0; k < n; ++k) writer.Put(pick(engine));
        writer.Flush();
    }
    TRunHistogram Formed(const TSortMethod& method) {
        TRunsOnly observer;
        EXPECT_THROW(SortWithMethod(Data, method, &observer), TRunsOnly::EFormed);
        EXPECT_TRUE(observer.Runs);
        return observer.Runs ? TRunHistogram::Of(*observer.Runs) : TRunHistogram();
    }
    static void ExpectConsistent(const TRunHistogram& h, std::uint64_t n) {
        EXPECT_EQ(h.Values, n);
        EXPECT_EQ(std::accumulate(h.Counts.begin(), h.Counts.end(), std::uint64_t(0)), h.Runs);
        EXPECT_LE(h.Counts.size(), TRunHistogram::MaxBins);
        EXPECT_GT(h.Counts.at(h.BinOf(h.Longest)), 0u);
        EXPECT_GT(h.Counts.at(h.BinOf(h.First)), 0u);
    }
};

TSortMethod Replacement(std::int32_t memory) { return test::Method(2, TInitialRuns::Replacement, memory, 4096); }

// M = 1000: on 10^6 random values (once) the runs after the first average 2M within
// 2 %; the first run's length over ten seeds averages (e - 1) M within 5 %.
TEST_F(RunHistogramTest, ReplacementSelectionOnRandomDataMakesRunsOfTwiceTheMemory) {
    const TSortMethod method = Replacement(1000);
    EXPECT_DOUBLE_EQ(ExpectedRunLength(method), 2000);
    EXPECT_NEAR(ExpectedFirstRunLength(method), 1718.28, 0.01);
    double firsts = 0;
    for (unsigned seed = 1; seed <= 10; ++seed) {
        const std::int32_t n = seed == 1 ? 1000000 : 20000;
        FillSeeded(n, seed);
        const TRunHistogram h = Formed(method);
        ExpectConsistent(h, std::uint64_t(n));
        if (seed == 1) {
            EXPECT_NEAR(h.MeanAfterFirst(), 2000, 0.02 * 2000);
            EXPECT_GT(h.Runs, 400u);
            EXPECT_GT(h.Width, 1u);  // far more runs than bins, and long ones
        }
        firsts += double(h.First);
    }
    EXPECT_NEAR(firsts / 10, (std::exp(1.0) - 1) * 1000, 0.05 * (std::exp(1.0) - 1) * 1000);
}

// Descending data: the heap always holds values above those still to come, so every
// run is exactly M but the last, what is left.
TEST_F(RunHistogramTest, ReplacementSelectionOnDescendingDataMakesRunsOfTheMemory) {
    for (const auto& [n, memory] : {std::pair{10500, 1000}, {64, 2}, {7, 10}}) {
        FillData(Data, n, TDataShape::Descending, 64);
        TRunsOnly observer;
        EXPECT_THROW(SortWithMethod(Data, Replacement(memory), &observer), TRunsOnly::EFormed);
        ASSERT_TRUE(observer.Runs);
        const TRunLengths& runs = *observer.Runs;
        const std::uint64_t m = std::uint64_t(std::min(n, memory));
        ASSERT_EQ(runs.Count(), std::uint64_t((n + memory - 1) / memory)) << n;
        for (std::uint64_t j = 0; j + 1 < runs.Count(); ++j) EXPECT_EQ(runs.Length(j), m) << n << ", run " << j;
        EXPECT_EQ(runs.Length(runs.Count() - 1), std::uint64_t(n) - m * (runs.Count() - 1)) << n;
        const TRunHistogram h = TRunHistogram::Of(runs);
        ExpectConsistent(h, std::uint64_t(n));
        EXPECT_EQ(h.First, m);
        EXPECT_EQ(h.Longest, m);
    }
}

// Natural runs of random data average 2 values; all lengths fit in bins of one.
TEST_F(RunHistogramTest, NaturalRunsOfRandomDataAverageTwo) {
    TSortMethod method;
    method.Runs = TInitialRuns::Natural;
    method.Block = 4096;
    FillSeeded(200000, 7);
    const TRunHistogram h = Formed(method);
    ExpectConsistent(h, 200000);
    EXPECT_NEAR(h.Mean(), ExpectedRunLength(method), 0.02 * 2);
    EXPECT_EQ(h.Width, 1u);
    // Of the runs of a long random sequence, 2 (k / (k + 1)! - (k + 1) / (k + 2)!) have
    // k values (Knuth 5.1.3): 1/3 single, 5/12 pairs.
    EXPECT_NEAR(double(h.Counts[0]) / double(h.Runs), 1.0 / 3, 0.01);
    EXPECT_NEAR(double(h.Counts[1]) / double(h.Runs), 5.0 / 12, 0.01);
}

// Runs of one length (straight, in memory) in closed form, bins of the longest's
// sixtieth; a test of the program's run hands its histogram out.
TEST_F(RunHistogramTest, UniformRunsAndATestsHistogram) {
    const TRunHistogram straight = TRunHistogram::Of(TRunLengths::Uniform(1000, 1));
    EXPECT_EQ(straight.Runs, 1000u);
    EXPECT_EQ(straight.Counts, std::vector<std::uint64_t>{1000});
    const TRunHistogram chunks = TRunHistogram::Of(TRunLengths::Uniform(2500, 1000));
    EXPECT_EQ(chunks.Runs, 3u);
    EXPECT_EQ(chunks.Width, 17u);  // ceil(1000 / 60)
    EXPECT_EQ(chunks.Counts.size(), 59u);
    EXPECT_EQ(chunks.Counts[chunks.BinOf(1000)], 2u);
    EXPECT_EQ(chunks.Counts[chunks.BinOf(500)], 1u);
    EXPECT_EQ(chunks.Values, 2500u);
    EXPECT_DOUBLE_EQ(chunks.MeanAfterFirst(), 750);
    const TRunHistogram listed = TRunHistogram::Of(TRunLengths::Listed({3, 1, 120, 2}));
    EXPECT_EQ(listed.Width, 2u);
    EXPECT_EQ(listed.Counts.size(), 60u);
    EXPECT_EQ(listed.Counts[0], 2u);  // 1 and 2
    EXPECT_EQ(listed.Counts[1], 1u);  // 3
    EXPECT_EQ(listed.Counts[59], 1u);
    EXPECT_EQ(listed.Last, 2u);

    TRunHistogram fromTest;
    const TTestRow row = RunTest(Data, 3000, TDataShape::Descending, Replacement(1000), {}, std::nullopt, &fromTest);
    EXPECT_EQ(row.InitialRuns, 3u);
    EXPECT_EQ(fromTest.Runs, 3u);
    EXPECT_EQ(fromTest.First, 1000u);
    EXPECT_EQ(fromTest.Values, 3000u);
}

}  // namespace
}  // namespace kelvaro
