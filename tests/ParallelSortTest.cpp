// The sort on threads: the exact splitters against a brute-force rank check, every
// scheme and formation sorted with 1, 2, 3 and 8 threads, a stop in each phase and a
// write that fails with 8 threads.
#include "BlockFile.h"
#include "Errors.h"
#include "ParallelSort.h"
#include "SortEngine.h"
#include "SortFixture.h"
#include "Splitters.h"
#include "TestRun.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <random>
#include <string>
#include <vector>

namespace kelvaro::test {
namespace {

// The threads this process runs, as /proc/self/task lists them.
int ThreadCount() {
    int count = 0;
    if (DIR* tasks = ::opendir("/proc/self/task")) {
        while (const dirent* entry = ::readdir(tasks)) {
            count += entry->d_name[0] != '.' ? 1 : 0;
        }
        ::closedir(tasks);
    }
    return count;
}

// threads, or the most the machine allows (the test still runs on threads).
int Threads(int threads) { return std::min(threads, MaxThreads()); }

// Checks SplitAtRank on runs for every rank: the positions sum to the rank, the values
// left of them are exactly the rank least of all runs, each run's part is <= every
// value right of the splitters, and of equal values the lower runs' go left first.
void CheckEveryRank(const std::vector<Values>& runs, const std::string& name) {
    const int k = int(runs.size());
    std::vector<std::uint64_t> lengths;
    Values all;
    for (const Values& run : runs) {
        lengths.push_back(run.size());
        all.insert(all.end(), run.begin(), run.end());
    }
    std::sort(all.begin(), all.end());
    std::vector<std::uint64_t> positions(runs.size());
    for (std::uint64_t rank = 0; rank <= all.size(); ++rank) {
        SplitAtRank(k, lengths.data(), rank, [&](int i, std::uint64_t j) { return runs[std::size_t(i)][j]; },
                    positions.data());
        Values left;
        std::uint64_t sum = 0;
        for (int i = 0; i < k; ++i) {
            ASSERT_LE(positions[std::size_t(i)], lengths[std::size_t(i)]) << name << ", rank " << rank;
            sum += positions[std::size_t(i)];
            left.insert(left.end(), runs[std::size_t(i)].begin(),
                        runs[std::size_t(i)].begin() + std::ptrdiff_t(positions[std::size_t(i)]));
        }
        ASSERT_EQ(sum, rank) << name;
        std::sort(left.begin(), left.end());
        ASSERT_EQ(left, Values(all.begin(), all.begin() + std::ptrdiff_t(rank))) << name << ", rank " << rank;
        for (int i = 0; i < k; ++i) {
            const Values& run = runs[std::size_t(i)];
            const std::uint64_t p = positions[std::size_t(i)];
            if (p == 0) {
                continue;
            }
            const std::int32_t last = run[p - 1];
            for (int j = 0; j < i; ++j) {
                // A lower run keeps no value equal to the one run i gave up to the left.
                const std::uint64_t q = positions[std::size_t(j)];
                if (q < runs[std::size_t(j)].size()) {
                    ASSERT_GT(runs[std::size_t(j)][q], last) << name << ", rank " << rank << ", runs " << j << " " << i;
                }
            }
        }
    }
}

TEST(SplitAtRankTest, EveryRankSplitsExactly) {
    std::mt19937 random(7);
    const auto sortedRun = [&](std::size_t n, std::int32_t low, std::int32_t high) {
        std::uniform_int_distribution<std::int32_t> pick(low, high);
        Values run(n);
        for (auto& v : run) {
            v = pick(random);
        }
        std::sort(run.begin(), run.end());
        return run;
    };
    struct Case {
        const char* name;
        std::vector<Values> runs;
    };
    std::vector<Values> sparse(16);  // k = 16 with n < k: most runs empty
    sparse[3] = {5};
    sparse[7] = {-1, 5};
    sparse[15] = {5, 9};
    std::vector<Values> few;
    for (int i = 0; i < 16; ++i) {
        few.push_back(sortedRun(std::size_t(i * 7 % 23), 0, 3));
    }
    const Case cases[] = {
        {"all runs equal", {Values(6, 5), Values(6, 5), Values(6, 5), Values(6, 5)}},
        {"one run empty", {{1, 2, 2, 3}, {}, {2, 2, 2}}},
        {"k = 16, n < k", sparse},
        {"few distinct values", few},
        {"extremes", {{INT32_MIN, INT32_MIN, 0}, {INT32_MAX}, {INT32_MIN, INT32_MAX, INT32_MAX}}},
        {"random", {sortedRun(50, -100, 100), sortedRun(31, -100, 100), sortedRun(1, 0, 0)}},
        {"one run", {{1, 1, 2, 3, 3}}},
    };
    for (const Case& c : cases) {
        CheckEveryRank(c.runs, c.name);
    }
}

// A chunk sorted on threads, by slices merged: the same values as std::sort gives, in
// scratch or in place as it says, and scratch left alone until its call before.
TEST(ParallelSortChunkTest, EveryShapeSortsOnThreads) {
    std::mt19937 random(11);
    const auto make = [&](const std::string& shape, std::size_t n) {
        Values values(n);
        for (std::size_t i = 0; i < n; ++i) {
            if (shape == "random") {
                values[i] = std::int32_t(random());
            } else if (shape == "ascending") {
                values[i] = std::int32_t(i);
            } else if (shape == "descending") {
                values[i] = std::int32_t(n - i);
            } else if (shape == "few") {
                values[i] = std::int32_t(random() % 3);
            } else if (shape == "one value mostly") {
                values[i] = random() % 8 == 0 ? std::int32_t(random()) : 42;
            } else {
                values[i] = random() % 2 ? INT32_MIN : INT32_MAX;  // the extremes
            }
        }
        return values;
    };
    for (const int threads : {2, 3, 8}) {
        TParallel parallel(threads, nullptr, 1);
        for (const char* shape : {"random", "ascending", "descending", "few", "one value mostly", "extremes"}) {
            for (const std::size_t n : {std::size_t(9000), std::size_t(100003), std::size_t(1) << 20}) {
                Values values = make(shape, n);
                Values expected = values;
                std::sort(expected.begin(), expected.end());
                Values scratch(n, -7);
                int calledBefore = 0;
                const bool inScratch = ParallelSortChunk(parallel, values.data(), scratch.data(), n, [&] {
                    ++calledBefore;
                    EXPECT_TRUE(std::all_of(scratch.begin(), scratch.end(), [](std::int32_t v) { return v == -7; }));
                });
                const std::string what = std::string(shape) + ", n " + std::to_string(n) + ", " +
                                         std::to_string(threads) + " threads";
                EXPECT_EQ(inScratch ? scratch : values, expected) << what;
                EXPECT_EQ(calledBefore, inScratch ? 1 : 0) << what;
            }
        }
    }
}

// Sorts of every scheme and formation with threads 1, 2, 3, 8 (or the machine's most):
// the output sorted and a permutation of the input, the runs, passes and moves as one
// thread's; where no merge is large enough to be split, the comparisons too.
class ParallelSortTest : public DataFileTest {
protected:
    // The data file holds values, written a block of 4096 values a call.
    void LoadBlocks(const Values& values) {
        Data.Truncate();
        Data.SeekStart();
        TBlockWriter writer(Data, 4096);
        writer.PutValues(values.data(), values.size());
        writer.Flush();
    }
};

TEST_F(ParallelSortTest, EverySchemeAndFormationSortsOnThreads) {
    const TMergeScheme schemes[] = {TMergeScheme::TwoPhase, TMergeScheme::Balanced, TMergeScheme::Polyphase,
                                    TMergeScheme::Cascade};
    const TInitialRuns formations[] = {TInitialRuns::Straight, TInitialRuns::Natural, TInitialRuns::InMemory,
                                       TInitialRuns::Replacement};
    std::mt19937 random(11);
    for (const std::int32_t n : {1, 2, 3, 1000}) {
        for (const bool permutation : {false, true}) {
            Values input(static_cast<std::size_t>(n));
            for (std::int32_t k = 0; k < n; ++k) {
                input[std::size_t(k)] = k;
            }
            if (permutation) {
                std::shuffle(input.begin(), input.end(), random);
            }
            for (const TMergeScheme scheme : schemes) {
                for (const TInitialRuns runs : formations) {
                    std::optional<TSortResult> one;
                    for (const int threads : {1, 2, 3, 8}) {
                        TSortMethod method = Method(scheme, 3, runs, 64, 16);
                        method.Threads = Threads(threads);
                        Load(input);
                        const TSortResult result = SortWithMethod(Data, method);
                        Values sorted = input;
                        std::sort(sorted.begin(), sorted.end());
                        const std::string name = "n " + std::to_string(n) + (permutation ? " shuffled" : " sorted") +
                                                 ", scheme " + std::to_string(int(scheme)) + ", runs " +
                                                 std::to_string(int(runs)) + ", threads " + std::to_string(threads);
                        ASSERT_EQ(ReadValues(DataFileName), sorted) << name;
                        if (!one) {
                            one = result;
                            continue;
                        }
                        EXPECT_EQ(result.Passes, one->Passes) << name;
                        EXPECT_EQ(result.InitialRuns, one->InitialRuns) << name;
                        EXPECT_EQ(result.Written, one->Written) << name;
                        EXPECT_EQ(result.Comparisons, one->Comparisons) << name;
                    }
                }
            }
        }
    }
}

// The calls last reported as the sort's progress.
struct TLastProgress : TSortObserver {
    TLastProgress() : TSortObserver(4096) {}
    void Progress(std::uint64_t callsSoFar) override { Last = callsSoFar; }
    std::uint64_t Last = 0;
};

// Large enough that the merges split over the threads and the chunks sort on them: a
// few methods of 10^5 ... 10^6 values, each against the same method on one thread, its
// progress too.
TEST_F(ParallelSortTest, LargeSortsSplitTheirMergesOverTheThreads) {
    struct Case {
        TMergeScheme scheme;
        int ways;
        TInitialRuns runs;
        std::int32_t memory, block, n;
    };
    const Case cases[] = {
        {TMergeScheme::TwoPhase, 16, TInitialRuns::InMemory, 1 << 16, 4096, 1'000'000},
        {TMergeScheme::TwoPhase, 3, TInitialRuns::InMemory, 1 << 15, 1, 100'000},
        {TMergeScheme::Polyphase, 4, TInitialRuns::Replacement, 1 << 15, 1024, 200'000},
        {TMergeScheme::Cascade, 5, TInitialRuns::Natural, 1024, 512, 150'000},
        {TMergeScheme::Balanced, 3, TInitialRuns::Straight, 1024, 4096, 100'000},
    };
    std::mt19937 random(5);
    for (const Case& c : cases) {
        Values input(static_cast<std::size_t>(c.n));
        std::uniform_int_distribution<std::int32_t> pick(-1000, 1000);  // many equal values
        for (auto& v : input) {
            v = pick(random);
        }
        Values sorted = input;
        std::sort(sorted.begin(), sorted.end());
        std::optional<TSortResult> one;
        std::uint64_t oneProgress = 0;
        for (const int threads : {1, 8}) {
            TSortMethod method = Method(c.scheme, c.ways, c.runs, c.memory, c.block);
            method.Threads = Threads(threads);
            LoadBlocks(input);
            TLastProgress progress;
            const TSortResult result = SortWithMethod(Data, method, &progress);
            const std::string name = "scheme " + std::to_string(int(c.scheme)) + ", threads " + std::to_string(threads);
            ASSERT_EQ(ReadValues(DataFileName), sorted) << name;
            if (!one) {
                one = result;
                oneProgress = progress.Last;
                continue;
            }
            EXPECT_EQ(result.Passes, one->Passes) << name;
            EXPECT_EQ(result.InitialRuns, one->InitialRuns) << name;
            EXPECT_EQ(result.Written, one->Written) << name;
            EXPECT_EQ(result.Transfers.Bytes >= one->Transfers.Bytes, true) << name;
            // The progress keeps the one thread's pace whatever calls the threads make.
            EXPECT_GE(progress.Last, oneProgress * 3 / 4) << name;
            EXPECT_LE(progress.Last, oneProgress * 5 / 4) << name;
        }
    }
}

// A stop heard in the formation, in the first merge and in a later pass, with 8
// threads: the sort ends with it, every file closed and every thread joined.
class TStopIn : public TSortObserver {
public:
    enum TPhase { Formation, Merge, SecondPass };
    explicit TStopIn(TPhase phase) : TSortObserver(4096), Phase_(phase) {}
    void RunsFormed(const TRunLengths&) override { Formed_ = true; }
    void PassDone(std::int32_t pass) override { Passes_ = pass; }
    void Progress(std::uint64_t) override {
        // The second report in the phase: the first may come as the phase begins, the
        // second while its threads work.
        if (((Phase_ == Formation && !Formed_) || (Phase_ == Merge && Formed_) ||
             (Phase_ == SecondPass && Passes_ >= 1)) &&
            ++Reports_ == 2) {
            Stopped = true;
            throw ERunStopped();
        }
    }
    bool Stopped = false;

private:
    TPhase Phase_;
    bool Formed_ = false;
    std::int32_t Passes_ = 0;
    int Reports_ = 0;
};

TEST_F(ParallelSortTest, AStopInEachPhaseEndsTheSortWithEveryThreadJoined) {
    if (MaxThreads() < 2) {
        GTEST_SKIP() << "one core: no thread to stop";
    }
    const TStopIn::TPhase phases[] = {TStopIn::Formation, TStopIn::Merge, TStopIn::SecondPass};
    for (const TStopIn::TPhase phase : phases) {
        FillData(Data, 300'000, TDataShape::Random, 4096, nullptr, 3u);
        const int descriptors = OpenDescriptorCount();
        const int threads = ThreadCount();
        // Chunks of 2^14 values: 19 runs, three passes of 4 ways.
        TSortMethod method = Method(4, TInitialRuns::InMemory, 1 << 14, 4096);
        method.Threads = Threads(8);
        TStopIn stop(phase);
        EXPECT_THROW(SortWithMethod(Data, method, &stop), ERunStopped) << "phase " << phase;
        EXPECT_TRUE(stop.Stopped);
        EXPECT_EQ(OpenDescriptorCount(), descriptors) << "phase " << phase;
        EXPECT_EQ(ThreadCount(), threads) << "phase " << phase;
    }
}

// A temp file or the data file that can take no more (a file size limit, SIGXFSZ
// ignored) while 8 threads write it: the error is the one-thread sort's, naming that
// file, and the next sort works.
TEST_F(ParallelSortTest, AWriteThatFailsOnAThreadEndsTheSortWithItsError) {
    if (MaxThreads() < 2) {
        GTEST_SKIP() << "one core: no thread to fail";
    }
    struct Case {
        const char* phase;
        rlim_t limit;
        const char* file;
    };
    // 300,000 values, 1.2 MB; chunks of 2^16 values (256 KiB), 5 runs: the first temp
    // file takes two, 400 KiB, the first pass merges four back onto the data file.
    const Case cases[] = {{"formation", 150'000, "TempFile1.txt"}, {"merge", 600'000, "TestFile.txt"}};
    for (const Case& c : cases) {
        FillData(Data, 300'000, TDataShape::Random, 4096, nullptr, 9u);
        const int descriptors = OpenDescriptorCount();
        const int threads = ThreadCount();
        TSortMethod method = Method(4, TInitialRuns::InMemory, 1 << 16, 4096);
        method.Threads = Threads(8);
        try {
            const TFileSizeLimit limit(c.limit);
            SortWithMethod(Data, method);
            ADD_FAILURE() << "no error in the " << c.phase;
        } catch (const EFileError& error) {
            EXPECT_EQ(error.Operation(), TFileOp::Write) << c.phase;
            EXPECT_EQ(error.Error(), EFBIG) << c.phase;
            EXPECT_EQ(error.what(),
                      "Ошибка записи в файл \"" + Dir.Path() + "/" + c.file + "\": " + std::strerror(EFBIG))
                << c.phase;
        }
        EXPECT_EQ(OpenDescriptorCount(), descriptors) << c.phase;
        EXPECT_EQ(ThreadCount(), threads) << c.phase;
        FillData(Data, 300'000, TDataShape::Random, 4096, nullptr, 9u);
        SortWithMethod(Data, method);
        const Values values = ReadValues(DataFileName);
        EXPECT_EQ(values.size(), 300'000u);
        EXPECT_TRUE(std::is_sorted(values.begin(), values.end()));
    }
}

}  // namespace
}  // namespace kelvaro::test
