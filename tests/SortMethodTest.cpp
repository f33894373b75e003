// The sort methods: k-way merging, the four formations of initial runs, blocks of
// values per call, and the data shapes; their cost models against the calls the file
// layer counts.
#include "CostOracles.h"
#include "Errors.h"
#include "MethodModels.h"
#include "MethodTable.h"
#include "SortEngine.h"
#include "RunCost.h"
#include "TestRun.h"
#include "SortFixture.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <fstream>
#include <iterator>
#include <unistd.h>
#include <optional>
#include <ostream>
#include <random>
#include <string>
#include <vector>

namespace kelvaro {

void PrintTo(const TSortMethod& m, std::ostream* os) {
    static const char* const runs[] = {"straight", "natural", "in memory", "replacement"};
    *os << m.Ways << " ways, " << runs[int(m.Runs)] << " (M = " << m.Memory << "), block " << m.Block;
}

namespace test {
namespace {


constexpr TDataShape AllShapes[] = {TDataShape::Random, TDataShape::Descending, TDataShape::Ascending,
                                    TDataShape::NearlySorted, TDataShape::FewDistinct};

// A method of each kind, small memories and odd blocks among them.
const std::vector<TSortMethod>& SomeMethods() {
    static const std::vector<TSortMethod> methods = {
        Method(2),
        Method(3),
        Method(16),
        Method(2, TInitialRuns::Natural),
        Method(5, TInitialRuns::Natural, 1024, 7),
        Method(2, TInitialRuns::InMemory, 10),
        Method(4, TInitialRuns::InMemory, 33, 8),
        Method(2, TInitialRuns::Replacement, 2),
        Method(3, TInitialRuns::Replacement, 50, 64),
        Method(16, TInitialRuns::InMemory, 1 << 20, 65536),
    };
    return methods;
}

// ceil(log_k x) for x >= 1, counted in whole numbers.
std::int32_t CeilLog(std::uint64_t x, int k) {
    std::int32_t p = 0;
    for (long double reach = 1; reach < static_cast<long double>(x); reach *= k) ++p;
    return p;
}

// What a sort tells its observer: the runs formed, the files after each pass, the
// temp files' cost.
struct TWatcher : TSortObserver {
    explicit TWatcher(int ways = 0) : Ways(ways) {}
    void RunsFormed(const TRunLengths& runs) override { Runs = runs; }
    void PassDone(std::int32_t) override {
        if (Ways == 0) return;  // not watching the files, so as to make no call of its own
        std::vector<Values> files{ReadValues(DataFileName)};
        for (int i = 1; i <= Ways; ++i) files.push_back(ReadValues(TempFileName(i)));
        Passes.push_back(files);
    }
    void TempFilesDone(std::uint64_t calls, std::uint64_t bytes) override {
        TempCalls = calls;
        TempBytes = bytes;
    }
    int Ways;
    std::optional<TRunLengths> Runs;
    std::vector<std::vector<Values>> Passes;  // data, then temp file 1 ... k
    std::uint64_t TempCalls = 0;
    std::uint64_t TempBytes = 0;
};

class SortMethodTest : public DataFileTest {};

TEST(SortMethodValue, MergePassesAreTheCeilingOfLogK) {
    for (int k : {2, 3, 4, 16}) {
        for (std::uint64_t runs : {0ull, 1ull, 2ull, 3ull, 4ull, 15ull, 16ull, 17ull, 100ull, 1000ull, 1000000ull,
                                   2147483647ull, 1ull << 63}) {
            EXPECT_EQ(MergePasses(runs, k), std::max(0, CeilLog(runs, k))) << runs << " runs, " << k << " ways";
        }
    }
    EXPECT_EQ(MergePasses(3486784401ull, 3), 20);  // 3^20 exactly: no floating-point excess
    EXPECT_EQ(MergePasses(3486784402ull, 3), 21);
}

TEST(SortMethodValue, DefaultAndRefusals) {
    EXPECT_TRUE(TSortMethod{}.IsDefault());
    EXPECT_TRUE(Method(2, TInitialRuns::Straight, 5).IsDefault());  // M unused
    EXPECT_FALSE(Method(3).IsDefault());
    EXPECT_FALSE(Method(2, TInitialRuns::Natural).IsDefault());
    EXPECT_FALSE(Method(2, TInitialRuns::Straight, 1024, 2).IsDefault());
    struct Bad {
        TSortMethod method;
        const char* text;
    };
    const Bad bad[] = {
        {Method(1), "Число путей слияния должно быть от 2 до 16, задано 1"},
        {Method(17), "Число путей слияния должно быть от 2 до 16, задано 17"},
        {Method(2, TInitialRuns::InMemory, 1), "Память, значений, должно быть от 2 до 16777216, задано 1"},
        {Method(2, TInitialRuns::Replacement, (1 << 24) + 1),
         "Память, значений, должно быть от 2 до 16777216, задано 16777217"},
        {Method(2, TInitialRuns::Straight, 1024, 0), "Блок, значений, должно быть от 1 до 65536, задано 0"},
        {Method(2, TInitialRuns::Straight, 1024, 65537), "Блок, значений, должно быть от 1 до 65536, задано 65537"},
    };
    for (const Bad& b : bad) {
        try {
            CheckSortMethod(b.method);
            ADD_FAILURE() << "accepted " << testing::PrintToString(b.method);
        } catch (const ESortError& error) {
            EXPECT_STREQ(error.what(), b.text);
        }
    }
    EXPECT_NO_THROW(CheckSortMethod(Method(2, TInitialRuns::Natural, 0)));  // M unused by natural runs
}

TEST_F(SortMethodTest, BadMethodTouchesNoFile) {
    Load({2, 1});
    EXPECT_THROW(SortWithMethod(Data, Method(17)), ESortError);
    EXPECT_FALSE(std::ifstream(TempFileName(1)).good());
    EXPECT_EQ(ReadValues(DataFileName), (Values{2, 1}));
}

TEST_F(SortMethodTest, KWayPassesAreTheCeilingOfLogKN) {
    for (int k : {3, 4, 16}) {
        for (std::int32_t n : {1, 2, k, k + 1, 100, 1000}) {
            FillWorstData(Data, n);
            const TSortResult result = SortWithMethod(Data, Method(k));
            EXPECT_EQ(result.Passes, CeilLog(std::uint64_t(n), k)) << k << " ways, N = " << n;
            EXPECT_EQ(result.InitialRuns, std::uint64_t(n));
            Values expected(static_cast<std::size_t>(n));
            for (std::int32_t i = 0; i < n; ++i) expected[std::size_t(i)] = i + 1;
            EXPECT_EQ(ReadValues(DataFileName), expected) << k << " ways, N = " << n;
            EXPECT_TRUE(std::ifstream(TempFileName(k)).good());
            EXPECT_FALSE(std::ifstream(TempFileName(k + 1)).good());
        }
    }
}

// The files after each pass, worked out by hand.
TEST_F(SortMethodTest, EachPassDealsRunsInTurnAndMergesKAtATime) {
    struct Case {
        TSortMethod method;
        Values input;
        std::uint64_t runs;
        std::vector<std::vector<Values>> passes;  // data, temp file 1 ... k
    };
    const Case cases[] = {
        {Method(3), {7, 6, 5, 4, 3, 2, 1}, 7,
         {{{5, 6, 7, 2, 3, 4, 1}, {7, 4, 1}, {6, 3}, {5, 2}},
          {{1, 2, 3, 4, 5, 6, 7}, {5, 6, 7}, {2, 3, 4}, {1}}}},
        {Method(4), {3, 1, 4, 1, 5, 9}, 6,
         {{{1, 1, 3, 4, 5, 9}, {3, 5}, {1, 9}, {4}, {1}}, {{1, 1, 3, 4, 5, 9}, {1, 1, 3, 4}, {5, 9}, {}, {}}}},
        {Method(2, TInitialRuns::InMemory, 3), {5, 1, 4, 2, 3}, 2, {{{1, 2, 3, 4, 5}, {1, 4, 5}, {2, 3}}}},
        {Method(2, TInitialRuns::Replacement, 2), {5, 1, 4, 2, 3, 0}, 3,
         {{{1, 2, 3, 4, 5, 0}, {1, 4, 5, 0}, {2, 3}}, {{0, 1, 2, 3, 4, 5}, {1, 2, 3, 4, 5}, {0}}}},
        {Method(2, TInitialRuns::Natural, 1024, 2), {3, 4, 1, 2, 5, 0}, 3,
         {{{1, 2, 3, 4, 5, 0}, {3, 4, 0}, {1, 2, 5}}, {{0, 1, 2, 3, 4, 5}, {1, 2, 3, 4, 5}, {0}}}},
    };
    for (const Case& c : cases) {
        Load(c.input);
        TWatcher watcher(c.method.Ways);
        const TSortResult result = SortWithMethod(Data, c.method, &watcher);
        EXPECT_EQ(result.InitialRuns, c.runs) << testing::PrintToString(c.method);
        EXPECT_EQ(result.Passes, std::int32_t(c.passes.size()));
        EXPECT_EQ(watcher.Passes, c.passes) << testing::PrintToString(c.method);
    }
}

TEST_F(SortMethodTest, EveryMethodSortsEveryShape) {
    for (const TSortMethod& method : SomeMethods()) {
        for (const TDataShape shape : AllShapes) {
            for (std::int32_t n : {1, 2, 3, 1000}) {
                FillData(Data, n, shape, method.Block);
                Values expected = ReadValues(DataFileName);
                ASSERT_EQ(expected.size(), std::size_t(n));
                std::sort(expected.begin(), expected.end());
                const TSortResult result = SortWithMethod(Data, method);
                const std::string what = testing::PrintToString(method) + ", shape " +
                                         std::to_string(int(shape)) + ", N = " + std::to_string(n);
                EXPECT_EQ(ReadValues(DataFileName), expected) << what;
                if (RunsMayJoin(method, shape)) {
                    EXPECT_LE(result.Passes, CeilLog(result.InitialRuns, method.Ways)) << what;
                } else {
                    EXPECT_EQ(result.Passes, CeilLog(result.InitialRuns, method.Ways)) << what;
                }
                // The temp files hold the last distribution: every value once, when a pass was
                // made or the runs were formed onto them.
                std::size_t held = 0;
                for (int i = 1; i <= method.Ways; ++i) held += ReadValues(TempFileName(i)).size();
                const bool dealt = result.Passes > 0 || RunsFormedOntoFiles(std::uint64_t(n), method);
                EXPECT_EQ(held, dealt ? std::size_t(n) : 0u) << what;
            }
        }
    }
}

// Every call a sort makes on its files, and every byte each read and write moved,
// folded into one 64-bit digest (FNV-1a).
struct TCallDigest : TFileCallObserver {
    void Mix(std::uint64_t word) {
        for (int i = 0; i < 8; ++i) {
            Digest = (Digest ^ (word >> (8 * i) & 0xff)) * 0x100000001b3ull;
        }
    }
    void FileCall(int file, TFileCall call, std::int64_t position, std::int32_t value, int bytes) override {
        Mix(std::uint64_t(file) << 8 | std::uint64_t(call));
        Mix(std::uint64_t(position));
        Mix(std::uint32_t(value));
        Mix(std::uint64_t(bytes));
    }
    void FileBlock(int file, TFileCall call, std::int64_t position, const unsigned char* bytes, int count) override {
        Mix(std::uint64_t(file) << 8 | std::uint64_t(call) | 0x10000);
        Mix(std::uint64_t(position));
        Mix(std::uint64_t(count));
        for (int i = 0; i < count; ++i) {
            Digest = (Digest ^ bytes[i]) * 0x100000001b3ull;
        }
    }
    std::uint64_t Digest = 0xcbf29ce484222325ull;
};

// The calls, and the progress reported between them every 7 values.
struct TDigestWatcher : TSortObserver {
    TDigestWatcher() : TSortObserver(7) {}
    TFileCallObserver* CallObserver() override { return &Calls; }
    void Progress(std::uint64_t callsSoFar) override { Calls.Mix(callsSoFar ^ 0x5052000000000000ull); }
    TCallDigest Calls;
};

// Data of each shape from a fixed seed, negative values and many equal ones among them.
Values FixedData(int shape, std::int32_t n) {
    std::mt19937 engine(std::uint32_t(1000 * shape + n));
    Values values(static_cast<std::size_t>(n));
    for (std::int32_t k = 0; k < n; ++k) {
        std::int32_t& v = values[std::size_t(k)];
        switch (shape) {
        case 0: v = std::int32_t(engine() % std::uint32_t(10 * n)) - 5 * n; break;  // random
        case 1: v = n - k; break;                                                       // descending
        case 2: v = k + 1; break;                                                       // ascending
        case 3: v = engine() % 50 == 0 && k > 0 ? values[std::size_t(k) - 1] - 2 : k; break;  // nearly sorted
        case 4: v = std::int32_t(engine() % 10) - 3; break;                             // few distinct
        default: v = 7; break;                                                          // all equal
        }
    }
    return values;
}

// The calls and bytes of every method's sort of every shape, and its progress between
// them, recorded from the merge that scans all k heads for each value and moves each
// value alone: a faster selection or copy must leave each of them exactly as it was,
// ties and all. (The in-memory formations' progress was recorded again once it came to
// report during a chunk's reads; their calls and bytes stayed as they were. Their
// digests were recorded again once they wrote each run straight onto the file the
// scheme deals it to, where more than M values are sorted. The natural runs' digests
// were recorded again once the runs were found again on every pass: runs that meet on
// a file join there, and the sort makes fewer passes and merges.)
TEST_F(SortMethodTest, EveryMethodMakesTheSameCallsAndBytesAsTheHeadScan) {
    struct Case {
        TSortMethod method;
        std::uint64_t digest;
    };
    std::vector<Case> cases = {
        {Method(2), 0xe4eaa2ab40b470dull},
        {Method(3), 0x7bb58220581ac7f1ull},
        {Method(16), 0xb8660336de9c2215ull},
        {Method(2, TInitialRuns::Natural), 0x88ddc540da53682cull},
        {Method(5, TInitialRuns::Natural, 1024, 7), 0x453384c6b400f7c1ull},
        {Method(16, TInitialRuns::Natural, 1024, 3), 0x5a82e0e91f9ddc09ull},
        {Method(2, TInitialRuns::InMemory, 10), 0x8c686efb8da127fdull},
        {Method(4, TInitialRuns::InMemory, 33, 8), 0x1aea7de419c76ba8ull},
        {Method(16, TInitialRuns::InMemory, 1 << 20, 65536), 0xf0a97b57976c2425ull},
        {Method(16, TInitialRuns::InMemory, 16, 16), 0xde240bcd829723edull},
        {Method(2, TInitialRuns::Replacement, 2), 0xf0593a0d61a84bf4ull},
        {Method(3, TInitialRuns::Replacement, 50, 64), 0x35868cdf25584ddfull},
        {Method(11, TInitialRuns::Replacement, 3, 5), 0x38d84c91a81c21bull},
    };
    const std::uint64_t eachK[] = {
        0x6ccdb02544c7011aull, 0xeb3324301c4dea0aull, 0x29fae8abbe2dcdbdull, 0xf01274f1c7768ac5ull,
        0xb30f1353afa78607ull, 0xa8568726a05a15d8ull, 0xd23db298fef4e04dull, 0x822c5a0d60f5527eull,
        0x54387c8fc93e6c29ull, 0xbb750b09e370c1b9ull, 0xae88d97de2a54628ull, 0x1159517ac5155494ull,
        0x9247ae6687dc36ebull, 0xd4d2a31f8ec019b1ull, 0xb6df1e6aba958d77ull};
    for (int k = MinWays; k <= MaxWays; ++k) {
        cases.push_back({Method(k, TInitialRuns::InMemory, 3, 4), eachK[k - MinWays]});
    }
    for (const Case& c : cases) {
        TDigestWatcher watcher;
        for (int shape = 0; shape < 6; ++shape) {
            for (std::int32_t n : {1, 2, 17, 1000}) {
                Load(FixedData(shape, n));
                SortWithMethod(Data, c.method, &watcher);
                Values expected = FixedData(shape, n);
                std::sort(expected.begin(), expected.end());
                ASSERT_EQ(ReadValues(DataFileName), expected);
            }
        }
        EXPECT_EQ(watcher.Calls.Digest, c.digest)
            << testing::PrintToString(c.method) << std::hex << ": 0x" << watcher.Calls.Digest;
    }
}

// The same for every scheme with every formation, one value and seven a call, 3 ways,
// M = 16: recorded from the sort whose two-phase scheme had a driver of its own, before
// every scheme ran on one driver. A recorder that hears every move (as the step window's
// does) makes the same calls. (The memory formations and the natural runs recorded
// again as for the test above.)
TEST_F(SortMethodTest, EverySchemeAndFormationMakesTheSameCallsAsBeforeOneDriver) {
    const std::uint64_t digests[] = {  // scheme, then formation, then B = 1, 7
        0x7bb58220581ac7f1ull, 0x2280743d14085525ull, 0x331b697bebc9a47bull, 0xf608ea2a37447bb5ull,
        0xe09bdb6c04de8c1dull, 0x57e045384ddba6faull, 0xaae11e494c3c4b64ull, 0x15efd1b1cca08d2aull,
        0x2e46b14118f9ef5cull, 0x34469f0475eb0367ull, 0x2c186013f6071ce9ull, 0xd7fe40b99dace1fbull,
        0x9c9d753f4cb9086bull, 0xd4587ebf1ca0e240ull, 0x591eec4d14db6e06ull, 0x1ed4a7486e309aaull,
        0x7625e416e59e3685ull, 0xc9229361e9658a5aull, 0xe06c8f2d4f470c78ull, 0xeffea19bdb8bb13aull,
        0x58b8abfc181edd28ull, 0x455888ce4f898d97ull, 0x1e3dbc269b3e7a10ull, 0x7cfda1e0229542e2ull,
        0xca70ec53db69c14bull, 0xc0c6737daa3038b3ull, 0xebed1f7996f1f6e9ull, 0x4e1b62aab4c0c117ull,
        0x40e8085a999c2ea9ull, 0xbde98273057314f7ull, 0x27962387086f7f93ull, 0x5e364892160eebb3ull,
    };
    std::size_t at = 0;
    for (const TMergeScheme scheme : {TMergeScheme::TwoPhase, TMergeScheme::Balanced, TMergeScheme::Polyphase,
                                      TMergeScheme::Cascade}) {
        for (const TInitialRuns runs : {TInitialRuns::Straight, TInitialRuns::Natural, TInitialRuns::InMemory,
                                        TInitialRuns::Replacement}) {
            for (const std::int32_t block : {1, 7}) {
                const TSortMethod method = Method(scheme, 3, runs, 16, block);
                // Heard one by one or passed on a block at a time: the same calls (with one
                // value a call they are moved one by one either way).
                for (const bool moves : {false, true}) {
                    if (moves && block == 1) {
                        continue;
                    }
                    struct TWatcher : TDigestWatcher {
                        bool Moves = false;
                        bool WantsMoves() const override { return Moves; }
                    } watcher;
                    watcher.Moves = moves;
                    for (int shape = 0; shape < 6; ++shape) {
                        for (std::int32_t n : {1, 2, 17, 1000}) {
                            Load(FixedData(shape, n));
                            SortWithMethod(Data, method, &watcher);
                        }
                    }
                    EXPECT_EQ(watcher.Calls.Digest, digests[at])
                        << testing::PrintToString(method) << (moves ? ", moves heard" : "") << std::hex << ": 0x"
                        << watcher.Calls.Digest;
                }
                ++at;
            }
        }
    }
}

TEST_F(SortMethodTest, ShapesHoldWhatTheySay) {
    const std::int32_t n = 100000;
    FillData(Data, n, TDataShape::Ascending);
    Values values = ReadValues(DataFileName);
    EXPECT_EQ(values.front(), 1);
    EXPECT_EQ(values.back(), n);
    EXPECT_TRUE(std::is_sorted(values.begin(), values.end()));

    FillData(Data, n, TDataShape::NearlySorted);
    values = ReadValues(DataFileName);
    std::size_t moved = 0;
    for (std::int32_t k = 0; k < n; ++k) {
        if (values[std::size_t(k)] != k + 1) {
            ++moved;
            // swapped with a neighbour only
            EXPECT_TRUE(values[std::size_t(k)] == k || values[std::size_t(k)] == k + 2) << k;
        }
    }
    EXPECT_GT(moved, std::size_t(n / 200));  // about 1 %
    EXPECT_LT(moved, std::size_t(n / 50));
    std::sort(values.begin(), values.end());
    EXPECT_EQ(values.back(), n);
    EXPECT_EQ(std::adjacent_find(values.begin(), values.end()), values.end());  // a permutation

    FillData(Data, n, TDataShape::FewDistinct);
    values = ReadValues(DataFileName);
    std::sort(values.begin(), values.end());
    values.erase(std::unique(values.begin(), values.end()), values.end());
    EXPECT_EQ(values, (Values{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
}

TEST_F(SortMethodTest, ReplacementSelectionRuns) {
    struct Case {
        TDataShape shape;
        std::int32_t n, memory;
        double low, high;  // R
    };
    const Case cases[] = {
        {TDataShape::Ascending, 1000, 10, 1, 1},
        {TDataShape::Descending, 1000, 10, 100, 100},
        {TDataShape::Descending, 1001, 10, 101, 101},
        {TDataShape::Random, 100000, 100, 450, 550},  // n / 2M within 10 %
    };
    // Blocks of 4096 values: the runs are the heap's whatever a call moves, in far
    // fewer calls.
    const std::int32_t block = 4096;
    for (const Case& c : cases) {
        FillData(Data, c.n, c.shape, block);
        const TSortResult result = SortWithMethod(Data, Method(2, TInitialRuns::Replacement, c.memory, block));
        EXPECT_GE(double(result.InitialRuns), c.low) << int(c.shape);
        EXPECT_LE(double(result.InitialRuns), c.high) << int(c.shape);
    }
}

TEST_F(SortMethodTest, NaturalRunsOfEachShape) {
    const std::int32_t n = 100000;
    struct Case {
        TDataShape shape;
        double low, high;
    };
    const Case cases[] = {
        {TDataShape::Ascending, 1, 1},
        {TDataShape::Descending, n, n},
        {TDataShape::Random, 0.9 * (n + 1) / 2, 1.1 * (n + 1) / 2},
        {TDataShape::NearlySorted, 0.7 * n / 200, 1.3 * n / 200},  // a run ends at each swap
        {TDataShape::FewDistinct, 0.9 * 0.45 * n, 1.1 * 0.45 * n},  // a step down at 45 of 100 pairs
    };
    // Blocks of 4096 values: the scan finds the runs the values have whatever a call
    // moves, in far fewer calls.
    const std::int32_t block = 4096;
    for (const Case& c : cases) {
        FillData(Data, n, c.shape, block);
        const TSortResult result = SortWithMethod(Data, Method(2, TInitialRuns::Natural, 1024, block));
        EXPECT_GE(double(result.InitialRuns), c.low) << int(c.shape);
        EXPECT_LE(double(result.InitialRuns), c.high) << int(c.shape);
    }
}

// What the file layer counts, against the model: exact for the runs formed, and for
// the data-free formations from n and the method alone; with blocks of one value the
// model from R alone is exact too. The system's own count agrees.
TEST_F(SortMethodTest, CallsAndBytesMatchTheModel) {
    for (const TSortMethod& method : SomeMethods()) {
        // A sort of this method with this observer first, so that what a process does
        // once (the sanitizers' runtime reads files of its own the first time it checks
        // a type) stays out of the system's count.
        // Both sizes: chunks written back, and runs formed onto the temp files.
        for (const std::int32_t n : {10, 4099}) {
            FillData(Data, n, TDataShape::Random, method.Block);
            TWatcher warm;
            SortWithMethod(Data, method, &warm);
        }
        for (const TDataShape shape : {TDataShape::Random, TDataShape::Descending, TDataShape::NearlySorted}) {
            for (std::int32_t n : {1, 2, 3, 100, 1000, 4099}) {
                const std::string what = testing::PrintToString(method) + ", shape " +
                                         std::to_string(int(shape)) + ", N = " + std::to_string(n);
                const test::TIoCounters before = test::ReadIoCounters();
                const std::uint64_t calls0 = Data.Calls();
                const std::uint64_t bytes0 = Data.Bytes();
                FillData(Data, n, shape, method.Block);
                TWatcher watcher;
                const TSortResult result = SortWithMethod(Data, method, &watcher);
                const test::TIoCounters after = test::ReadIoCounters();
                const std::uint64_t calls = Data.Calls() - calls0 + watcher.TempCalls;
                const std::uint64_t bytes = Data.Bytes() - bytes0 + watcher.TempBytes;
                EXPECT_EQ(std::uint64_t(after.Reads - before.Reads - 1 + after.Writes - before.Writes), calls) << what;
                ASSERT_TRUE(watcher.Runs) << what;
                const TMethodCost exact = TestCost(std::uint64_t(n), method, *watcher.Runs);
                const TMethodCost fromR = TestCost(std::int64_t(n), method, result.InitialRuns);
                if (RunsMayJoin(method, shape)) {
                    // Runs found again: no more passes, and each pass of the two-phase
                    // scheme moves every value, so no more bytes.
                    EXPECT_LE(result.Passes, exact.Passes) << what;
                    EXPECT_LE(result.Passes, fromR.Passes) << what;
                    EXPECT_LE(bytes, exact.Bytes) << what;
                    EXPECT_LE(bytes, fromR.Bytes) << what;
                    continue;
                }
                EXPECT_EQ(exact.Passes, result.Passes) << what;
                EXPECT_EQ(exact.Calls, calls) << what;
                EXPECT_EQ(exact.Bytes, bytes) << what;
                EXPECT_EQ(fromR.Passes, result.Passes) << what;
                EXPECT_EQ(fromR.Bytes, bytes) << what;
                if (!method.RunsFromData() || method.Block == 1) {
                    EXPECT_EQ(fromR.Calls, calls) << what;
                }
            }
        }
    }
}

TEST(MethodModels, DefaultIsTodaysModelAndKWaysAddKAPass) {
    for (std::int64_t n : {1, 2, 3, 100, 1000, 1000000, 2147483647}) {
        const TMethodCost cost = TestCost(n, TSortMethod{}, 0);
        EXPECT_EQ(cost.Calls, TestCalls(n)) << n;
        EXPECT_EQ(cost.Bytes, TestBytes(n)) << n;
        const TMethodCost four = TestCost(n, Method(4), 0);
        const auto p = std::uint64_t(CeilLog(std::uint64_t(n), 4));
        EXPECT_EQ(four.Calls, std::uint64_t(n) + p * (4 * std::uint64_t(n) + 4)) << n;
    }
    EXPECT_EQ(TestCost(0, TSortMethod{}, 0).Calls, 0u);
    EXPECT_EQ(ExpectedInitialRuns(1000, Method(2, TInitialRuns::InMemory, 64)), 16u);
    // a first run of about (e - 1) M, then 2M each: 1 + ceil((1000 - 109.97) / 128)
    EXPECT_EQ(ExpectedInitialRuns(1000, Method(2, TInitialRuns::Replacement, 64)), 8u);
    EXPECT_EQ(ExpectedInitialRuns(1000, Method(2, TInitialRuns::Natural)), 500u);
}

TEST_F(SortMethodTest, RunOfAMethodReportsItsRow) {
    const TTestRow row = RunTest(Data, 1000, TDataShape::Descending, Method(2, TInitialRuns::Replacement, 100, 10));
    EXPECT_EQ(row.InitialRuns, 10u);
    EXPECT_EQ(row.Passes, 4);
    EXPECT_EQ(row.Method, Method(2, TInitialRuns::Replacement, 100, 10));
    EXPECT_EQ(row.Shape, TDataShape::Descending);
    const TMethodCost cost = TestCost(1000, row.Method, row.InitialRuns);
    EXPECT_EQ(row.Bytes, cost.Bytes);
    const Values values = ReadValues(DataFileName);
    EXPECT_TRUE(std::is_sorted(values.begin(), values.end()));
}

// A stop asked for (the observer throws) while a chunk sorted in memory is read or
// written back, one value a call: it is heard there, from a report made there, not
// once the whole chunk is back.
TEST_F(SortMethodTest, StopIsHeardWhileAChunkInMemoryIsReadOrWritten) {
    constexpr std::uint64_t n = 1u << 20;
    struct TStop {};
    struct TStopper : TSortObserver {
        explicit TStopper(std::uint64_t stopAt) : TSortObserver(4096), StopAt(stopAt) {}
        void SortedInMemory(std::uint64_t) override { Sorted = true; }
        void Progress(std::uint64_t calls) override {
            (Sorted ? ReportsWriting : ReportsReading) += 1;
            Last = calls;
            if (calls >= StopAt) throw TStop();
        }
        std::uint64_t StopAt;
        bool Sorted = false;
        int ReportsReading = 0;
        int ReportsWriting = 0;
        std::uint64_t Last = 0;
    };
    const struct {
        std::uint64_t StopAt;
        bool Sorted;  // whether the stop comes once the chunk is sorted (in its writes)
    } cases[] = {{n / 16, false}, {n + n / 16, true}};
    for (const auto& c : cases) {
        FillData(Data, std::int32_t(n), TDataShape::Random, 4096);
        TStopper stopper(c.StopAt);
        EXPECT_THROW(SortWithMethod(Data, Method(2, TInitialRuns::InMemory, std::int32_t(n), 1), &stopper), TStop)
            << "stop at " << c.StopAt;
        EXPECT_EQ(stopper.Sorted, c.Sorted) << "stop at " << c.StopAt;
        EXPECT_GT(c.Sorted ? stopper.ReportsWriting : stopper.ReportsReading, 1) << "stop at " << c.StopAt;
        // Heard within one report's worth of calls of where it was asked for.
        EXPECT_LT(stopper.Last, c.StopAt + 2 * 4096) << "stop at " << c.StopAt;
    }
}

TEST_F(SortMethodTest, TempFileKHeldElsewhereIsNamed) {
    Load({3, 1, 2});
    TFileStream holder(TempFileName(4));
    try {
        SortWithMethod(Data, Method(4));
        FAIL() << "sorted with temp file 4 held";
    } catch (const EFileError& error) {
        EXPECT_EQ(error.Operation(), TFileOp::Create);
        EXPECT_EQ(error.Path(), Dir.Path() + "/" + TempFileName(4));
        EXPECT_EQ(error.Error(), EWOULDBLOCK);
    }
    EXPECT_EQ(ReadValues(DataFileName), (Values{3, 1, 2}));
}

// A link at a temp file's place, first or seventh of sixteen, is refused before any
// temp file is made or emptied; what it leads to keeps its bytes, the data its values.
TEST_F(SortMethodTest, LinkAtATempFileIsRefusedBeforeAnyIsWritten) {
    for (const int k : {1, 7}) {
        for (int i = 1; i <= 16; ++i) std::remove(TempFileName(i).c_str());
        { std::ofstream("precious") << "keep me"; }
        ASSERT_EQ(::symlink("precious", TempFileName(k).c_str()), 0);
        Load({3, 1, 2});
        try {
            SortWithMethod(Data, Method(16));
            FAIL() << "sorted through a link at temp file " << k;
        } catch (const EFileError& error) {
            EXPECT_EQ(error.Operation(), TFileOp::Create);
            EXPECT_EQ(error.Error(), ELOOP);
            EXPECT_EQ(error.Path(), Dir.Path() + "/" + TempFileName(k));
        }
        std::ifstream kept("precious");
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), "keep me") << k;
        for (int i = 1; i <= 16; ++i) {
            if (i != k) {
                EXPECT_FALSE(std::ifstream(TempFileName(i)).good()) << "temp file " << i << " made";
            }
        }
        EXPECT_EQ(ReadValues(DataFileName), (Values{3, 1, 2}));
        std::remove(TempFileName(k).c_str());
    }
    RefuseLinkedProgramFiles(16);  // none left
    ASSERT_EQ(::symlink("precious", TempFileName(16).c_str()), 0);
    EXPECT_NO_THROW(RefuseLinkedProgramFiles(15));  // the files of 15 ways alone
    EXPECT_THROW(RefuseLinkedProgramFiles(16), EFileError);
}

TEST_F(SortMethodTest, ShortBlockWriteIsAnError) {
    FillData(Data, 1000, TDataShape::Random, 64);
    test::TFileSizeLimit limit(1000);  // a temp file can't take the pass's values
    try {
        SortWithMethod(Data, Method(2, TInitialRuns::Straight, 1024, 64));
        FAIL() << "no error under the limit";
    } catch (const EFileError& error) {
        EXPECT_EQ(error.Operation(), TFileOp::Write);
        EXPECT_EQ(error.Error(), EFBIG);
        EXPECT_EQ(error.Path(), Dir.Path() + "/" + TempFileName(1));
    }
}

}  // namespace
}  // namespace test
}  // namespace kelvaro

namespace kelvaro::test {
namespace {

// The bytes a sort writes to its files, the data file's and the temp files' together.
struct TWrittenBytes : TSortObserver, TFileCallObserver {
    TFileCallObserver* CallObserver() override { return this; }
    void FileCall(int, TFileCall call, std::int64_t, std::int32_t, int bytes) override {
        if (call == TFileCall::Write) Bytes += std::uint64_t(bytes);
    }
    std::optional<TRunLengths> Runs;
    void RunsFormed(const TRunLengths& runs) override { Runs = runs; }
    std::uint64_t Bytes = 0;
};

// Position i of 2^bits holds i with its bits reversed: every merge of the straight
// two-way sort takes its two runs in turn to their last values.
Values BitReversed(int bits) {
    Values values(std::size_t(1) << bits);
    for (std::size_t i = 0; i < values.size(); ++i) {
        std::size_t r = 0;
        for (int b = 0; b < bits; ++b) r |= ((i >> b) & 1u) << (bits - 1 - b);
        values[i] = std::int32_t(r);
    }
    return values;
}

}  // namespace

// C and M counted by hand, pass by pass. The two-way straight merge of 27, 18, 12:
// pass 1 merges 27 with 18 (one comparison, then 27 alone) and copies 12; pass 2
// merges 18, 27 with 12 (one comparison, then 18 and 27 alone): C = 2, and each pass
// writes the 3 values twice, M = 12. Runs of L against runs of L whose values all lie
// below them take L comparisons: 16 descending values, 8 a pass, C = 32. The
// bit-reversed 16 interleave at every merge, 2L - 1 each: 8 + 12 + 14 + 15 = 49.
TEST_F(SortMethodTest, ComparisonsAndMovesCountedByHand) {
    Values descending16(16);
    for (int k = 0; k < 16; ++k) descending16[std::size_t(k)] = 16 - k;
    const struct {
        TSortMethod method;
        Values values;
        std::uint64_t comparisons, moves;
    } cases[] = {
        {TSortMethod{}, {27, 18, 12}, 2, 12},
        {TSortMethod{}, {5}, 0, 0},
        {TSortMethod{}, {2, 1}, 1, 4},
        {TSortMethod{}, {1, 2, 3}, 3, 12},  // 1 with 2; then 1 and 2 each with 3
        {TSortMethod{}, descending16, 32, 128},
        {TSortMethod{}, BitReversed(4), 49, 128},
        // The tree of losers over three: 3 against 2, then 2 against 1; once 1 and 2
        // have gone, no two live heads meet again (a scan of the heads would make 3).
        {Method(3), {3, 2, 1}, 2, 6},
        // The scan's 4, then 0 1 2 3 each against the other run's head, 5 alone.
        {Method(2, TInitialRuns::Natural), {1, 2, 3, 0, 5}, 8, 10},
        // Sorted in memory, uncounted: the chunks written onto the temp files, then merged
        // back, 1 with 0 ... 3 with 4.
        {Method(2, TInitialRuns::InMemory, 2), {3, 1, 4, 0}, 3, 8},
    };
    for (const auto& c : cases) {
        Load(c.values);
        const TSortResult result = SortWithMethod(Data, c.method);
        EXPECT_EQ(result.Comparisons, c.comparisons) << testing::PrintToString(c.values);
        EXPECT_EQ(result.Written, c.moves) << testing::PrintToString(c.values);
        Values sorted = c.values;
        std::sort(sorted.begin(), sorted.end());
        EXPECT_EQ(ReadValues(DataFileName), sorted);
    }
}

// Every method and scheme on every shape: the moves are the bytes written / 4 and the
// model's, and the comparisons never exceed the model's bound; the straight two-way
// merge's bound is n ceil(log2 n). Natural runs that may join take no more passes than
// the model's; the two-phase and balanced schemes move every value each phase, so no
// more moves either, and the two-phase bound holds every value merged.
TEST_F(SortMethodTest, MovesAreTheBytesWrittenAndComparisonsStayWithinTheBound) {
    std::vector<TSortMethod> methods = SomeMethods();
    for (const TMergeScheme scheme : {TMergeScheme::Balanced, TMergeScheme::Polyphase, TMergeScheme::Cascade}) {
        for (TSortMethod method : {Method(2), Method(3, TInitialRuns::Replacement, 50, 64), Method(5, TInitialRuns::Natural)}) {
            method.Scheme = scheme;
            methods.push_back(method);
        }
    }
    for (const TSortMethod& method : methods) {
        for (const TDataShape shape : AllShapes) {
            for (std::int32_t n : {1, 2, 3, 100, 700}) {
                const std::string what = testing::PrintToString(method) + ", scheme " + std::to_string(int(method.Scheme)) +
                                         ", shape " + std::to_string(int(shape)) + ", N = " + std::to_string(n);
                FillData(Data, n, shape, method.Block);
                TWrittenBytes written;
                const TSortResult result = SortWithMethod(Data, method, &written);
                EXPECT_EQ(result.Written * 4, written.Bytes) << what;
                ASSERT_TRUE(written.Runs) << what;
                const TMethodCost cost = TestCost(std::uint64_t(n), method, *written.Runs);
                if (RunsMayJoin(method, shape)) {
                    EXPECT_LE(result.Passes, cost.Passes) << what;
                    if (method.Scheme == TMergeScheme::TwoPhase || method.Scheme == TMergeScheme::Balanced) {
                        EXPECT_LE(result.Written, cost.Written) << what;
                    }
                    if (method.Scheme == TMergeScheme::TwoPhase) {
                        EXPECT_LE(result.Comparisons, cost.Comparisons) << what;
                    }
                    continue;
                }
                EXPECT_EQ(result.Written, cost.Written) << what;
                EXPECT_LE(result.Comparisons, cost.Comparisons) << what;
                if (method.IsDefault()) {
                    EXPECT_LE(result.Comparisons, std::uint64_t(n) * std::uint64_t(CeilLog(std::uint64_t(n), 2))) << what;
                    EXPECT_EQ(cost.Comparisons, std::uint64_t(n) * std::uint64_t(CeilLog(std::uint64_t(n), 2))) << what;
                }
                if (method.Runs == TInitialRuns::Natural && shape == TDataShape::Ascending) {
                    EXPECT_EQ(result.Comparisons, std::uint64_t(n - 1)) << what << ": one run, the scan's alone";
                }
            }
        }
    }
}

// The bound is the count where no run of a merge ends before the others: the
// bit-reversed values' merges of the two-way sort come within one a merge of it.
TEST_F(SortMethodTest, ComparisonBoundOfTheStraightMergeIsNearlyReached) {
    Load(BitReversed(10));
    const TSortResult result = SortWithMethod(Data, TSortMethod{});
    // n log2 n - n + 1: every merge of 2L values 2L - 1.
    EXPECT_EQ(result.Comparisons, 1024u * 10u - 1024u + 1u);
    EXPECT_EQ(TestCost(std::int64_t(1024), TSortMethod{}, 1024).Comparisons, 1024u * 10u);
}

}  // namespace kelvaro::test
