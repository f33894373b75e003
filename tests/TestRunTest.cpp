// One test of a run, its row against the cost models, on real files in a temp directory.
#include "TestRun.h"

#include "RunCost.h"

#include "SortEngine.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>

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

}  // namespace
}  // namespace kelvaro::test
