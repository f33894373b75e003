// The record of one sort's calls, for replaying it: a recorder hears every call the
// engine makes on its files, and the record gives the state of the files after any
// step of it, forward and back alike.
#pragma once

#include "FileStream.h"
#include "SortEngine.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace kelvaro {

// One call of a sort on one of its files, as the file's stream reported it.
struct TSortCall {
    std::int64_t Position = 0;  // in bytes: where it read or wrote; 0 for SeekStart
    std::int32_t Value = 0;     // the value read or written; 0 when none moved
    std::int16_t File = 0;      // 0 the data file, 1, 2, ... the temp files
    TFileCall Kind = TFileCall::Read;
    std::int8_t Bytes = 0;      // the bytes moved: 4, or fewer at the end of the file
    bool operator==(const TSortCall& other) const {
        return Position == other.Position && Value == other.Value && File == other.File && Kind == other.Kind &&
               Bytes == other.Bytes;
    }
};

// A value in one of the files: the file, its index there (its position / 4) and the
// value. File -1 is none.
struct TValueAt {
    std::int32_t File = -1;
    std::int64_t Index = 0;
    std::int32_t Value = 0;
    bool IsSet() const { return File >= 0; }
    bool operator==(const TValueAt& other) const {
        return File == other.File && Index == other.Index && Value == other.Value;
    }
};

// What a step does: nothing yet (step 0), deal the data file's runs out to the temp
// files, or merge them back.
enum class TSortPhase { Start, Distribution, Merge };

// The files after a step of the replay. A step is one read or write call; the rewinds
// and truncations before it come with it.
struct TSortState {
    std::int64_t Step = 0;          // read and write calls replayed
    std::int32_t Pass = 0;          // the step's pass, 1, 2, ...; 0 before the first call
    std::uint64_t RunLength = 1;    // the pass's run length L: runs of L are dealt and merged
    TSortPhase Phase = TSortPhase::Start;
    std::vector<std::vector<std::int32_t>> Contents;  // each file's values, the data file first
    std::vector<std::int64_t> Positions;              // each file's position, in values
    std::vector<TValueAt> InHand;  // values read and not written back yet, where they were read
    std::vector<TSortCall> Calls;  // the step's calls: its rewinds and truncations, then its read or write
    TValueAt MovedFrom;  // the value the step moved: where it was read (none for a read at the end)
    TValueAt MovedTo;    // and, for a write, where it went
    bool operator==(const TSortState& other) const;
};

// The calls of one sort, in order, with the passes they make, from the data the data
// file held as the sort began. The number of files is the highest file number a call
// named, plus one.
class TSortRecord {
public:
    explicit TSortRecord(std::vector<std::int32_t> data);

    // A call, in the order the sort made it.
    void Add(const TSortCall& call);
    // The calls so far have completed a pass.
    void PassDone();

    const std::vector<std::int32_t>& Data() const { return Data_; }
    const std::vector<TSortCall>& Calls() const { return Calls_; }
    // The data file and the temp files.
    int Files() const { return Files_; }
    // The steps (read and write calls) in all, and the passes.
    std::int64_t Steps() const { return std::int64_t(StepCalls_.size()); }
    std::int32_t Passes() const { return std::int32_t(PassEnds_.size()); }
    // The first step of pass (1 ... Passes()), and the last.
    std::int64_t PassStart(std::int32_t pass) const;
    std::int64_t PassEnd(std::int32_t pass) const { return PassEnds_[std::size_t(pass - 1)]; }
    // The pass of step: 0 for step 0; Passes() + 1 past the last pass's end (a record
    // of a sort that failed in its pass).
    std::int32_t PassOf(std::int64_t step) const;
    // The run length of pass: 1, then the temp files' count times the last.
    std::uint64_t RunLength(std::int32_t pass) const;

    // The state after step (0 ... Steps()): from the snapshot at the start of its pass,
    // replayed forward to it. A step reached backward is the same as reached forward.
    TSortState StateAt(std::int64_t step) const;

private:
    // The files at the start of a pass, to replay from.
    struct TSnapshot {
        std::size_t NextCall = 0;
        std::int64_t Step = 0;
        std::vector<std::vector<std::int32_t>> Contents;
        std::vector<std::int64_t> Positions;
        std::vector<TValueAt> InHand;
    };
    // Applies call index to state; the calls after it settle which of two equal values
    // in hand a write took (the file it then reads again).
    void Apply(TSnapshot& state, std::size_t index, TValueAt& from, TValueAt& to) const;

    std::vector<std::int32_t> Data_;
    std::vector<TSortCall> Calls_;
    std::vector<std::size_t> StepCalls_;    // the call index of each step's read or write
    std::vector<std::int64_t> PassEnds_;    // the last step of each pass
    std::vector<TSnapshot> PassSnapshots_;  // the files at the start of each pass, the first pass's first
    int Files_ = 1;
};

// Records a sort: the engine's observer, whose call observer appends every call of the
// sort to the record and whose PassDone marks the passes.
class TSortRecorder : public TSortObserver, public TFileCallObserver {
public:
    explicit TSortRecorder(std::vector<std::int32_t> data) : Record_(std::move(data)) {}

    TFileCallObserver* CallObserver() override { return this; }
    void FileCall(int file, TFileCall call, std::int64_t position, std::int32_t value, int bytes) override;
    void PassDone(std::int32_t pass) override;

    const TSortRecord& Record() const { return Record_; }

private:
    TSortRecord Record_;
};

// Sorts the stream's values with SortKelvaro (two ways, its temp files in tempFolder,
// the current directory when empty) and returns the record of every call it made.
// Reads the values first (not recorded). Throws what the sort throws.
TSortRecord RecordSort(TFileStream& stream, const std::string& tempFolder);

}  // namespace kelvaro
