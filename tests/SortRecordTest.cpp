#include "SortRecord.h"
#include "SortFixture.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <numeric>
#include <ostream>
#include <sys/stat.h>

namespace kelvaro {

inline void PrintTo(const TSortCall& c, std::ostream* os) {
    const char* kinds[] = {"Read", "Write", "SeekStart", "Truncate", "Seek"};
    *os << "{file " << c.File << ", " << (c.InMemory ? "InMemory" : kinds[int(c.Kind)]) << " @" << c.Position << ", value " << c.Value << ", "
        << c.Bytes << " bytes}";
}
inline void PrintTo(const TValueAt& v, std::ostream* os) {
    *os << "{file " << v.File << " [" << v.Index << "] = " << v.Value << "}";
}

namespace test {
namespace {


class SortRecordTest : public DataFileTest {};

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
    call.Bytes = bytes >= 0 ? bytes : (kind == R || kind == W ? 4 : 0);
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
    // The data stream reports nothing once the sort is over: its recorder is gone, and
    // a call to it would be a use after its end (which the sanitizer build catches).
    Data.SeekStart();
    std::int32_t value = 0;
    EXPECT_EQ(Data.Read(value), 4);
    EXPECT_EQ(value, 12);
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
    EXPECT_EQ(first.MovedFrom, (std::vector<TValueAt>{{0, 0, 5}}));
    EXPECT_TRUE(first.MovedTo.empty());
    const TSortState dealt = record.StateAt(4);
    EXPECT_EQ(dealt.MovedFrom, (std::vector<TValueAt>{{0, 1, 4}}));
    EXPECT_EQ(dealt.MovedTo, (std::vector<TValueAt>{{2, 0, 4}}));
    const TSortState merged = record.StateAt(13);
    EXPECT_EQ(merged.MovedFrom, (std::vector<TValueAt>{{2, 0, 4}}));
    EXPECT_EQ(merged.MovedTo, (std::vector<TValueAt>{{0, 0, 4}}));
    const TSortState atEnd = record.StateAt(14);  // temp file 2 read ahead: 2
    EXPECT_EQ(atEnd.MovedFrom, (std::vector<TValueAt>{{2, 1, 2}}));
    EXPECT_TRUE(record.StateAt(18).MovedFrom.empty());  // a read at the end of temp file 2 moves nothing
    EXPECT_EQ(record.StateAt(18).Positions, (std::vector<std::int64_t>{3, 2, 2}));
}

TEST_F(SortRecordTest, EqualValuesInHandLeaveFromTheFileTheMergeTakesThemFrom) {
    Load({7, 7});  // one pass: 7 to each temp file; equal values come from temp file 2 first
    const TSortRecord record = RecordSort(Data, std::string());
    ASSERT_EQ(record.Steps(), 10);
    EXPECT_EQ(record.StateAt(7).MovedFrom, (std::vector<TValueAt>{{2, 0, 7}}));
    EXPECT_EQ(record.StateAt(7).InHand, (std::vector<TValueAt>{{1, 0, 7}}));
    EXPECT_EQ(record.StateAt(9).MovedFrom, (std::vector<TValueAt>{{1, 0, 7}}));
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

// Checks the record's state against the real files wherever the sort stops to report:
// the runs formed and every pass's end, for any method.
class TMethodCheckingRecorder : public TSortRecorder {
public:
    TMethodCheckingRecorder(Values data, const TSortMethod& method) : TSortRecorder(std::move(data), method) {}
    void RunsFormed(const TRunLengths& runs) override {
        TSortRecorder::RunsFormed(runs);
        Check("the runs formed");
    }
    void PassDone(std::int32_t pass) override {
        TSortRecorder::PassDone(pass);
        Check("pass " + std::to_string(pass));
    }
    void Check(const std::string& where) {
        const TSortState state = Record().StateAt(Record().Steps());
        EXPECT_EQ(state.Contents[0], ReadValues(DataFileName)) << where;
        for (int f = 1; f < Record().Files(); ++f) {
            EXPECT_EQ(state.Contents[std::size_t(f)], ReadValues(TempFileName(f))) << where << ", file " << f;
        }
        // All read is written back, but for a block read on into the next phase's runs.
        EXPECT_TRUE(state.InHand.empty() || Record().Method().Block > 1) << where;
        ++Checked;
    }
    int Checked = 0;
};

// Counts the read and write calls a sort makes, as its streams report them.
class TCallCounter : public TSortObserver, public TFileCallObserver {
public:
    TFileCallObserver* CallObserver() override { return this; }
    void FileCall(int, TFileCall call, std::int64_t, std::int32_t, int) override {
        Calls += call == TFileCall::Read || call == TFileCall::Write;
    }
    std::int64_t Calls = 0;
};

TEST_F(SortRecordTest, EveryMethodsRecordReplaysToTheFilesAndBackIsForward) {
    using I = TInitialRuns;
    const TSortMethod methods[] = {
        Method(3, I::Straight, 1024, 1), Method(16, I::Straight, 1024, 1), Method(2, I::InMemory, 4, 1),
        Method(2, I::Natural, 1024, 1),  Method(2, I::Replacement, 3, 1), Method(2, I::Straight, 1024, 4),
        Method(4, I::InMemory, 5, 2),    Method(3, I::Replacement, 4, 3),
    };
    for (const TSortMethod& method : methods) {
        const std::string name = "k " + std::to_string(method.Ways) + ", runs " + std::to_string(int(method.Runs)) +
                                 ", M " + std::to_string(method.Memory) + ", B " + std::to_string(method.Block);
        FillRandomData(Data, 23);
        const Values data = ReadValues(DataFileName);
        TCallCounter counter;
        {
            TFileStream copy("copy.txt");
            for (std::int32_t v : data) {
                WriteValue(copy, v);
            }
            SortWithMethod(copy, method, &counter);
        }
        TMethodCheckingRecorder recorder(data, method);
        const TSortResult result = SortWithMethod(Data, method, &recorder);
        const TSortRecord& record = recorder.Record();
        EXPECT_EQ(recorder.Checked, result.Passes + 1) << name;
        EXPECT_EQ(record.Files(), method.Ways + 1) << name;
        EXPECT_EQ(record.Passes(), result.Passes) << name;
        EXPECT_EQ(record.CallSteps(), counter.Calls) << name;  // each call a step, the sorts in memory beside
        Values sorted = data;
        std::sort(sorted.begin(), sorted.end());
        std::vector<TSortState> forward;
        for (std::int64_t step = 0; step <= record.Steps(); ++step) {
            forward.push_back(record.StateAt(step));
        }
        EXPECT_EQ(forward.back().Contents[0], sorted) << name;
        EXPECT_EQ(forward.back().Pass, result.Passes) << name;
        for (std::int64_t step = record.Steps(); step >= 0; --step) {
            ASSERT_TRUE(record.StateAt(step) == forward[std::size_t(step)]) << name << ", step " << step;
        }
        const std::size_t most = std::size_t(method.UsesMemory() ? method.Memory : 0) +
                                 std::size_t(method.Ways + 1) * std::size_t(method.Block);
        for (std::int64_t step = 1; step <= record.Steps(); ++step) {
            const TSortState& state = forward[std::size_t(step)];
            // A step moves at most a block; a write's values leave the hand for where they went.
            EXPECT_LE(state.Moved.size(), std::size_t(std::max(method.Block, method.Memory))) << name;
            EXPECT_LE(state.InHand.size(), most) << name << ", step " << step;
            for (const TValueAt& to : state.MovedTo) {
                EXPECT_EQ(state.Contents[std::size_t(to.File)][std::size_t(to.Index)], to.Value) << name;
            }
            EXPECT_EQ(state.Pass == 0, step <= record.FormationSteps()) << name << ", step " << step;
        }
    }
}

// Every scheme with every formation: what the record replays is the files at every
// phase's end and after the copy back, each written value leaves the hand from where
// the engine said it took it, and back is forward.
TEST_F(SortRecordTest, EverySchemesRecordReplaysToTheFilesAndBackIsForward) {
    using I = TInitialRuns;
    struct TCopyChecking : TMethodCheckingRecorder {
        using TMethodCheckingRecorder::TMethodCheckingRecorder;
        void CopyDone() override { Check("the copy"); }
        void RunsFormed(const TRunLengths& runs) override {
            TMethodCheckingRecorder::RunsFormed(runs);
            Told.clear();  // a formation's values come from memory, the record's hand
        }
        void ValueMoved(int fromFile, std::uint64_t fromIndex, int toFile) override {
            TMethodCheckingRecorder::ValueMoved(fromFile, fromIndex, toFile);
            Told[toFile].push_back({fromFile, std::int64_t(fromIndex)});
        }
        // Where the engine said each value for each file came from, in order.
        std::map<int, std::vector<std::pair<int, std::int64_t>>> Told;
    };
    for (const TMergeScheme scheme :
         {TMergeScheme::TwoPhase, TMergeScheme::Balanced, TMergeScheme::Polyphase, TMergeScheme::Cascade}) {
        for (TSortMethod method : {Method(2, I::Straight, 1024, 1), Method(3, I::Straight, 1024, 2),
                                   Method(3, I::Natural, 1024, 1), Method(2, I::Natural, 1024, 4),
                                   Method(2, I::Replacement, 3, 1), Method(3, I::Replacement, 4, 3),
                                   Method(4, I::InMemory, 3, 1), Method(2, I::InMemory, 5, 2)}) {
            method.Scheme = scheme;
            const std::string name = "scheme " + std::to_string(int(scheme)) + ", k " + std::to_string(method.Ways) +
                                     ", runs " + std::to_string(int(method.Runs)) + ", B " +
                                     std::to_string(method.Block);
            FillData(Data, 23, TDataShape::FewDistinct, 1);  // equal values: where each came from counts
            const Values data = ReadValues(DataFileName);
            TCopyChecking recorder(data, method);
            const TSortResult result = SortWithMethod(Data, method, &recorder);
            const TSortRecord& record = recorder.Record();
            EXPECT_GE(recorder.Checked, result.Passes + 1) << name;
            EXPECT_EQ(record.Files(), TempFilesOf(scheme, method.Ways) + 1) << name;
            EXPECT_EQ(record.Passes(), result.Passes) << name;
            std::vector<TSortState> forward;
            for (std::int64_t step = 0; step <= record.Steps(); ++step) {
                forward.push_back(record.StateAt(step));
            }
            Values sorted = data;
            std::sort(sorted.begin(), sorted.end());
            EXPECT_EQ(forward.back().Contents[0], sorted) << name;
            for (std::int64_t step = record.Steps(); step >= 0; --step) {
                ASSERT_TRUE(record.StateAt(step) == forward[std::size_t(step)]) << name << ", step " << step;
            }
            std::map<int, std::size_t> told;  // of each file's, those written
            for (std::int64_t step = 1; step <= record.Steps(); ++step) {
                const TSortState& state = forward[std::size_t(step)];
                if (step > record.FormationSteps() && !state.MovedTo.empty()) {
                    ASSERT_EQ(state.MovedFrom.size(), state.MovedTo.size()) << name << ", step " << step;
                    for (std::size_t i = 0; i < state.MovedTo.size(); ++i) {
                        EXPECT_EQ(state.MovedFrom[i].Value, state.MovedTo[i].Value) << name << ", step " << step;
                        const std::vector<std::pair<int, std::int64_t>>& to = recorder.Told[state.MovedTo[i].File];
                        std::size_t& at = told[state.MovedTo[i].File];
                        ASSERT_LT(at, to.size()) << name << ", step " << step;
                        EXPECT_EQ(std::make_pair(int(state.MovedFrom[i].File), state.MovedFrom[i].Index), to[at])
                            << name << ", step " << step;
                        ++at;
                    }
                    EXPECT_FALSE(state.Outputs.empty()) << name;
                    EXPECT_NE(std::find(state.Outputs.begin(), state.Outputs.end(), state.MovedTo[0].File),
                              state.Outputs.end())
                        << name << ", step " << step;
                }
                for (std::size_t f = 0; f < state.Runs.size(); ++f) {
                    EXPECT_EQ(std::accumulate(state.Runs[f].begin(), state.Runs[f].end(), std::uint64_t(0)) >=
                                  state.Contents[f].size(),
                              true)
                        << name << ", step " << step << ", file " << f;
                }
            }
            for (const auto& [file, to] : recorder.Told) {
                EXPECT_EQ(told[file], to.size()) << name << ", file " << file << ": every value told was written";
            }
        }
    }
}

TEST_F(SortRecordTest, ChunksSortedInMemoryAsWorkedByHand) {
    FillWorstData(Data, 10);  // 10 ... 1; chunks of 4: 10 9 8 7 | 6 5 4 3 | 2 1
    const TSortRecord record = RecordSort(Data, std::string(), Method(2, TInitialRuns::InMemory, 4, 1));
    // Each chunk: its reads, one step sorting it in memory, its writes onto the temp
    // file it is dealt to (1, 2, 1).
    EXPECT_EQ(record.FormationSteps(), 9 + 9 + 5);
    EXPECT_EQ(record.Steps() - record.CallSteps(), 3);
    EXPECT_EQ(record.Passes(), 2);  // 3 runs, merged two at a time
    EXPECT_EQ(record.PassStart(1), 24);
    const TSortState read = record.StateAt(4);
    EXPECT_EQ(read.Phase, TSortPhase::Formation);
    EXPECT_EQ(read.Pass, 0);
    EXPECT_EQ(read.RunLength, 4u);
    EXPECT_EQ(read.InHand, (std::vector<TValueAt>{{0, 0, 10}, {0, 1, 9}, {0, 2, 8}, {0, 3, 7}}));
    EXPECT_EQ(read.DataWritten, 0);
    const TSortState sorted = record.StateAt(5);
    EXPECT_TRUE(sorted.Calls.back().InMemory);
    EXPECT_EQ(sorted.CallsDone, 4);
    EXPECT_EQ(sorted.InHand, (std::vector<TValueAt>{{0, 3, 7}, {0, 2, 8}, {0, 1, 9}, {0, 0, 10}}));
    EXPECT_EQ(sorted.Moved, (Values{7, 8, 9, 10}));
    EXPECT_EQ(sorted.Contents[0], (Values{10, 9, 8, 7, 6, 5, 4, 3, 2, 1}));  // memory, not the file, is sorted
    const TSortState written = record.StateAt(7);
    EXPECT_EQ(written.Contents[0], (Values{10, 9, 8, 7, 6, 5, 4, 3, 2, 1}));  // the data file as it was
    EXPECT_EQ(written.Contents[1], (Values{7, 8}));
    EXPECT_EQ(written.DataWritten, 0);
    EXPECT_EQ(written.MovedTo, (std::vector<TValueAt>{{1, 1, 8}}));
    EXPECT_TRUE(written.MovedFrom.empty());  // from memory, not from where 8 was read
    EXPECT_EQ(written.InHand, (std::vector<TValueAt>{{0, 1, 9}, {0, 0, 10}}));
    EXPECT_EQ(written.CallsDone, 6);
    const TSortState formed = record.StateAt(record.FormationSteps());
    EXPECT_EQ(formed.Contents, (std::vector<Values>{{10, 9, 8, 7, 6, 5, 4, 3, 2, 1}, {7, 8, 9, 10, 1, 2}, {3, 4, 5, 6}}));
    EXPECT_EQ(formed.Runs, (std::vector<std::vector<std::uint64_t>>{{4, 4, 2}, {4, 2}, {4}}));
    // Runs 1 and 3 went to temp file 1, run 2 to temp file 2: pass 1 merges runs of 8.
    const TSortState merged = record.StateAt(record.PassEnd(1));
    EXPECT_EQ(merged.Contents[0], (Values{3, 4, 5, 6, 7, 8, 9, 10, 1, 2}));
    EXPECT_EQ(merged.Runs, (std::vector<std::vector<std::uint64_t>>{{8, 2}, {4, 2}, {4}}));
    EXPECT_EQ(merged.RunLength, 4u);
}

TEST_F(SortRecordTest, NaturalRunsScanHoldsNothingAndBlocksMoveTheirValues) {
    Load({1, 2, 3, 2, 5, 4});  // natural runs 1 2 3 | 2 5 | 4
    const TSortRecord natural = RecordSort(Data, std::string(), Method(2, TInitialRuns::Natural, 1024, 1));
    EXPECT_EQ(natural.FormationSteps(), 6);  // one reading scan
    const TSortState scanned = natural.StateAt(5);
    EXPECT_TRUE(scanned.InHand.empty());
    EXPECT_EQ(scanned.MovedFrom, (std::vector<TValueAt>{{0, 4, 5}}));
    EXPECT_EQ(scanned.RunLength, 0u);  // runs from the data
    EXPECT_EQ(scanned.RunCount, 3u);
    EXPECT_EQ(scanned.Runs[0], (std::vector<std::uint64_t>{3, 2, 1}));
    // Runs 1 and 3 are dealt onto temp file 1, where 3 <= 4 joins them: the merge takes a
    // run of 4 and one of 2, one pass where their lengths alone would take two.
    std::int64_t merge = 1;
    while (merge < natural.Steps() && natural.StateAt(merge).Phase != TSortPhase::Merge) {
        ++merge;
    }
    const TSortState merging = natural.StateAt(merge);
    ASSERT_EQ(merging.Phase, TSortPhase::Merge);
    EXPECT_EQ(merging.Contents[1], (Values{1, 2, 3, 4}));
    EXPECT_EQ(merging.Runs[1], (std::vector<std::uint64_t>{4}));
    EXPECT_EQ(merging.Runs[2], (std::vector<std::uint64_t>{2}));
    EXPECT_EQ(merging.RunOf(1, 3), 0u);
    EXPECT_EQ(natural.Passes(), 1);
    EXPECT_EQ(natural.StateAt(natural.PassEnd(1)).Contents[0], (Values{1, 2, 2, 3, 4, 5}));

    Load({6, 5, 4, 3, 2, 1});
    const TSortRecord blocks = RecordSort(Data, std::string(), Method(2, TInitialRuns::Straight, 1024, 4));
    // Pass 1 reads the data file in blocks 6 5 4 3 and 2 1 and deals 6 4 2 | 5 3 1.
    const TSortState first = blocks.StateAt(1);
    EXPECT_EQ(first.Moved, (Values{6, 5, 4, 3}));
    EXPECT_EQ(first.MovedFrom, (std::vector<TValueAt>{{0, 0, 6}, {0, 1, 5}, {0, 2, 4}, {0, 3, 3}}));
    EXPECT_EQ(first.InHand.size(), 4u);
    const TSortState dealt = blocks.StateAt(3);  // the second read, then temp file 1's block
    EXPECT_EQ(dealt.Calls.back().File, 1);
    EXPECT_EQ(dealt.Moved, (Values{6, 4, 2}));
    EXPECT_EQ(dealt.Contents[1], (Values{6, 4, 2}));
    EXPECT_EQ(dealt.MovedTo, (std::vector<TValueAt>{{1, 0, 6}, {1, 1, 4}, {1, 2, 2}}));
    EXPECT_EQ(dealt.InHand, (std::vector<TValueAt>{{0, 1, 5}, {0, 3, 3}, {0, 5, 1}}));
}

TEST_F(SortRecordTest, EqualValuesInABlockLeaveFromWhereTheSortTookThem) {
    Load({1, 1, 1, 1, 2, 2, 2, 2});  // one block of 8; pass 1 deals the even places to temp file 1
    const TSortRecord record = RecordSort(Data, std::string(), Method(2, TInitialRuns::Straight, 1024, 8));
    std::vector<TSortState> writes;
    for (std::int64_t step = 1; step <= record.PassEnd(1); ++step) {
        TSortState state = record.StateAt(step);
        if (state.Calls.back().Kind == TFileCall::Write) {
            writes.push_back(std::move(state));
        }
    }
    ASSERT_EQ(writes.size(), 3u);  // temp file 1's block, temp file 2's, the merged block
    EXPECT_EQ(writes[0].MovedFrom, (std::vector<TValueAt>{{0, 0, 1}, {0, 2, 1}, {0, 4, 2}, {0, 6, 2}}));
    EXPECT_EQ(writes[1].MovedFrom, (std::vector<TValueAt>{{0, 1, 1}, {0, 3, 1}, {0, 5, 2}, {0, 7, 2}}));
    // The merge of runs of one: each pair's equal values, temp file 2's first.
    EXPECT_EQ(writes[2].MovedFrom, (std::vector<TValueAt>{{2, 0, 1}, {1, 0, 1}, {2, 1, 1}, {1, 1, 1},
                                                         {2, 2, 2}, {1, 2, 2}, {2, 3, 2}, {1, 3, 2}}));
}

// Replacement selection with M = 3 on 5 1 4 2 0 6 3, worked by hand: the heap takes
// 5 1 4; 1 out, 2 in (not below 1: this run); 2 out, 0 in (below 2: the next run); 4
// out, 6 in; 5 out, 3 in (next); 6 out, and the run is over: 0 and 3 make the next.
// What memory holds after each step, in the order read, and which of it is the next run's.
TEST_F(SortRecordTest, ReplacementSelectionMarksTheNextRunsValuesInHand) {
    Load({5, 1, 4, 2, 0, 6, 3});
    const TSortRecord record = RecordSort(Data, std::string(), Method(2, TInitialRuns::Replacement, 3, 1));
    ASSERT_EQ(record.FormationSteps(), 14);
    const struct {
        Values hand;
        std::vector<bool> next;
    } steps[] = {
        {{5}, {}},           {{5, 1}, {}},        {{5, 1, 4}, {}},     {{5, 4}, {false, false}},  // W1
        {{5, 4, 2}, {false, false, false}},                                                   // R2
        {{5, 4}, {false, false}},                                                             // W2
        {{5, 4, 0}, {false, false, true}},                                                    // R0
        {{5, 0}, {false, true}},                                                              // W4
        {{5, 0, 6}, {false, true, false}},                                                    // R6
        {{0, 6}, {true, false}},                                                              // W5
        {{0, 6, 3}, {true, false, true}},                                                     // R3
        {{0, 3}, {true, true}},                                                               // W6: the run is over
        {{3}, {false}},                                                                       // W0: the next begins
        {{}, {}},                                                                             // W3
    };
    for (std::int64_t step = 1; step <= 14; ++step) {
        const TSortState state = record.StateAt(step);
        Values hand;
        for (const TValueAt& at : state.InHand) hand.push_back(at.Value);
        EXPECT_EQ(hand, steps[step - 1].hand) << "step " << step;
        EXPECT_EQ(state.NextRun, steps[step - 1].next) << "step " << step;
    }
    EXPECT_TRUE(record.StateAt(15).NextRun.empty());  // the merge's hand is no heap
    EXPECT_EQ(record.FormedRuns().Count(), 2u);
}

}  // namespace
}  // namespace test
}  // namespace kelvaro
