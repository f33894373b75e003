// The course's I/O model: P buffers of B values, runs formed straight onto the
// scheme's files, block reads and writes counted apart and per phase, positionings,
// and the files checked against what the sort wrote.
#include "DiskModel.h"
#include "Errors.h"
#include "MethodModels.h"
#include "SortEngine.h"
#include "SortFixture.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <ostream>
#include <string>
#include <unistd.h>
#include <vector>

namespace kelvaro {

void PrintTo(const TPhaseRow& row, std::ostream* os) {
    *os << "{kind " << int(row.Kind) << ", phase " << row.Phase << ", in " << testing::PrintToString(row.Inputs)
        << ", out " << testing::PrintToString(row.Outputs) << ", runs " << testing::PrintToString(row.Runs)
        << ", dummies " << testing::PrintToString(row.Dummies) << ", reads " << row.Reads << ", writes "
        << row.Writes << ", written " << row.Written << "}";
}

namespace test {
namespace {

class IoModelTest : public DataFileTest {};

// Hears the runs a sort forms.
struct TRunsHeard : TSortObserver {
    void RunsFormed(const TRunLengths& runs) override { Runs = runs; }
    TRunLengths Runs;
};

std::uint64_t Sum(const TSortPhases& phases, std::uint64_t TPhaseRow::*figure) {
    std::uint64_t sum = 0;
    for (const TPhaseRow& row : phases) {
        sum += row.*figure;
    }
    return sum;
}

// A course's worked example: 108 pages of 16 values, 5 buffers: 22 runs of 5 pages,
// merged 4 at a time in 3 phases, each of the 4 passes reading and writing every page.
TEST_F(IoModelTest, FiveBuffersOfSixteenSortAsTheCourseCounts) {
    TSortMethod buffers = Method(TMergeScheme::Balanced, 2, TInitialRuns::InMemory, 1024, 16);
    buffers.Buffers = 5;
    buffers = WithBuffers(buffers);
    EXPECT_EQ(buffers.Ways, 4);
    EXPECT_EQ(buffers.Memory, 80);
    const TSortMethod byHand = Method(TMergeScheme::Balanced, 4, TInitialRuns::InMemory, 80, 16);
    for (const TSortMethod& method : {buffers, byHand}) {
        FillData(Data, 1728, TDataShape::Random, method.Block, nullptr, 1);
        TRunsHeard heard;
        const TSortResult result = SortWithMethod(Data, method, &heard);
        EXPECT_EQ(result.InitialRuns, 22u);
        EXPECT_EQ(result.Passes, 3);
        EXPECT_EQ(result.Transfers.Reads, 432u);
        EXPECT_EQ(result.Transfers.Writes, 432u);
        EXPECT_EQ(CourseTransfers(1728, method), 864u);
        const TMethodCost model = TestCost(1728, method, heard.Runs);
        EXPECT_EQ(model.Reads, 432u);
        EXPECT_EQ(model.Writes, 432u);
        ASSERT_EQ(result.Phases.size(), 4u);  // the formation and three merge phases
        EXPECT_EQ(result.Phases[0].Kind, TPhaseKind::Formation);
        EXPECT_EQ(result.Phases[0].Outputs, (std::vector<int>{1, 2, 3, 4}));
        EXPECT_EQ(result.Phases[0].Runs, (std::vector<std::uint64_t>{0, 6, 6, 5, 5, 0, 0, 0, 0}));
        for (std::size_t p = 0; p < 4; ++p) {
            EXPECT_EQ(result.Phases[p].Reads, 108u) << p;
            EXPECT_EQ(result.Phases[p].Writes, 108u) << p;
            EXPECT_EQ(result.Phases[p].Written, 1728u) << p;
            EXPECT_EQ(result.Phases[p].Phase, std::int32_t(p)) << p;
        }
        EXPECT_EQ(result.Phases[3].Outputs, (std::vector<int>{0}));
        EXPECT_EQ(result.Phases[3].Runs[0], 1u);
        EXPECT_EQ(result.Phases, TestPhases(1728, method, heard.Runs));
    }
}

// Every scheme with every formation, one value and seven a call: sorted, the same
// values, and the reads, writes, phases and their table as the model counts them (for
// natural runs, which may join, no more phases than the model's); the phases' rows add
// up to the sort's transfers and moves.
TEST_F(IoModelTest, EverySchemeAndFormationTransfersAsItsModel) {
    for (const TMergeScheme scheme : {TMergeScheme::TwoPhase, TMergeScheme::Balanced, TMergeScheme::Polyphase,
                                      TMergeScheme::Cascade}) {
        for (const TInitialRuns runs : {TInitialRuns::Straight, TInitialRuns::Natural, TInitialRuns::InMemory,
                                        TInitialRuns::Replacement}) {
            for (const std::int32_t block : {1, 7}) {
                for (const std::int32_t n : {1, 2, 3, 1000}) {
                    const TSortMethod method = Method(scheme, 3, runs, 16, block);
                    FillData(Data, n, TDataShape::Random, block, nullptr, std::uint32_t(n));
                    Values expected = ReadValues(DataFileName);
                    std::sort(expected.begin(), expected.end());
                    TRunsHeard heard;
                    const TSortResult result = SortWithMethod(Data, method, &heard);
                    const std::string what = "scheme " + std::to_string(int(scheme)) + ", runs " +
                                             std::to_string(int(runs)) + ", B " + std::to_string(block) +
                                             ", n " + std::to_string(n);
                    ASSERT_EQ(ReadValues(DataFileName), expected) << what;
                    const TMethodCost model = TestCost(std::uint64_t(n), method, heard.Runs);
                    if (RunsMayJoin(method, TDataShape::Random)) {
                        // Found again on every pass, the runs take no more phases than
                        // the model's, which counts the initial runs' lengths.
                        EXPECT_LE(result.Passes, model.Passes) << what;
                    } else {
                        EXPECT_EQ(result.Passes, model.Passes) << what;
                        EXPECT_EQ(result.Transfers.Reads, model.Reads) << what;
                        EXPECT_EQ(result.Transfers.Writes, model.Writes) << what;
                        EXPECT_EQ(result.Phases, TestPhases(std::uint64_t(n), method, heard.Runs)) << what;
                    }
                    EXPECT_EQ(Sum(result.Phases, &TPhaseRow::Reads), result.Transfers.Reads) << what;
                    EXPECT_EQ(Sum(result.Phases, &TPhaseRow::Writes), result.Transfers.Writes) << what;
                    EXPECT_EQ(Sum(result.Phases, &TPhaseRow::Written), result.Written) << what;
                    // The runs formed in memory go straight onto the scheme's files: no pass
                    // deals them out of the data file.
                    if (RunsFormedOntoFiles(std::uint64_t(n), method)) {
                        ASSERT_GE(result.Phases.size(), 2u) << what;
                        EXPECT_EQ(result.Phases[0].Kind, TPhaseKind::Formation) << what;
                        EXPECT_EQ(result.Phases[0].Inputs, std::vector<int>{0}) << what;
                        EXPECT_EQ(result.Phases[0].Written, std::uint64_t(n)) << what;
                        EXPECT_NE(result.Phases[1].Kind, TPhaseKind::Distribution) << what;
                    }
                }
            }
        }
    }
}

// Positionings counted by hand: every transfer on another file than the one before,
// or away from where it ended.
TEST_F(IoModelTest, PositioningsAsCountedByHand) {
    const struct {
        TSortMethod method;
        Values data;
        std::uint64_t reads, writes, positionings;
    } cases[] = {
        // Deal 2 (4, each on another file); merge: both heads, then the first write;
        // the second write follows it.
        {TSortMethod{}, {2, 1}, 4, 4, 7},
        // Pass 1: deal 6; merge T1, T2, TestFile, T1's second, TestFile's last: 5;
        // pass 2 the same, 6 + 5.
        {TSortMethod{}, {3, 2, 1}, 12, 12, 22},
        // Deal 8; phase 1: two heads and a write, twice: 6; phase 2: T3, T4, TestFile,
        // T4, TestFile, T3, TestFile: 7.
        {Method(TMergeScheme::Balanced, 2), {4, 3, 2, 1}, 12, 12, 21},
    };
    for (const auto& c : cases) {
        Load(c.data);
        const TSortResult result = SortWithMethod(Data, c.method);
        EXPECT_EQ(result.Transfers.Reads, c.reads) << testing::PrintToString(c.data);
        EXPECT_EQ(result.Transfers.Writes, c.writes) << testing::PrintToString(c.data);
        EXPECT_EQ(result.Transfers.Positionings, c.positionings) << testing::PrintToString(c.data);
        EXPECT_EQ(result.Transfers.Bytes, 4 * (c.reads + c.writes));
    }
}

TEST(DiskModel, TimeOfPositioningsBytesAndCalls) {
    TTransfers transfers;
    transfers.Reads = 300;
    transfers.Writes = 200;
    transfers.Positionings = 10;
    transfers.Bytes = 150'000'000;
    // 10 x 8 ms + 1 s + 500 x 1 us.
    EXPECT_DOUBLE_EQ(DiskMilliseconds(transfers, HardDiskModel()), 80 + 1000 + 0.5);
    EXPECT_DOUBLE_EQ(DiskMilliseconds(transfers, SolidStateModel()), 1 + 300 + 0.5);
    // One chunk: a single pass over the pages, read and written.
    EXPECT_EQ(CourseTransfers(100, Method(4, TInitialRuns::InMemory, 100, 10)), 20u);
    EXPECT_EQ(CourseTransfers(0, TSortMethod{}), 0u);
}

// Hears the sort's progress and, once, does something to its files from outside.
struct TOutsider : TSortObserver {
    explicit TOutsider(std::function<void()> act) : TSortObserver(64), Act(std::move(act)) {}
    void Progress(std::uint64_t calls) override {
        if (calls > 12000 && Act) {
            Act();
            Act = nullptr;
        }
    }
    std::function<void()> Act;
};

std::string ErrorOf(TFileStream& data, const TSortMethod& method, TSortObserver& observer) {
    try {
        SortWithMethod(data, method, &observer);
    } catch (const ETextError& error) {
        std::string text = error.Format();
        for (const std::string& arg : error.Args()) {
            text += " | " + arg;
        }
        return text;
    } catch (const std::exception& error) {
        return error.what();
    }
    return std::string();
}

// A file cut or replaced by another process while the sort runs is an error, never a
// sorted result with zeros in it. (A cut is seen as the hole the writes after it leave,
// or as a file shorter than written: a cut within the file system's last block of what
// was written leaves no hole to see.)
TEST_F(IoModelTest, FilesChangedFromOutsideEndTheSort) {
    for (const TSortMethod& method : {TSortMethod{}, Method(TMergeScheme::Polyphase, 3, TInitialRuns::InMemory, 64, 8)}) {
        FillData(Data, 20000, TDataShape::Random, method.Block, nullptr, 3);
        TOutsider cut([] { ASSERT_EQ(::truncate("TempFile1.txt", 0), 0); });
        // Cut while written: changed from outside; while read: read short. Either names it.
        const std::string error = ErrorOf(Data, method, cut);
        EXPECT_NE(error.find("TempFile1.txt"), std::string::npos) << error;
        if (method.IsDefault()) {  // cut in the first distribution, as it writes
            EXPECT_NE(error.find("изменён извне"), std::string::npos) << error;
        }
    }
    FillData(Data, 5000, TDataShape::Random, 1, nullptr, 3);
    TOutsider moved([] {
        ASSERT_EQ(std::rename(DataFileName, "Moved.txt"), 0);
        ASSERT_TRUE(TFileStream("Other.txt").Write(1) == 4);
        ASSERT_EQ(std::rename("Other.txt", DataFileName), 0);
    });
    EXPECT_NE(ErrorOf(Data, TSortMethod{}, moved).find("удалён или заменён"), std::string::npos);
}

}  // namespace
}  // namespace test
}  // namespace kelvaro
