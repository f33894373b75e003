// One test of a run and the cost models, on real files in a temp directory.
#include "TestRun.h"

#include "SortEngine.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <utility>

namespace kelvaro::test {
namespace {

// A test's row against the models, for random and worst-case data, at the sizes where
// the pass count changes.
TEST(TestRunTest, RowsMatchTheModels) {
    TTempDir dir;
    TFileStream data(DataFileName);
    struct Case {
        std::int32_t n;
        std::int32_t passes;
        std::uint64_t calls;
        std::uint64_t bytes;
    };
    // calls n + P (4n + 2), bytes 4n + 16 n P, worked out by hand
    const Case cases[] = {{1, 0, 1, 4},        {2, 1, 2 + 10, 8 + 32},       {3, 2, 3 + 2 * 14, 12 + 96},
                          {100, 7, 100 + 7 * 402, 400 + 11200}, {1000, 10, 1000 + 10 * 4002, 4000 + 160000}};
    for (const Case& c : cases) {
        EXPECT_EQ(TestCalls(c.n), c.calls) << c.n;
        EXPECT_EQ(TestBytes(c.n), c.bytes) << c.n;
        for (bool worst : {false, true}) {
            std::uint64_t lastProgress = 0;
            const TTestRow row = RunTest(data, c.n, worst, [&](std::uint64_t done) { lastProgress = done; });
            EXPECT_EQ(row.N, c.n);
            EXPECT_EQ(row.Passes, c.passes) << c.n;
            EXPECT_EQ(row.Calls, c.calls) << c.n << (worst ? " worst" : " random");
            EXPECT_EQ(row.Bytes, c.bytes) << c.n << (worst ? " worst" : " random");
            EXPECT_EQ(lastProgress, c.calls) << c.n;  // the last report counts every call
            const std::vector<std::int32_t> values = ReadValues(DataFileName);
            EXPECT_EQ(values.size(), std::size_t(c.n));
            EXPECT_TRUE(std::is_sorted(values.begin(), values.end()));
        }
    }
    EXPECT_EQ(TestCalls(0), 0u);
    EXPECT_EQ(TestBytes(-5), 0u);
}

// A run's calls are the sum of its tests' calls, whatever the step's relation to the
// powers of two where the pass count grows; a sum past 64 bits saturates.
TEST(TestRunTest, RunCallsAreTheSumOfTheTestsCalls) {
    const std::pair<std::int32_t, std::int32_t> runs[] = {
        {1, 1}, {1, 2}, {2, 1}, {1, 1000}, {3, 1000}, {100, 10}, {1024, 64}, {1000, 1000},
        {7, 100000}, {65536, 32767}, {INT32_MAX, 1}, {1, 1 << 20}};
    for (const auto& [step, tests] : runs) {
        std::uint64_t sum = 0;
        for (std::int64_t i = 1; i <= tests; ++i) sum += TestCalls(std::int64_t(step) * i);
        EXPECT_EQ(RunCalls(step, tests), sum) << step << " x " << tests;
    }
    for (const auto& [step, tests] : {std::pair{0, 10}, {-5, 10}, {100, 0}, {100, -1}}) {
        EXPECT_EQ(RunCalls(step, tests), 0u) << step << " x " << tests;
    }
    // 2.85e20 calls for 1 x (2^31 - 1), worked out by hand; a product past 32 bits too.
    EXPECT_EQ(RunCalls(1, INT32_MAX), UINT64_MAX);
    EXPECT_EQ(RunCalls(INT32_MAX, INT32_MAX), UINT64_MAX);
}

// The disk a run still needs, in the file system's blocks: the data file of its largest
// test, while the temp files still hold what they hold, then the values dealt out over
// the temp files, each of which may end in a block of its own; what the files take now
// is reused.
TEST(TestRunTest, DiskNeededInWholeBlocks) {
    TTempDir dir;
    struct Case {
        std::int32_t step, tests;
        int ways;
        std::int64_t block;
        std::int64_t needed;
    };
    const Case empty[] = {
        {1000, 10, 2, 1, 80000},
        {1000, 10, 2, 4096, 40960 + 40960 + 4096},
        {1000, 10, 4, 4096, 40960 + 40960 + 3 * 4096},
        {7168, 1, 2, 1, 57344},
        {7168, 1, 2, 4096, 28672 + 2 * 16384},  // 3,584 values each in pass 1: 3.5 blocks each
        {5, 1, 2, 4096, 4096 + 2 * 4096},
        {1, 1, 2, 4096, 4096},  // no pass: the temp files stay empty
        {0, 10, 2, 4096, 0},
        {10, 0, 2, 4096, 0},
    };
    for (const Case& c : empty) {
        EXPECT_EQ(RunDiskBytesNeeded(c.step, c.tests, c.ways, c.block), c.needed)
            << c.step << " x " << c.tests << ", " << c.ways << " ways / " << c.block;
    }
    WriteBytes(DataFileName, std::string(800, 'd'));
    WriteBytes(TempFileName(1), std::string(400, 't'));
    WriteBytes(TempFileName(2), std::string(400, 't'));
    EXPECT_EQ(RunDiskBytesNeeded(1000, 10, 2, 1), 80000 - 1600);
    EXPECT_EQ(RunDiskBytesNeeded(1000, 10, 2, 4096), 86016 - 3 * 4096);
    // Temp files larger than the run needs are still there while its first fill writes.
    WriteBytes(TempFileName(1), std::string(100000, 't'));
    EXPECT_EQ(RunDiskBytesNeeded(10, 1, 2, 1), 40 - 800);
    EXPECT_EQ(RunDiskBytesNeeded(1000, 1, 2, 1), 4000 - 800);
}

// A stop thrown from the progress ends the test there, with the files as they stood.
TEST(TestRunTest, ProgressThatThrowsEndsTheTest) {
    TTempDir dir;
    TFileStream data(DataFileName);
    const int descriptors = OpenDescriptorCount();
    int reports = 0;
    EXPECT_THROW(RunTest(data, 100000, false,
                         [&](std::uint64_t) {
                             if (++reports == 3) throw ERunStopped();
                         }),
                 ERunStopped);
    EXPECT_EQ(reports, 3);
    EXPECT_EQ(OpenDescriptorCount(), descriptors);  // the temp files are closed again
}

// The fit of times to c n log2 n against least squares worked out by hand.
TEST(TestRunTest, FitToNLogN) {
    // f = n log2 n: 2 -> 2, 4 -> 8, 8 -> 24; times 1, 4, 12 ms lie on c = 0.5 exactly.
    std::vector<TTestRow> rows(3);
    rows[0].N = 2, rows[0].Milliseconds = 1;
    rows[1].N = 4, rows[1].Milliseconds = 4;
    rows[2].N = 8, rows[2].Milliseconds = 12;
    TNLogNFit fit;
    ASSERT_TRUE(FitNLog2N(rows, fit));
    EXPECT_DOUBLE_EQ(fit.Coefficient, 0.5);
    EXPECT_NEAR(fit.RelativeRms, 0, 1e-15);
    // Times 2, 4, 12: c = (2*2 + 4*8 + 12*24) / (4 + 64 + 576) = 324 / 644; residuals
    // 2 - 2c, 4 - 8c, 12 - 24c; relative to the mean time 6.
    rows[0].Milliseconds = 2;
    ASSERT_TRUE(FitNLog2N(rows, fit));
    const double c = 324.0 / 644.0;
    const double rms = std::sqrt((std::pow(2 - 2 * c, 2) + std::pow(4 - 8 * c, 2) + std::pow(12 - 24 * c, 2)) / 3);
    EXPECT_DOUBLE_EQ(fit.Coefficient, c);
    EXPECT_NEAR(fit.RelativeRms, rms / 6, 1e-12);
    // Nothing to fit to: no rows, or n = 1 only (1 log2 1 = 0).
    EXPECT_FALSE(FitNLog2N({}, fit));
    std::vector<TTestRow> one(1);
    one[0].N = 1, one[0].Milliseconds = 3;
    EXPECT_FALSE(FitNLog2N(one, fit));
}

}  // namespace
}  // namespace kelvaro::test
