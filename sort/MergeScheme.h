// The merge schemes, the two-phase one among them, written once over "tapes" that hold
// runs: one driver, and a row per scheme (its distribution and its next phase), run
// by two kinds of tape set: the sort's files (SortEngine.cpp), which move the values,
// and the cost model's (MethodModels.cpp), which only counts them. So the model is the
// sort's own bookkeeping, and the two can't drift apart.
//
// A tape is a file (0 the data file, 1, 2, ... the temp files) with its runs in order:
// first its dummy runs (empty runs of a perfect distribution that the data didn't
// fill, merged first), then its real runs, held as groups of runs of one length.
//
// Threading: plain code on the caller's thread.
#pragma once

#include "SortMethod.h"

#include <algorithm>
#include <cstdint>
#include <deque>
#include <vector>

namespace kelvaro {

// What a scheme does from its next call on: deal the runs out, merge them, copy the
// one run back onto the data file, or nothing more.
enum class TSchemeStep : std::uint8_t { Distribution, Merge, Copy, Done };

// The runs a file of a scheme holds as a step begins: its dummy runs, then the lengths
// of its real runs still to be read, in order.
struct TTapeRuns {
    std::uint64_t Dummies = 0;
    std::vector<std::uint64_t> Lengths;
};

// count runs of length values each.
struct TRunGroup {
    std::uint64_t Length = 0;
    std::uint64_t Count = 0;
};

// One run of a merge: its file and its length in values.
struct TMergeInput {
    int File = 0;
    std::uint64_t Length = 0;
};

// The runs of a file, dummy runs first.
class TTape {
public:
    explicit TTape(int file = 0) : File_(file) {}

    int File() const { return File_; }
    std::uint64_t Dummies() const { return Dummies_; }
    // Runs, dummy ones included.
    std::uint64_t Count() const { return Dummies_ + Real_; }
    std::uint64_t Values() const { return Values_; }
    bool IsEmpty() const { return Count() == 0; }
    // The length of the first real run (the tape must hold one).
    std::uint64_t FrontLength() const { return Runs_.front().Length; }
    // How many merges in a row take the same kind of run from this tape: its dummy
    // runs while it has any, else its runs of the first run's length.
    std::uint64_t FrontRepeats() const { return Dummies_ > 0 ? Dummies_ : Runs_.front().Count; }

    void AddDummies(std::uint64_t count) { Dummies_ += count; }
    void Add(std::uint64_t length, std::uint64_t count) {
        if (count == 0) {
            return;
        }
        if (!Runs_.empty() && Runs_.back().Length == length) {
            Runs_.back().Count += count;
        } else {
            Runs_.push_back({length, count});
        }
        Real_ += count;
        Values_ += length * count;
    }
    // Takes count runs from the front: dummy runs while it has them, else real ones of
    // one length (count <= FrontRepeats()).
    void Take(std::uint64_t count) {
        if (Dummies_ > 0) {
            Dummies_ -= count;
            return;
        }
        TRunGroup& front = Runs_.front();
        front.Count -= count;
        Real_ -= count;
        Values_ -= front.Length * count;
        if (front.Count == 0) {
            Runs_.pop_front();
        }
    }
    // A run of length values written right after the tape's last real run joins it: one
    // run of their lengths summed (the tape must hold a real run).
    void Join(std::uint64_t length) {
        TRunGroup& back = Runs_.back();
        const std::uint64_t joined = back.Length + length;
        Values_ -= back.Length;
        --Real_;
        if (--back.Count == 0) {
            Runs_.pop_back();
        }
        Add(joined, 1);
    }
    const std::deque<TRunGroup>& Runs() const { return Runs_; }
    // Takes every real run, in order (the tape holds no dummy runs).
    std::vector<TRunGroup> TakeAll() {
        std::vector<TRunGroup> runs(Runs_.begin(), Runs_.end());
        Runs_.clear();
        Real_ = 0;
        Values_ = 0;
        return runs;
    }

private:
    int File_;
    std::uint64_t Dummies_ = 0;
    std::uint64_t Real_ = 0;
    std::uint64_t Values_ = 0;
    std::deque<TRunGroup> Runs_;
};

// The perfect distributions of a scheme over ways tapes, level by level: level 0 is
// one run on the first tape; each level holds the runs the next merge phase turns into
// the level below. Polyphase: (a1 + a2, a1 + a3, ..., a1 + ak, a1); cascade:
// (a1 + ... + ak, a1 + ... + a(k-1), ..., a1). Totals past 2^62 are held there.
std::vector<std::uint64_t> NextLevel(TMergeScheme scheme, const std::vector<std::uint64_t>& level);

// Deals runs one by one to ways tapes by the horizontal distribution (Knuth's
// Algorithm D): the levels are filled in turn, and within a level each run goes to
// the tape with the most of the level's runs still missing, the first such tape on a
// tie; what is still missing at the end are the tapes' dummy runs.
class THorizontalDeal {
public:
    THorizontalDeal(TMergeScheme scheme, int ways);
    // The tape (0 ... ways - 1) the next run goes to.
    int Next();
    // The runs each tape still misses at the current level: its dummy runs.
    const std::vector<std::uint64_t>& Missing() const { return Missing_; }

    // What count runs dealt from the start give each tape, and its dummy runs then, in
    // closed form: the same as count calls of Next.
    static void Counts(TMergeScheme scheme, int ways, std::uint64_t count, std::vector<std::uint64_t>& dealt,
                       std::vector<std::uint64_t>& missing);

private:
    TMergeScheme Scheme_;
    std::vector<std::uint64_t> Level_;
    std::vector<std::uint64_t> Missing_;
};

// The runs in their order as groups of runs of one length.
std::vector<TRunGroup> RunGroupsOf(const TRunLengths& runs);

// The tape set a scheme runs on: what each of its steps does to the files.
class TTapeIo {
public:
    virtual ~TTapeIo() = default;

    // Whether identical merges and deals may come as one call with a count (the
    // model), or must come one by one in the sort's order (the files).
    virtual bool Batched() const = 0;
    // A step of the scheme begins, writing outputs, the files holding tapes.
    virtual void StepBegins(TSchemeStep step, const std::vector<int>& outputs, const std::vector<TTape>& tapes) = 0;
    // The file is rewound to be written, and emptied first when emptied (every output
    // but the two-phase merge's data file, which is only ever rewound).
    virtual void OpenOutput(int file, bool emptied) = 0;
    // What was written, values values, goes out.
    virtual void CloseOutput(int file, std::uint64_t values) = 0;
    // The file is rewound, to be read from its start.
    virtual void OpenInput(int file) = 0;
    // The opened input is read one value ahead from now on: its first value now, each
    // next one as soon as the one before it is written, and once all values values are
    // read, one read more that finds its end.
    virtual void ReadAhead(int file, std::uint64_t values) = 0;
    // All values values of the input were read.
    virtual void CloseInput(int file, std::uint64_t values) = 0;
    // count runs of length values from the data file to file.
    virtual void Deal(int file, std::uint64_t length, std::uint64_t count) = 0;
    // Where the initial runs are formed as the distribution deals them, each written
    // straight onto its file: whether the data has another run to form (the files),
    // and the next run formed onto file, its length returned (at least 1).
    virtual bool MoreRuns() = 0;
    virtual std::uint64_t FormRun(int file) = 0;
    // The same in a batch (the model): count runs of length values formed onto file.
    virtual void Formed(int file, std::uint64_t length, std::uint64_t count) = 0;
    // count merges, each of one run from each of inputs[0 ... m - 1] onto out; of equal
    // values the later input's (the higher file's) first.
    virtual void Merge(const TMergeInput* inputs, int m, int out, std::uint64_t count) = 0;
    // Whether the runs are found again on every pass (the files of a natural sort): a
    // run written onto a file right after another whose last value is <= its first
    // joins it, one run when the file is read back. Each Deal and Merge then writes one
    // run, and Joined says whether it joined the one before. Not by default (the model,
    // which counts the initial runs' lengths).
    virtual bool FindsRuns() const { return false; }
    // Whether the run the last Deal or Merge onto file wrote joined the run before it.
    virtual bool Joined(int /*file*/) const { return false; }
    // A merge phase, phase 1, 2, ..., has ended.
    virtual void PhaseDone(std::int32_t phase) = 0;
    // The final copy onto the data file has ended.
    virtual void CopyDone() = 0;
};

// Runs the merge scheme of method over the initial runs on the data file, in their
// order, on io: the distribution, the merge phases and, where the last phase wrote
// elsewhere, the copy back onto the data file. Returns the merge phases made (a
// two-phase or balanced scheme's passes); at most one run: none, and nothing is touched.
// formed: the initial runs are formed as the distribution deals them, each written
// straight onto the file it goes to (io's FormRun, or Formed with initial, the runs
// the model takes), the data file read by the formation alone; then even one run is
// dealt, and copied back.
std::int32_t RunMergeScheme(const TSortMethod& method, const std::vector<TRunGroup>& initial, TTapeIo& io,
                            bool formed = false);

}  // namespace kelvaro
