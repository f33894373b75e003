// The record of one sort's calls, for replaying it: a recorder hears every call the
// engine makes on its files, and the record gives the state of the files after any
// step of it, forward and back alike.
#pragma once

#include "FileStream.h"
#include "SortEngine.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace kelvaro {

// One call of a sort on one of its files, as the file's stream reported it, or the
// one step of a formation that isn't a call: the values in hand sorted in memory.
struct TSortCall {
    std::int64_t Position = 0;  // in bytes: where it read or wrote; 0 for SeekStart
    std::int32_t Value = 0;     // the value read or written (of a block, its first); 0 when none moved
    std::int16_t File = 0;      // 0 the data file, 1, 2, ... the temp files; -1 memory
    TFileCall Kind = TFileCall::Read;
    bool InMemory = false;      // the values in hand sorted in memory: no file call (File -1)
    std::int32_t Bytes = 0;     // the bytes moved: 4 a value, fewer at the end of the file; for
                                // InMemory, 4 for each value sorted
    // Where the call's values start among those the record keeps of its calls: Bytes / 4
    // of them from First on.
    std::uint32_t First = 0;
    std::int64_t Count() const { return Bytes / 4; }
    bool IsStep() const { return InMemory || Kind == TFileCall::Read || Kind == TFileCall::Write; }
    bool operator==(const TSortCall& other) const {
        return Position == other.Position && Value == other.Value && File == other.File && Kind == other.Kind &&
               InMemory == other.InMemory && Bytes == other.Bytes;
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

// What a step does: nothing yet (step 0), form the initial runs (a method's reading
// scan, chunks sorted in memory, replacement selection), deal the data file's runs out
// to the temp files, merge them (back), or copy a scheme's one run onto the data file.
enum class TSortPhase { Start, Formation, Distribution, Merge, Copy };

// A step that makes no file call, beside the sorts in memory: a merge of a scheme's
// dummy runs alone (its output gets a dummy run), or the end of a merge phase.
enum class TStepMark : std::uint8_t { None, DummyMerge, PhaseEnd };

// One merge of a scheme's step: the files that give it a real run, those that give it
// a dummy one, and the length of the run it makes (0 for dummy runs alone).
struct TMergeOf {
    std::vector<int> Real;
    std::vector<int> Dummy;
    std::uint64_t Length = 0;
    bool operator==(const TMergeOf& other) const {
        return Real == other.Real && Dummy == other.Dummy && Length == other.Length;
    }
};

// The files after a step of the replay. A step is one read or write call, or the sort
// in memory of a chunk; the rewinds, seeks and truncations before it come with it.
struct TSortState {
    std::int64_t Step = 0;          // steps replayed
    std::int64_t CallsDone = 0;     // read and write calls replayed (the steps but the sorts in memory)
    std::int32_t Pass = 0;          // the step's pass, 1, 2, ...; 0 before the first call and while runs form
    std::uint64_t RunLength = 1;    // the run length L the formation made, or a scheme that deals every
                                    // pass takes in this pass, when its runs are all of one (the last
                                    // may be shorter); 0 when they come from the data or for another scheme
    std::uint64_t RunCount = 0;     // the pass's runs on the data file as it begins
    TSortPhase Phase = TSortPhase::Start;
    std::vector<std::vector<std::int32_t>> Contents;  // each file's values, the data file first
    std::vector<std::int64_t> Positions;              // each file's position, in values
    // Values read and not written back yet, where they were read, in the order memory
    // holds them (a chunk sorted in memory in its sorted order).
    std::vector<TValueAt> InHand;
    // While replacement selection forms its runs, once it has written a value: whether
    // each value of InHand is in its heap for the run after the one being written, as
    // the engine told (a value of a block read but not yet put into the heap is in
    // none). Empty otherwise.
    std::vector<bool> NextRun;
    std::vector<TSortCall> Calls;  // the step's calls: its rewinds and truncations, then its step
    std::vector<std::int32_t> Moved;   // the values the step moved, in the order it moved them
    std::vector<TValueAt> MovedFrom;   // where each was read (none for a read at the end)
    std::vector<TValueAt> MovedTo;     // and, for a write, where each went
    // Each file's runs as they stand, their lengths in order: the data file's as the
    // phase leaves them (a merge's longer runs), the temp files' as dealt.
    std::vector<std::vector<std::uint64_t>> Runs;
    // The data file's values the phase has written so far from its start (a merge, or a
    // formation writing back in memory): the rest still holds what came before.
    std::int64_t DataWritten = 0;
    // Each file's dummy runs as the step's phase begins, and the files the phase writes
    // (none before the scheme's first step).
    std::vector<std::uint64_t> Dummies;
    std::vector<int> Outputs;
    // Of a scheme whose distribution is a step of its own (empty for the others):
    // the step without a file call this is, or None.
    TStepMark Mark = TStepMark::None;
    // The files the step's merges read, and the merge under way (a dummy merge's, the
    // merge the read or write is of); no inputs outside a merge step.
    std::vector<int> Inputs;
    TMergeOf Merge;
    // Each file's real runs not merged yet (those of an input whose values have all gone
    // out no more), and its dummy runs as the step leaves them; and the values at the
    // start of each input that are runs merged already.
    std::vector<std::uint64_t> RunsLeft;
    std::vector<std::int64_t> MergedValues;
    std::vector<std::uint64_t> DummiesLeft;
    // A phase's end: the inputs that ran out of runs; the files the next phase writes
    // are then Outputs (none after the last).
    std::vector<int> RanOut;
    std::vector<int> Wrote;  // and the files the phase wrote
    // A perfect distribution's level (1, 2, ...) and each file's runs at it, dummy ones
    // included (0 for the data file), during the distribution and after; 0 and empty
    // for a scheme that has none.
    std::uint32_t Level = 0;
    std::vector<std::uint64_t> Targets;
    std::vector<std::uint64_t> TargetDummies;  // of them, the dummy runs
    // The run (0, 1, ...) of Runs[file] that value index of file is in; past the runs
    // listed, each value a run of its own.
    std::uint64_t RunOf(int file, std::int64_t index) const;
    bool operator==(const TSortState& other) const;
};

// The calls of one sort, in order, with the passes they make, from the data the data
// file held as the sort began and the method it sorted by. The files are the data file
// and the method's temp files (more when a call named a higher file).
class TSortRecord {
public:
    explicit TSortRecord(std::vector<std::int32_t> data, const TSortMethod& method = TSortMethod());

    // A call, in the order the sort made it; values holds the bytes it moved (Bytes of
    // them), nullptr for a call of one value, which is call.Value.
    void Add(const TSortCall& call, const unsigned char* values = nullptr);
    // The formation in memory has sorted the values in hand: a step of its own, memory
    // holding them in the order the engine told by ValueMoved before it.
    void SortedInMemory(std::uint64_t values);
    // Replacement selection has put the value read from fromIndex of the data file into
    // its heap, for run run.
    void ValueHeld(std::uint64_t fromIndex, std::uint64_t run);
    // The initial runs are formed: the passes merge these.
    void RunsFormed(const TRunLengths& runs);
    // The calls so far have completed a pass.
    void PassDone();
    // A scheme's step begins, writing outputs, the files holding tapes (SchemeStep of
    // TSortObserver).
    void SchemeStep(TSchemeStep step, const std::vector<int>& outputs, const std::vector<TTapeRuns>& tapes);
    // A value taken from fromIndex of fromFile for toFile, before its write.
    void ValueMoved(int fromFile, std::uint64_t fromIndex, int toFile);

    const std::vector<std::int32_t>& Data() const { return Data_; }
    const TSortMethod& Method() const { return Method_; }
    const std::vector<TSortCall>& Calls() const { return Calls_; }
    // The data file and the temp files.
    int Files() const { return Files_; }
    // The steps in all (read and write calls, and the sorts in memory), the read and
    // write calls alone, and the passes.
    std::int64_t Steps() const { return std::int64_t(StepCalls_.size()); }
    std::int64_t CallSteps() const {
        return Steps() - std::int64_t(MemorySteps_.size()) - std::int64_t(MarkSteps_.size());
    }
    std::int32_t Passes() const { return std::int32_t(PassEnds_.size()); }
    // The steps that form the initial runs, before pass 1: none for straight runs.
    std::int64_t FormationSteps() const { return FormationSteps_; }
    // The first step of pass (1 ... Passes()), and the last; a scheme's first phase
    // starts after its distribution.
    std::int64_t PassStart(std::int32_t pass) const;
    std::int64_t PassEnd(std::int32_t pass) const { return PassEnds_[std::size_t(pass - 1)]; }
    // The pass of step: 0 for step 0 and the formation's steps; Passes() + 1 past the
    // last pass's end (a record of a sort that failed in its pass).
    std::int32_t PassOf(std::int64_t step) const;
    // The initial runs as the engine told them formed (the data file as it is, runs of
    // one value, when it told none).
    TRunLengths FormedRuns() const { return Formed(); }

    // The tapes a pass (1 ... Passes(); 0: a distribution of its own) left, each file's dummy runs and its real runs'
    // lengths, as the scheme's next step began; empty when the engine told no step
    // after it.
    std::vector<TTapeRuns> TapesAfter(std::int32_t pass) const;

    // The state after step (0 ... Steps()): from the snapshot before it, replayed
    // forward to it. A step reached backward is the same as reached forward.
    TSortState StateAt(std::int64_t step) const;

private:
    // The files at a point of the record (the start, the runs formed, each pass's
    // end), to replay from.
    struct TSnapshot {
        std::size_t NextCall = 0;
        std::int64_t Step = 0;
        std::vector<std::vector<std::int32_t>> Contents;
        std::vector<std::int64_t> Positions;
        std::vector<TValueAt> InHand;
        std::int64_t DataWritten = 0;
        std::int32_t Pass = 0;  // the pass the calls from here on are in; 0 while runs form
        // Whether the formation has written a value, and the run of the last one written.
        bool FormationWrote = false;
        std::uint64_t FormationRun = 0;
    };
    // What one call moved, for the state of its step.
    struct TMoves {
        std::vector<std::int32_t> Values;
        std::vector<TValueAt> From;
        std::vector<TValueAt> To;
    };
    // Applies call index to state.
    void Apply(TSnapshot& state, std::size_t index, TMoves& moves) const;
    // A snapshot of the record as it stands: the last one replayed over the calls since.
    void TakeSnapshot();
    // Whether the method's scheme deals its runs out every pass, its distribution part of
    // each pass (its schemes' row says).
    bool DealsEveryPass() const;
    // Whether call index forms the initial runs.
    bool IsFormationCall(std::size_t index) const;
    TRunLengths Formed() const;
    // A scheme's step as the record keeps it: from which call on, its outputs, each
    // file's dummy runs, and each file's runs as shown during the step (all the runs
    // the file holds, those already read included; an output's as the step leaves it).
    struct TMark {
        std::size_t Call = 0;
        TSchemeStep Step = TSchemeStep::Distribution;
        std::vector<int> Outputs;
        std::vector<std::uint64_t> Dummies;
        std::vector<std::vector<std::uint64_t>> Held;   // as the step begins
        std::vector<std::vector<std::uint64_t>> Shown;  // as the step shows them
        std::uint64_t Runs = 0;                          // runs in all, dummy ones included
        std::vector<TTapeRuns> Tapes;                    // as the engine told them
        // Of a scheme whose distribution is a step of its own, a merge step's inputs and
        // its merges in order, those of dummy runs alone first (DummyMerges of them).
        std::vector<int> Inputs;
        std::vector<TMergeOf> Merges;
        std::uint64_t DummyMerges = 0;
        bool PhaseFirst = false;  // the first step of a merge phase
    };
    // A step without a file call: its step, what it is, its mark and its merge.
    struct TMarkStep {
        std::int64_t Step = 0;
        TStepMark Kind = TStepMark::None;
        std::size_t Mark = 0;
        std::uint64_t Merge = 0;
    };
    // Adds a step without a file call after the last one.
    void AddMarkStep(TStepMark kind, std::uint64_t merge);
    // Fills state's fields of a scheme with steps of its own, at mark (index into
    // Marks_), for a step that is markStep (nullptr for a call's step).
    void SchemeDetails(TSortState& state, std::size_t mark, const TMarkStep* markStep) const;
    // The mark of the step call index is in; nullptr before the first.
    const TMark* MarkOf(std::size_t index) const;

    std::vector<std::int32_t> Data_;
    TSortMethod Method_;
    std::vector<TSortCall> Calls_;
    std::vector<std::int32_t> Values_;
    std::vector<std::size_t> StepCalls_;     // the call index of each step
    std::vector<std::int64_t> MemorySteps_;  // the steps that sort in memory, ascending
    std::vector<std::int64_t> PassEnds_;     // the last step of each pass
    std::vector<TSnapshot> Snapshots_;       // ascending in Step, the start first
    TRunLengths Formed_;                     // the initial runs, as told
    bool FormedTold_ = false;
    std::int64_t FormationSteps_ = 0;
    std::size_t FormationCalls_ = 0;  // the calls made before the runs were formed
    int Files_ = 1;
    std::vector<TMark> Marks_;
    std::vector<TMarkStep> MarkSteps_;  // ascending in Step
    bool PhaseOpen_ = false;            // a merge phase's step has begun and the phase not ended
    // Where each written value came from, as the engine said (parallel to Values_; unset
    // for a read's values), and the sources said but not written yet, for each file.
    std::vector<TValueAt> Sources_;
    std::vector<std::vector<TValueAt>> Pending_;
    std::vector<std::size_t> PendingAt_;
    // For each sort in memory (its call's First), the order its chunk was told in.
    std::vector<std::vector<TValueAt>> Orders_;
    // Replacement selection: each data file value's run, and the call it was told before.
    struct THeldFor {
        bool Told = false;
        std::uint64_t Run = 0;
        std::size_t Call = 0;
    };
    std::vector<THeldFor> Held_;
};

// Records a sort: the engine's observer, whose call observer appends every call of the
// sort to the record (a block's with all its values) and whose PassDone marks the passes.
class TSortRecorder : public TSortObserver, public TFileCallObserver {
public:
    explicit TSortRecorder(std::vector<std::int32_t> data, const TSortMethod& method = TSortMethod())
        : Record_(std::move(data), method) {}

    TFileCallObserver* CallObserver() override { return this; }
    void FileCall(int file, TFileCall call, std::int64_t position, std::int32_t value, int bytes) override;
    void FileBlock(int file, TFileCall call, std::int64_t position, const unsigned char* bytes, int count) override;
    void SortedInMemory(std::uint64_t values) override;
    void ValueHeld(std::uint64_t fromIndex, std::uint64_t run) override;
    void RunsFormed(const TRunLengths& runs) override;
    void PassDone(std::int32_t pass) override;
    bool WantsMoves() const override { return true; }
    void ValueMoved(int fromFile, std::uint64_t fromIndex, int toFile) override;
    void SchemeStep(TSchemeStep step, const std::vector<int>& outputs, const std::vector<TTapeRuns>& tapes) override;

    const TSortRecord& Record() const { return Record_; }

private:
    TSortRecord Record_;
};

// Sorts the stream's values with SortWithMethod by method (the default method is
// SortKelvaro's sort, call for call), its temp files in tempFolder (the current
// directory when empty), and returns the record of every call it made. Reads the
// values first (not recorded). Throws what the sort throws. A record is made with one
// thread: the method's Threads is taken as 1, so that every value is heard in the order
// one thread moves it.
TSortRecord RecordSort(TFileStream& stream, const std::string& tempFolder, const TSortMethod& method = TSortMethod());

}  // namespace kelvaro
