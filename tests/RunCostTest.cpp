// What a run costs and the checks of its settings, against figures worked out by hand;
// the disk's on real files in a temp directory.
#include "CostOracles.h"
#include "RunCost.h"
#include "TestRun.h"

#include "Errors.h"
#include "MethodModels.h"
#include "MethodTable.h"
#include "SortEngine.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <utility>

namespace kelvaro::test {
namespace {

// A run's calls, as the progress bar counts them from the one model, are the sum of
// its tests' calls, whatever the step's relation to the powers of two where the pass
// count grows; a sum past 64 bits saturates. The oracle is the default's closed form.
TEST(RunCostTest, RunCallsAreTheSumOfTheTestsCalls) {
    const std::pair<std::int32_t, std::int32_t> runs[] = {
        {1, 1}, {1, 2}, {2, 1}, {1, 1000}, {3, 1000}, {100, 10}, {1024, 64}, {1000, 1000},
        {7, 100000}, {65536, 32767}, {INT32_MAX, 1}, {1, 1 << 20}};
    for (const auto& [step, tests] : runs) {
        std::uint64_t sum = 0;
        for (std::int64_t i = 1; i <= tests; ++i) sum += TestCalls(std::int64_t(step) * i);
        EXPECT_EQ(RunCallsInClosedForm(step, tests), sum) << step << " x " << tests;
        EXPECT_EQ(RunCalls(step, tests, TSortMethod{}), sum) << step << " x " << tests;
    }
    for (const auto& [step, tests] : {std::pair{0, 10}, {-5, 10}, {100, 0}, {100, -1}}) {
        EXPECT_EQ(RunCalls(step, tests, TSortMethod{}), 0u) << step << " x " << tests;
    }
    // 2.85e20 calls for 1 x (2^31 - 1), worked out by hand; a product past 32 bits too.
    EXPECT_EQ(RunCallsInClosedForm(1, INT32_MAX), UINT64_MAX);
    EXPECT_EQ(RunCalls(1, INT32_MAX, TSortMethod{}), UINT64_MAX);
    EXPECT_EQ(RunCalls(INT32_MAX, INT32_MAX, TSortMethod{}), UINT64_MAX);
}

// Every method's run, in any number of tests, is the sum of the model's tests: the
// progress bar's total and the tests' own figures can't drift apart.
TEST(RunCostTest, EveryMethodsRunCallsAreTheSumOfItsTests) {
    const TSortMethod methods[] = {
        {4, TInitialRuns::Straight, 1024, 7, TMergeScheme::TwoPhase},
        // One value a call through the two-phase scheme: summed on the lines between
        // changes of the pass count, whatever the tests, and exact all the same.
        {3, TInitialRuns::Natural, 1024, 1, TMergeScheme::TwoPhase},
        {2, TInitialRuns::InMemory, 64, 1, TMergeScheme::TwoPhase},
        {5, TInitialRuns::Replacement, 50, 1, TMergeScheme::TwoPhase},
        {3, TInitialRuns::InMemory, 100, 16, TMergeScheme::Balanced},
        {5, TInitialRuns::Natural, 1024, 1, TMergeScheme::Polyphase},
        {3, TInitialRuns::Replacement, 50, 4, TMergeScheme::Cascade},
    };
    for (const TSortMethod& method : methods) {
        for (const auto& [step, tests] : {std::pair{1, 3000}, {37, 700}, {1000, 40}}) {
            std::uint64_t sum = 0;
            for (std::int64_t i = 1; i <= tests; ++i) {
                const std::int64_t n = std::int64_t(step) * i;
                sum += TestCost(n, method, ExpectedInitialRuns(n, method)).Calls;
            }
            EXPECT_EQ(RunCalls(step, tests, method), sum)
                << int(method.Scheme) << " " << int(method.Runs) << ": " << step << " x " << tests;
        }
    }
}

// The disk a run still needs, in the file system's blocks: the data file of its largest
// test, while the temp files still hold what they hold, then the values dealt out over
// the temp files, each of which may end in a block of its own; what the files take now
// is reused.
TEST(RunCostTest, DiskNeededInWholeBlocks) {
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
    const THeldFiles held{800, {400, 400}};
    EXPECT_EQ(RunDiskBytesNeeded(1000, 10, 2, 1, held), 80000 - 1600);
    EXPECT_EQ(RunDiskBytesNeeded(1000, 10, 2, 4096, held), 86016 - 3 * 4096);
    // Temp files larger than the run needs are still there while its first fill writes.
    const THeldFiles large{800, {100000, 400}};
    EXPECT_EQ(RunDiskBytesNeeded(10, 1, 2, 1, large), 40 - 800);
    EXPECT_EQ(RunDiskBytesNeeded(1000, 1, 2, 1, large), 4000 - 800);
    // Only the run's ways count: a third file left by a 3-way run is not its to reuse.
    EXPECT_EQ(RunDiskBytesNeeded(1000, 10, 2, 1, THeldFiles{800, {400, 400, 5000}}), 80000 - 1600);
}

// The fit of times to c n log2 n against least squares worked out by hand.
TEST(RunCostTest, FitToNLogN) {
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

// Settings whose product leaves a signed 32-bit integer are refused naming both; a
// step below 1 with a test to make is the empty file's division by zero; the others go.
TEST(RunCostTest, SettingsCheckedBeforeARun) {
    enum class Verdict { Goes, TooLarge, ZeroDivide };
    struct Case {
        std::int32_t step, tests;
        Verdict verdict;
    };
    const Case cases[] = {
        {100, 10, Verdict::Goes},           {INT32_MAX, 1, Verdict::Goes},
        {1, INT32_MAX, Verdict::Goes},      {46340, 46340, Verdict::Goes},
        {10, 0, Verdict::Goes},             {-10, 0, Verdict::Goes},
        {65536, 32768, Verdict::TooLarge},  {INT32_MAX, 2, Verdict::TooLarge},
        {-65536, 32769, Verdict::TooLarge}, {INT32_MIN, -1, Verdict::TooLarge},
        {0, 10, Verdict::ZeroDivide},       {-5, 10, Verdict::ZeroDivide},
    };
    for (const Case& c : cases) {
        const std::string name = std::to_string(c.step) + " x " + std::to_string(c.tests);
        switch (c.verdict) {
        case Verdict::Goes:
            EXPECT_NO_THROW(CheckRunSettings(c.step, c.tests)) << name;
            break;
        case Verdict::TooLarge:
            try {
                CheckRunSettings(c.step, c.tests);
                ADD_FAILURE() << name << " went";
            } catch (const ETextError& error) {
                ASSERT_EQ(error.Args().size(), 2u) << name;
                EXPECT_EQ(error.Args()[0], std::to_string(c.step)) << name;
                EXPECT_EQ(error.Args()[1], std::to_string(c.tests)) << name;
            }
            break;
        case Verdict::ZeroDivide:
            EXPECT_THROW(CheckRunSettings(c.step, c.tests), EZeroDivide) << name;
            break;
        }
    }
}

}  // namespace
}  // namespace kelvaro::test
