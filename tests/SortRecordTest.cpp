#include "SortRecord.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <sys/stat.h>

namespace kelvaro {

inline void PrintTo(const TSortCall& c, std::ostream* os) {
    const char* kinds[] = {"Read", "Write", "SeekStart", "Truncate"};
    *os << "{file " << c.File << ", " << kinds[int(c.Kind)] << " @" << c.Position << ", value " << c.Value << ", "
        << int(c.Bytes) << " bytes}";
}
inline void PrintTo(const TValueAt& v, std::ostream* os) {
    *os << "{file " << v.File << " [" << v.Index << "] = " << v.Value << "}";
}

namespace {

using test::ReadValues;
using Values = std::vector<std::int32_t>;

class SortRecordTest : public ::testing::Test {
protected:
    // The data file holding values, its position at the end.
    void Load(const Values& values) {
        Data.Truncate();
        Data.SeekStart();
        for (std::int32_t v : values) {
            WriteValue(Data, v);
        }
    }

    test::TTempDir Dir;
    TFileStream Data{DataFileName};
};

constexpr TFileCall R = TFileCall::Read;
constexpr TFileCall W = TFileCall::Write;
constexpr TFileCall S = TFileCall::SeekStart;
constexpr TFileCall T = TFileCall::Truncate;

TSortCall Call(int file, TFileCall kind, std::int64_t position, std::int32_t value = 0, int bytes = -1) {
    TSortCall call;
    call.File = std::int16_t(file);
    call.Kind = kind;
    call.Position = position;
    call.Value = value;
    call.Bytes = std::int8_t(bytes >= 0 ? bytes : (kind == R || kind == W ? 4 : 0));
    return call;
}

TEST_F(SortRecordTest, RecordsEveryCallOfTheThreeValueSortAsWorkedByHand) {
    Load({27, 18, 12});
    const TSortRecord record = RecordSort(Data, std::string());
    EXPECT_EQ(ReadValues(DataFileName), (Values{12, 18, 27}));
    // Positions in bytes. Pass 1 deals 27, 12 to temp file 1 and 18 to temp file 2,
    // then merges 18 | 27, 12; pass 2 deals 18, 27 and 12 and merges 12 | 18, 27. A
    // merge reads ahead past a temp file's last value: a read of 0 bytes.
    const std::vector<TSortCall> expected = {
        // pass 1, distribution
        Call(0, S, 0), Call(1, T, 0), Call(1, S, 0), Call(2, T, 0), Call(2, S, 0),
        Call(0, R, 0, 27), Call(1, W, 0, 27), Call(0, R, 4, 18), Call(2, W, 0, 18), Call(0, R, 8, 12), Call(1, W, 4, 12),
        // pass 1, merge
        Call(0, S, 0), Call(1, S, 0), Call(2, S, 0), Call(1, R, 0, 27), Call(2, R, 0, 18),
        Call(0, W, 0, 18), Call(2, R, 4, 0, 0), Call(0, W, 4, 27), Call(1, R, 4, 12), Call(0, W, 8, 12),
        Call(1, R, 8, 0, 0),
        // pass 2, distribution: the temp files are cut where the merge left their positions
        Call(0, S, 0), Call(1, T, 8), Call(1, S, 0), Call(2, T, 4), Call(2, S, 0),
        Call(0, R, 0, 18), Call(1, W, 0, 18), Call(0, R, 4, 27), Call(1, W, 4, 27), Call(0, R, 8, 12), Call(2, W, 0, 12),
        // pass 2, merge
        Call(0, S, 0), Call(1, S, 0), Call(2, S, 0), Call(1, R, 0, 18), Call(2, R, 0, 12),
        Call(0, W, 0, 12), Call(2, R, 4, 0, 0), Call(0, W, 4, 18), Call(1, R, 4, 27), Call(0, W, 8, 27),
        Call(1, R, 8, 0, 0)};
    EXPECT_EQ(record.Calls(), expected);
    EXPECT_EQ(record.Data(), (Values{27, 18, 12}));
    EXPECT_EQ(record.Files(), 3);
    EXPECT_EQ(record.Passes(), 2);
    EXPECT_EQ(record.Steps(), 28);
    EXPECT_EQ(record.PassStart(2), 15);
    EXPECT_EQ(record.PassEnd(1), 14);
    // The data stream reports nothing once the sort is over.
    EXPECT_EQ(Data.CallObserver(), nullptr);
}

TEST_F(SortRecordTest, ReadsAndWritesNumberPassesTimesFourNPlusTwo) {
    const std::pair<std::int32_t, std::int32_t> cases[] = {{2, 1}, {3, 2}, {16, 4}, {64, 6}};
    for (const auto& [n, passes] : cases) {
        FillRandomData(Data, n);
        const std::uint64_t callsBefore = Data.Calls();
        const TSortRecord record = RecordSort(Data, std::string());
        EXPECT_EQ(record.Passes(), passes) << "N = " << n;
        EXPECT_EQ(record.Steps(), std::int64_t(passes) * (4 * n + 2)) << "N = " << n;
        const auto steps = std::count_if(record.Calls().begin(), record.Calls().end(), [](const TSortCall& c) {
            return c.Kind == TFileCall::Read || c.Kind == TFileCall::Write;
        });
        EXPECT_EQ(steps, record.Steps());
        // The data file's reads and writes of the sort, the N reads of the recorder first.
        const auto onData = std::count_if(record.Calls().begin(), record.Calls().end(), [](const TSortCall& c) {
            return c.File == 0 && (c.Kind == TFileCall::Read || c.Kind == TFileCall::Write);
        });
        EXPECT_EQ(Data.Calls() - callsBefore, std::uint64_t(n + onData)) << "N = " << n;
        Values sorted = record.Data();
        std::sort(sorted.begin(), sorted.end());
        EXPECT_EQ(record.StateAt(record.Steps()).Contents[0], sorted) << "N = " << n;
        EXPECT_EQ(ReadValues(DataFileName), sorted) << "N = " << n;
    }
}

TEST_F(SortRecordTest, TempFilesGoToTheFolderGiven) {
    ASSERT_EQ(::mkdir("own", 0700), 0);
    Load({3, 1, 2});
    const TSortRecord record = RecordSort(Data, "own");
    EXPECT_EQ(ReadValues("own/" + TempFileName(1)), (Values{1, 3}));  // the last distribution: 1, 3 | 2
    EXPECT_EQ(ReadValues("own/" + TempFileName(2)), (Values{2}));
    struct stat info {};
    EXPECT_NE(::stat(TempFileName(1).c_str(), &info), 0);
    EXPECT_NE(::stat(TempFileName(2).c_str(), &info), 0);
    EXPECT_EQ(record.Steps(), 2 * 14);
}

// The state after a step, as a table row: pass, L, phase, the three files' values and
// positions, and the values in hand.
struct TStateRow {
    std::int64_t Step;
    std::int32_t Pass;
    std::uint64_t RunLength;
    TSortPhase Phase;
    Values DataFile, Temp1, Temp2;
    std::vector<std::int64_t> Positions;
    std::vector<TValueAt> InHand;
};

TEST_F(SortRecordTest, StatesOfFiveValuesAtThePhasesEndsAsWorkedByHand) {
    FillWorstData(Data, 5);  // 5 4 3 2 1
    const TSortRecord record = RecordSort(Data, std::string());
    ASSERT_EQ(record.Steps(), 3 * 22);
    using P = TSortPhase;
    const TStateRow rows[] = {
        {0, 0, 1, P::Start, {5, 4, 3, 2, 1}, {}, {}, {0, 0, 0}, {}},
        // pass 1 (L = 1): one value read into hand, then dealt
        {1, 1, 1, P::Distribution, {5, 4, 3, 2, 1}, {}, {}, {1, 0, 0}, {{0, 0, 5}}},
        {10, 1, 1, P::Distribution, {5, 4, 3, 2, 1}, {5, 3, 1}, {4, 2}, {5, 3, 2}, {}},
        // the merge reads ahead one value of each temp file, writes the smaller of the two
        {12, 1, 1, P::Merge, {5, 4, 3, 2, 1}, {5, 3, 1}, {4, 2}, {0, 1, 1}, {{1, 0, 5}, {2, 0, 4}}},
        {13, 1, 1, P::Merge, {4, 4, 3, 2, 1}, {5, 3, 1}, {4, 2}, {1, 1, 1}, {{1, 0, 5}}},
        {22, 1, 1, P::Merge, {4, 5, 2, 3, 1}, {5, 3, 1}, {4, 2}, {5, 3, 2}, {}},
        // pass 2 (L = 2)
        {32, 2, 2, P::Distribution, {4, 5, 2, 3, 1}, {4, 5, 1}, {2, 3}, {5, 3, 2}, {}},
        {44, 2, 2, P::Merge, {2, 3, 4, 5, 1}, {4, 5, 1}, {2, 3}, {5, 3, 2}, {}},
        // pass 3 (L = 4)
        {54, 3, 4, P::Distribution, {2, 3, 4, 5, 1}, {2, 3, 4, 5}, {1}, {5, 4, 1}, {}},
        {66, 3, 4, P::Merge, {1, 2, 3, 4, 5}, {2, 3, 4, 5}, {1}, {5, 4, 1}, {}},
    };
    for (const TStateRow& row : rows) {
        const TSortState state = record.StateAt(row.Step);
        EXPECT_EQ(state.Step, row.Step);
        EXPECT_EQ(state.Pass, row.Pass) << "step " << row.Step;
        EXPECT_EQ(state.RunLength, row.RunLength) << "step " << row.Step;
        EXPECT_EQ(state.Phase, row.Phase) << "step " << row.Step;
        EXPECT_EQ(state.Contents, (std::vector<Values>{row.DataFile, row.Temp1, row.Temp2})) << "step " << row.Step;
        EXPECT_EQ(state.Positions, row.Positions) << "step " << row.Step;
        EXPECT_EQ(state.InHand, row.InHand) << "step " << row.Step;
    }
    // What single steps moved: the first read, a distribution's write with the
    // truncations before the first, a merge's write.
    const TSortState first = record.StateAt(1);
    EXPECT_EQ(first.Calls.size(), 6u);  // the rewinds and truncations come with the first read
    EXPECT_EQ(first.MovedFrom, (TValueAt{0, 0, 5}));
    EXPECT_FALSE(first.MovedTo.IsSet());
    const TSortState dealt = record.StateAt(4);
    EXPECT_EQ(dealt.MovedFrom, (TValueAt{0, 1, 4}));
    EXPECT_EQ(dealt.MovedTo, (TValueAt{2, 0, 4}));
    const TSortState merged = record.StateAt(13);
    EXPECT_EQ(merged.MovedFrom, (TValueAt{2, 0, 4}));
    EXPECT_EQ(merged.MovedTo, (TValueAt{0, 0, 4}));
    const TSortState atEnd = record.StateAt(14);  // temp file 2 read ahead: 2
    EXPECT_EQ(atEnd.MovedFrom, (TValueAt{2, 1, 2}));
    EXPECT_EQ(record.StateAt(18).MovedFrom, TValueAt{});  // a read at the end of temp file 2 moves nothing
    EXPECT_EQ(record.StateAt(18).Positions, (std::vector<std::int64_t>{3, 2, 2}));
}

TEST_F(SortRecordTest, EqualValuesInHandLeaveFromTheFileTheMergeTakesThemFrom) {
    Load({7, 7});  // one pass: 7 to each temp file; equal values come from temp file 2 first
    const TSortRecord record = RecordSort(Data, std::string());
    ASSERT_EQ(record.Steps(), 10);
    EXPECT_EQ(record.StateAt(7).MovedFrom, (TValueAt{2, 0, 7}));
    EXPECT_EQ(record.StateAt(7).InHand, (std::vector<TValueAt>{{1, 0, 7}}));
    EXPECT_EQ(record.StateAt(9).MovedFrom, (TValueAt{1, 0, 7}));
}

// Checks the record's state against the real files at every pass's end.
class TCheckingRecorder : public TSortRecorder {
public:
    using TSortRecorder::TSortRecorder;
    void PassDone(std::int32_t pass) override {
        TSortRecorder::PassDone(pass);
        const TSortState state = Record().StateAt(Record().Steps());
        EXPECT_EQ(state.Pass, pass);
        EXPECT_EQ(state.Contents[0], ReadValues(DataFileName)) << "pass " << pass;
        EXPECT_EQ(state.Contents[1], ReadValues(TempFileName(1))) << "pass " << pass;
        EXPECT_EQ(state.Contents[2], ReadValues(TempFileName(2))) << "pass " << pass;
        ++Checked;
    }
    int Checked = 0;
};

TEST_F(SortRecordTest, StatesMatchTheFilesAndBackIsForward) {
    FillRandomData(Data, 37);
    Data.SeekStart();
    Values data(37);
    for (std::int32_t& v : data) {
        v = ReadValue(Data);
    }
    TCheckingRecorder recorder(data);
    ASSERT_EQ(SortKelvaro(Data, 2, &recorder), 6);
    EXPECT_EQ(recorder.Checked, 6);
    const TSortRecord& record = recorder.Record();
    std::vector<TSortState> forward;
    for (std::int64_t step = 0; step <= record.Steps(); ++step) {
        forward.push_back(record.StateAt(step));
    }
    for (std::int64_t step = record.Steps(); step >= 0; --step) {
        const TSortState back = record.StateAt(step);
        ASSERT_TRUE(back == forward[std::size_t(step)]) << "step " << step;
    }
    // Each step writes at most one value of one file, or empties the temp files at a
    // distribution's start.
    for (std::int64_t step = 1; step <= record.Steps(); ++step) {
        const TSortState& before = forward[std::size_t(step - 1)];
        const TSortState& after = forward[std::size_t(step)];
        int changed = 0;
        for (std::size_t f = 0; f < 3; ++f) {
            if (after.Contents[f].size() == before.Contents[f].size()) {
                for (std::size_t i = 0; i < after.Contents[f].size(); ++i) {
                    changed += after.Contents[f][i] != before.Contents[f][i];
                }
            } else if (after.Contents[f].size() == before.Contents[f].size() + 1) {
                ++changed;  // a value written at the end
            } else {
                EXPECT_TRUE(after.Contents[f].empty()) << "step " << step << ", file " << f;
            }
        }
        EXPECT_LE(changed, 1) << "step " << step;
    }
}

}  // namespace
}  // namespace kelvaro
