// One test of a run, its row against the cost models, on real files in a temp directory.
#include "CostOracles.h"
#include "TestRun.h"

#include "RunCost.h"
#include "RunTime.h"

#include "SortEngine.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <optional>
#include <string>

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
            const TTestRow row = RunTest(data, c.n, worst ? TDataShape::Descending : TDataShape::Random, TSortMethod{},
                                         [&](std::uint64_t done) { lastProgress = done; });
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

// A stop thrown from the progress ends the test there, with the files as they stood.
TEST(TestRunTest, ProgressThatThrowsEndsTheTest) {
    TTempDir dir;
    TFileStream data(DataFileName);
    const int descriptors = OpenDescriptorCount();
    int reports = 0;
    EXPECT_THROW(RunTest(data, 100000, TDataShape::Random, TSortMethod{},
                         [&](std::uint64_t) {
                             if (++reports == 3) throw ERunStopped();
                         }),
                 ERunStopped);
    EXPECT_EQ(reports, 3);
    EXPECT_EQ(OpenDescriptorCount(), descriptors);  // the temp files are closed again
}

// A starting number gives every method the same data: the fill of each shape is the
// same values whatever the method's block, and the test's sort sorts exactly them. Test
// i and the next, and the next number, start elsewhere; the clock's fills differ.
TEST(TestRunTest, AStartingNumberGivesEveryMethodTheSameData) {
    TTempDir dir;
    TFileStream data(DataFileName);
    const auto method = [](int ways, TInitialRuns runs, std::int32_t memory, std::int32_t block) {
        TSortMethod m;
        m.Ways = ways;
        m.Runs = runs;
        m.Memory = memory;
        m.Block = block;
        return m;
    };
    const TSortMethod methods[] = {TSortMethod{}, method(4, TInitialRuns::Straight, 1024, 1),
                                   method(3, TInitialRuns::Natural, 1024, 7),
                                   method(2, TInitialRuns::InMemory, 64, 16),
                                   method(16, TInitialRuns::Replacement, 50, 64)};
    const TDataShape shapes[] = {TDataShape::Random, TDataShape::NearlySorted, TDataShape::FewDistinct};
    const std::int32_t sizes[] = {1, 2, 3, 100, 1000};
    for (const TDataShape shape : shapes) {
        for (std::int32_t i = 1; i <= std::int32_t(std::size(sizes)); ++i) {
            const std::int32_t n = sizes[i - 1];
            const std::uint32_t seed = TestSeed(7, i);
            FillData(data, n, shape, 1, nullptr, seed);
            const std::vector<std::int32_t> filled = ReadValues(DataFileName);
            ASSERT_EQ(filled.size(), std::size_t(n));
            std::vector<std::int32_t> sorted = filled;
            std::sort(sorted.begin(), sorted.end());
            for (const TSortMethod& m : methods) {
                const std::string label = "n = " + std::to_string(n) + ", shape " + std::to_string(int(shape)) +
                                          ", " + std::to_string(m.Ways) + " ways, runs " +
                                          std::to_string(int(m.Runs)) + ", block " + std::to_string(m.Block);
                FillData(data, n, shape, m.Block, nullptr, seed);
                EXPECT_EQ(ReadValues(DataFileName), filled) << label;
                RunTest(data, n, shape, m, {}, seed);
                EXPECT_EQ(ReadValues(DataFileName), sorted) << label;
            }
        }
    }
    const auto fill = [&](std::optional<std::uint32_t> seed) {
        FillData(data, 1000, TDataShape::Random, 1, nullptr, seed);
        return ReadValues(DataFileName);
    };
    EXPECT_NE(fill(TestSeed(7, 1)), fill(TestSeed(7, 2)));
    EXPECT_NE(fill(TestSeed(7, 1)), fill(TestSeed(8, 1)));
    EXPECT_NE(fill(TestSeed(0, 1)), fill(TestSeed(1, 0)));
    EXPECT_NE(fill(std::nullopt), fill(std::nullopt));  // from the clock: two fills differ
}

}  // namespace
}  // namespace kelvaro::test
