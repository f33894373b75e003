#include "CostOracles.h"
#include "Errors.h"
#include "SortEngine.h"
#include "RunCost.h"
#include "TestRun.h"
#include "SortFixture.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <functional>
#include <linux/fs.h>
#include <optional>
#include <random>
#include <sys/ioctl.h>
#include <sys/resource.h>

namespace kelvaro::test {
namespace {


class SortEngineTest : public DataFileTest {
protected:
    std::string FullPath(const std::string& name) const { return Dir.Path() + "/" + name; }
};

Values RandomValues(std::size_t n, std::int32_t low, std::int32_t high, unsigned seed) {
    std::mt19937 engine(seed);
    std::uniform_int_distribution<std::int32_t> pick(low, high);
    Values values(n);
    for (auto& v : values) {
        v = pick(engine);
    }
    return values;
}

// The default method's sort by its own name, and at 2^16 the same method with blocks of
// 4096 values: the passes are the runs' whatever a call moves, in far fewer calls.
TEST_F(SortEngineTest, PassCountIsTheCeilingOfLog2N) {
    struct Case {
        std::int32_t n, passes, block;
    };
    const Case cases[] = {{1, 0, 1},     {2, 1, 1},     {3, 2, 1},    {100, 7, 1},    {200, 8, 1},
                          {300, 9, 1},   {500, 9, 1},   {600, 10, 1}, {1000, 10, 1},  {1024, 10, 1},
                          {1025, 11, 1}, {4096, 12, 1}, {4097, 13, 1}, {65536, 16, 4096}};
    for (const auto& [n, passes, block] : cases) {
        FillWorstData(Data, n);
        const std::int32_t made =
            block == 1 ? SortKelvaro(Data, 2) : SortWithMethod(Data, Method(2, TInitialRuns::Straight, 1024, block)).Passes;
        EXPECT_EQ(made, passes) << "N = " << n;
        Values expected(n);
        for (std::int32_t k = 0; k < n; ++k) {
            expected[k] = k + 1;
        }
        EXPECT_EQ(ReadValues(DataFileName), expected) << "N = " << n;
    }
}

TEST_F(SortEngineTest, SortsAPermutationWithDuplicatesAndNegatives) {
    for (std::size_t n : {2u, 3u, 7u, 100u, 1000u, 1025u}) {
        Values values = RandomValues(n, -50, 50, unsigned(n));
        values[0] = INT_MAX;
        values[n - 1] = INT_MIN;
        Load(values);
        const std::int32_t passes = SortKelvaro(Data, 2);
        EXPECT_EQ(passes, std::int32_t(std::ceil(std::log2(double(n))))) << "N = " << n;
        std::sort(values.begin(), values.end());
        EXPECT_EQ(ReadValues(DataFileName), values) << "N = " << n;
    }
}

// Run lengths past 65,536 must not wrap any counter: the last pass merges a run of
// 65,536 values with one of 1, and with one of 34,464. Blocks of 4096 values: the runs
// and their lengths are the default method's whatever a call moves, in far fewer calls.
TEST_F(SortEngineTest, StaysExactPastRunsOf65536) {
    for (std::size_t n : {65537u, 100000u}) {
        Values values = RandomValues(n, -1000, 1000000, unsigned(n));
        Load(values);
        EXPECT_EQ(SortWithMethod(Data, Method(2, TInitialRuns::Straight, 1024, 4096)).Passes, 17) << "N = " << n;
        std::sort(values.begin(), values.end());
        EXPECT_EQ(ReadValues(DataFileName), values) << "N = " << n;
    }
}

TEST_F(SortEngineTest, EachPassDealsRunsAndMergesThemInPairs) {
    struct Pass {
        Values data, temp1, temp2;
    };
    struct Case {
        Values input;
        std::vector<Pass> passes;
    };
    const Case cases[] = {
        {{5, 1, 4, 2, 3},
         {{{1, 5, 2, 4, 3}, {5, 4, 3}, {1, 2}},
          {{1, 2, 4, 5, 3}, {1, 5, 3}, {2, 4}},
          {{1, 2, 3, 4, 5}, {1, 2, 4, 5}, {3}}}},
        {{6, 5, 4, 3, 2, 1},
         {{{5, 6, 3, 4, 1, 2}, {6, 4, 2}, {5, 3, 1}},
          {{3, 4, 5, 6, 1, 2}, {5, 6, 1, 2}, {3, 4}},
          {{1, 2, 3, 4, 5, 6}, {3, 4, 5, 6}, {1, 2}}}},
        {{27, 18, 12}, {{{18, 27, 12}, {27, 12}, {18}}, {{12, 18, 27}, {18, 27}, {12}}}},
    };
    // Takes a look at the three files after each pass.
    struct TFilesAfterPass : TSortObserver {
        void PassDone(std::int32_t pass) override {
            EXPECT_EQ(pass, std::int32_t(seen.size()) + 1);
            seen.push_back({ReadValues(DataFileName), ReadValues(TempFileName(1)), ReadValues(TempFileName(2))});
        }
        std::vector<Pass> seen;
    };
    for (const Case& c : cases) {
        Load(c.input);
        TFilesAfterPass observer;
        const std::int32_t passes = SortKelvaro(Data, 2, &observer);
        EXPECT_EQ(passes, std::int32_t(c.passes.size()));
        const std::vector<Pass>& seen = observer.seen;
        ASSERT_EQ(seen.size(), c.passes.size());
        for (std::size_t p = 0; p < seen.size(); ++p) {
            EXPECT_EQ(seen[p].data, c.passes[p].data) << "pass " << p + 1;
            EXPECT_EQ(seen[p].temp1, c.passes[p].temp1) << "pass " << p + 1;
            EXPECT_EQ(seen[p].temp2, c.passes[p].temp2) << "pass " << p + 1;
        }
    }
}

TEST_F(SortEngineTest, TempFilesKeepTheLastDistribution) {
    Values values = RandomValues(1000, 0, 9999, 7);
    Load(values);
    ASSERT_EQ(SortKelvaro(Data, 2), 10);
    const Values temp1 = ReadValues(TempFileName(1));
    const Values temp2 = ReadValues(TempFileName(2));
    ASSERT_EQ(temp1.size(), 512u);
    ASSERT_EQ(temp2.size(), 488u);
    EXPECT_TRUE(std::is_sorted(temp1.begin(), temp1.end()));
    EXPECT_TRUE(std::is_sorted(temp2.begin(), temp2.end()));
    Values merged;
    std::merge(temp1.begin(), temp1.end(), temp2.begin(), temp2.end(), std::back_inserter(merged));
    EXPECT_EQ(ReadValues(DataFileName), merged);
    EXPECT_EQ(Data.Size(), 4000);
}

TEST_F(SortEngineTest, SingleValueMakesNoPass) {
    WriteBytes(TempFileName(1), "stale");
    Load({-7});
    EXPECT_EQ(SortKelvaro(Data, 2), 0);
    EXPECT_EQ(ReadValues(DataFileName), Values{-7});
    EXPECT_EQ(test::ReadBytes(TempFileName(1)).size(), 0u);
    EXPECT_EQ(test::ReadBytes(TempFileName(2)).size(), 0u);
}

TEST_F(SortEngineTest, EmptyFileRaisesDivisionByZeroAndReleasesTheTempFiles) {
    const int descriptors = test::OpenDescriptorCount();
    for (int attempt = 0; attempt < 2; ++attempt) {  // the second sort can create them again
        try {
            SortKelvaro(Data, 2);
            FAIL() << "sorted an empty file";
        } catch (const EZeroDivide& error) {
            EXPECT_STREQ(error.what(), "Floating point division by zero");
        }
        EXPECT_EQ(test::OpenDescriptorCount(), descriptors);
    }
    EXPECT_TRUE(std::ifstream(TempFileName(1)).good());
    EXPECT_TRUE(std::ifstream(TempFileName(2)).good());
}

TEST_F(SortEngineTest, TempFileHeldElsewhereFailsWithoutTouchingTheData) {
    Load({3, 1, 2});
    {
        TFileStream holder(TempFileName(2));  // held as another copy of the program would
        ASSERT_EQ(holder.Write(9), 4);
        const int descriptors = test::OpenDescriptorCount();
        try {
            SortKelvaro(Data, 2);
            FAIL() << "sorted with a temp file held by another stream";
        } catch (const EFileError& error) {
            EXPECT_EQ(error.Operation(), TFileOp::Create);
            EXPECT_EQ(error.Path(), FullPath(TempFileName(2)));
            EXPECT_EQ(error.Error(), EWOULDBLOCK);
        }
        EXPECT_EQ(test::OpenDescriptorCount(), descriptors);
        EXPECT_EQ(ReadValues(DataFileName), (Values{3, 1, 2}));
        EXPECT_EQ(ReadValues(TempFileName(2)), Values{9});
    }
    EXPECT_EQ(SortKelvaro(Data, 2), 2);
    EXPECT_EQ(ReadValues(DataFileName), (Values{1, 2, 3}));
}

TEST_F(SortEngineTest, OtherWayCountsAreRefused) {
    Load({2, 1});
    EXPECT_THROW(SortKelvaro(Data, 3), ESortError);
    EXPECT_EQ(ReadValues(DataFileName), (Values{2, 1}));
}

// Every value is one 4-byte call: per pass N reads and N writes to deal the values
// out, N + 2 reads and N writes to merge them back.
// A sort of a few values before one the system's counters count: a sanitizer checks the
// dynamic type of the engine's tape set the first time a call goes through it, writing
// to a pipe of its own, which is no call of the sort's.
void SortAFewValuesFirst(TFileStream& data) {
    FillWorstData(data, 3);
    SortKelvaro(data, 2);
}

TEST_F(SortEngineTest, OneSystemCallPerValue) {
    SortAFewValuesFirst(Data);
    FillWorstData(Data, 100);
    const test::TIoCounters before = test::ReadIoCounters();
    const std::int32_t passes = SortKelvaro(Data, 2);
    const test::TIoCounters after = test::ReadIoCounters();
    EXPECT_EQ(passes, 7);
    EXPECT_EQ(after.Reads - before.Reads - 1, passes * (2LL * 100 + 2));  // less the first reading's own read
    EXPECT_EQ(after.Writes - before.Writes, passes * 2LL * 100);
}

// The streams count the calls they make, exactly what the system saw, and a test's
// fill and sort together make the calls and move the bytes of the cost model. The
// observer's progress follows the counts, every so many values within a pass too, and
// it hears the temp files' share at the end.
TEST_F(SortEngineTest, StreamsCountTheirCallsAndProgressFollowsThem) {
    SortAFewValuesFirst(Data);
    const std::int32_t n = 10000;
    struct TRecorder : TSortObserver {
        TRecorder() : TSortObserver(1000) {}
        void Progress(std::uint64_t calls) override { seen.push_back(calls); }
        void TempFilesDone(std::uint64_t calls, std::uint64_t bytes) override {
            ++tempReports;
            tempCalls = calls;
            tempBytes = bytes;
        }
        std::vector<std::uint64_t> seen;
        int tempReports = 0;
        std::uint64_t tempCalls = 0;
        std::uint64_t tempBytes = 0;
    } observer;

    const std::uint64_t calls0 = Data.Calls();
    const std::uint64_t bytes0 = Data.Bytes();
    FillWorstData(Data, n, &observer);
    const std::uint64_t fillCalls = Data.Calls() - calls0;
    EXPECT_EQ(fillCalls, std::uint64_t(n));  // one write a value
    EXPECT_EQ(Data.Bytes() - bytes0, 4u * n);
    EXPECT_EQ(observer.seen.size(), 11u);  // every 1000 values, and once at the end
    EXPECT_EQ(observer.seen.back(), fillCalls);
    EXPECT_EQ(observer.tempReports, 0);  // a fill has no temp files

    observer.seen.clear();
    const std::uint64_t calls1 = Data.Calls();
    const test::TIoCounters before = test::ReadIoCounters();
    const std::int32_t passes = SortKelvaro(Data, 2, &observer);
    const test::TIoCounters after = test::ReadIoCounters();
    ASSERT_EQ(passes, 14);
    EXPECT_EQ(observer.tempReports, 1);
    const std::uint64_t sortCalls = Data.Calls() - calls1 + observer.tempCalls;
    // as the system counts them, less the first reading's own read
    EXPECT_EQ(std::uint64_t(after.Reads - before.Reads - 1 + after.Writes - before.Writes), sortCalls);
    EXPECT_EQ(fillCalls + sortCalls, TestCalls(n));
    EXPECT_EQ(Data.Bytes() - bytes0 + observer.tempBytes, TestBytes(n));
    EXPECT_TRUE(std::is_sorted(observer.seen.begin(), observer.seen.end()));
    EXPECT_EQ(observer.seen.back(), sortCalls);
    EXPECT_GE(observer.seen.size(), std::size_t(passes) * (2 * n / 1000));  // within each pass, not only after it
}

TEST_F(SortEngineTest, GeneratorsFillTheStatedValues) {
    FillWorstData(Data, 5);
    EXPECT_EQ(test::ReadBytes(DataFileName),
              (std::vector<unsigned char>{5, 0, 0, 0, 4, 0, 0, 0, 3, 0, 0, 0, 2, 0, 0, 0, 1, 0, 0, 0}));

    for (std::int32_t n : {1, 1000}) {
        FillRandomData(Data, n);
        const Values values = ReadValues(DataFileName);
        ASSERT_EQ(values.size(), std::size_t(n));
        for (std::int32_t v : values) {
            ASSERT_GE(v, 0);
            ASSERT_LT(v, 10 * n);
        }
    }
    FillWorstData(Data, 1000);
    FillRandomData(Data, 100);  // a smaller fill cuts off what the larger one left
    EXPECT_EQ(Data.Size(), 400);
    FillRandomData(Data, 1000);
    FillWorstData(Data, 100);
    EXPECT_EQ(Data.Size(), 400);
    EXPECT_EQ(ReadValues(DataFileName).front(), 100);

    for (std::int32_t n : {0, -5}) {
        FillWorstData(Data, 1000);
        FillRandomData(Data, n);
        EXPECT_EQ(Data.Size(), 0) << n;
        FillWorstData(Data, 1000);
        FillWorstData(Data, n);
        EXPECT_EQ(Data.Size(), 0) << n;
    }
}

TEST_F(SortEngineTest, RandomRangeIsTenNModulo2To32) {
    const std::pair<std::int32_t, std::uint32_t> cases[] = {
        {-5, 0u}, {0, 0u}, {1, 10u}, {1000, 10000u}, {429496729, 4294967290u}, {429496730, 4u}, {INT32_MAX, 4294967286u}};
    for (const auto& [n, range] : cases) {
        EXPECT_EQ(RandomDataRange(n), range) << n;
    }
}

// The append-only flag makes the kernel refuse to cut the file while writes at
// offset 0 still succeed: a fill must not go on as if the file had been emptied.
TEST_F(SortEngineTest, FillWhoseTruncationFailsIsAnError) {
    FillWorstData(Data, 1000);
    // The inode's flags through a descriptor of the test's own on the same file.
    const TOpenFile inode(DataFileName, O_RDONLY);
    ASSERT_GE(inode.Fd(), 0) << std::strerror(errno);
    int flags = 0;
    if (ioctl(inode.Fd(), FS_IOC_GETFLAGS, &flags) != 0) GTEST_SKIP() << "no inode flags here: " << std::strerror(errno);
    const int plain = flags;
    flags |= FS_APPEND_FL;
    if (ioctl(inode.Fd(), FS_IOC_SETFLAGS, &flags) != 0) {
        GTEST_SKIP() << "can't set the append-only flag here: " << std::strerror(errno);
    }
    for (const auto& fill : {std::function<void()>([&] { FillWorstData(Data, 100); }),
                             std::function<void()>([&] { FillRandomData(Data, 100); })}) {
        try {
            fill();
            ADD_FAILURE() << "a fill that couldn't cut the file reported success";
        } catch (const EFileError& error) {
            EXPECT_EQ(error.Operation(), TFileOp::Truncate);
            EXPECT_EQ(error.Error(), EPERM);
            EXPECT_EQ(error.Path(), FullPath(DataFileName));
        }
    }
    ioctl(inode.Fd(), FS_IOC_SETFLAGS, &plain);
    EXPECT_EQ(Data.Size(), 4000);  // nothing was written over the old values
    EXPECT_EQ(ReadValues(DataFileName).front(), 1000);
}

TEST_F(SortEngineTest, RandomFillsAreReseededEachTime) {
    FillRandomData(Data, 1000);
    const Values first = ReadValues(DataFileName);
    FillRandomData(Data, 1000);
    EXPECT_NE(ReadValues(DataFileName), first);
}

// A real short write under a file size limit, with SIGXFSZ ignored, so that a write
// past the limit transfers what fits and then fails with EFBIG.
struct LimitCase {
    const char* phase;
    bool limitBeforeFill;  // else the limit comes between the fill and the sort
    rlim_t limit;          // bytes; N = 100 values make a 400-byte data file
    const char* file;      // the file the error must name
};

void PrintTo(const LimitCase& c, std::ostream* os) { *os << c.phase << ", " << c.limit << " bytes"; }

class ShortWriteTest : public ::testing::TestWithParam<LimitCase> {
protected:
    TTempDir Dir;
};

TEST_P(ShortWriteTest, EndsInAClearErrorAndTheNextSortWorks) {
    const LimitCase& c = GetParam();
    TFileStream data(DataFileName);
    const int descriptors = test::OpenDescriptorCount();
    try {
        std::optional<test::TFileSizeLimit> limit;
        if (c.limitBeforeFill) limit.emplace(c.limit);
        FillWorstData(data, 100);
        if (!c.limitBeforeFill) limit.emplace(c.limit);
        SortKelvaro(data, 2);
        FAIL() << "no error under a limit of " << c.limit << " bytes";
    } catch (const EFileError& error) {  // the limit is lifted again by now
        EXPECT_EQ(error.Operation(), TFileOp::Write);
        EXPECT_EQ(error.Error(), EFBIG);
        EXPECT_EQ(error.what(), "Ошибка записи в файл \"" + Dir.Path() + "/" + c.file + "\": " + std::strerror(EFBIG));
    }
    EXPECT_EQ(test::OpenDescriptorCount(), descriptors);
    FillRandomData(data, 100);
    EXPECT_EQ(SortKelvaro(data, 2), 7);
    const Values values = ReadValues(DataFileName);
    EXPECT_EQ(values.size(), 100u);
    EXPECT_TRUE(std::is_sorted(values.begin(), values.end()));
}

INSTANTIATE_TEST_SUITE_P(
    Limits, ShortWriteTest,
    ::testing::Values(LimitCase{"fill", true, 0, "TestFile.txt"}, LimitCase{"fill", true, 1, "TestFile.txt"},
                      LimitCase{"fill", true, 398, "TestFile.txt"},
                      LimitCase{"distribution", false, 0, "TempFile1.txt"},
                      LimitCase{"distribution", false, 3, "TempFile1.txt"},
                      LimitCase{"distribution", false, 198, "TempFile1.txt"},
                      LimitCase{"merge", false, 200, "TestFile.txt"}, LimitCase{"merge", false, 201, "TestFile.txt"},
                      LimitCase{"merge", false, 399, "TestFile.txt"}),
    [](const ::testing::TestParamInfo<LimitCase>& info) {
        return std::string(info.param.phase) + "_at_" + std::to_string(info.param.limit) + "_bytes";
    });

}  // namespace
}  // namespace kelvaro::test
