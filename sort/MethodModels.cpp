#include "MethodModels.h"

#include "MergeScheme.h"
#include "MethodTable.h"
#include "PhaseLog.h"
#include "RunCost.h"
#include "SortEngine.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace kelvaro {

namespace {

std::uint64_t Blocks(std::uint64_t values, std::uint64_t block) { return values / block + (values % block != 0); }

// A scheme's files as the model counts them: what each file takes, written and read.
class TCostTapes final : public TTapeIo {
public:
    // boundWays: when above 0, the comparisons' bound counts boundWays - 1 for each
    // value merged, whatever the runs merged (the two-phase scheme's bound); else m - 1
    // for each value of a merge of m runs.
    // diskBlock: when above 0, the disk the files take is followed (Disk), each file in
    // whole blocks of diskBlock bytes, held[i] bytes in file i to begin with; a cost alone
    // follows none (its counts can't overflow then, whatever n). joinTests: the runs are
    // found again as the sort writes them (natural runs), one comparison for each run
    // written onto a file after another there, whether the two join; the model's runs,
    // of the initial runs' lengths, never do, so the count is the most the sort makes.
    TCostTapes(std::uint64_t block, std::size_t files, int boundWays, std::int64_t diskBlock = 0,
               std::vector<std::int64_t> held = {}, bool joinTests = false)
        : Block_(block), BoundWays_(boundWays), DiskBlock_(std::max<std::int64_t>(1, diskBlock)),
          TrackDisk_(diskBlock > 0), JoinTests_(joinTests), Held_(std::move(held)) {
        Held_.resize(files, 0);
        Consumed_.assign(files, 0);
        Wrote_.assign(files, false);
        for (std::int64_t& bytes : Held_) {
            bytes = InBlocks(bytes);
        }
    }

    bool Batched() const override { return true; }
    void StepBegins(TSchemeStep step, const std::vector<int>& outputs, const std::vector<TTape>& tapes) override {
        if (Log != nullptr) {
            Log->Step(step, outputs, tapes, Transfers(), Written);
        }
        Reads += FormationReads;  // the formation reads as the first distribution deals
        FormationReads = 0;
    }
    void OpenOutput(int file, bool emptied) override {
        Wrote_[std::size_t(file)] = false;
        if (emptied && TrackDisk_) {
            Held_[std::size_t(file)] = 0;
        }
    }
    void CloseOutput(int file, std::uint64_t values) override {
        Calls += Blocks(values, Block_);
        Bytes += 4 * values;
        Written += values;
        Writes += Blocks(values, Block_);
        if (!TrackDisk_) {
            return;
        }
        Held_[std::size_t(file)] = std::max(Held_[std::size_t(file)], InBlocks(std::int64_t(4 * values)));
        std::int64_t disk = 0;
        for (const std::int64_t bytes : Held_) {
            disk += bytes;
        }
        Disk = std::max(Disk, disk);
    }
    void OpenInput(int file) override { Consumed_[std::size_t(file)] = 0; }
    // The read after the last value that finds the end.
    void ReadAhead(int /*file*/, std::uint64_t /*values*/) override { ++Calls; }
    void CloseInput(int /*file*/, std::uint64_t values) override {
        Calls += Blocks(values, Block_);
        Bytes += 4 * values;
    }
    void Deal(int file, std::uint64_t length, std::uint64_t count) override {
        Consume(0, length * count);
        RunsWritten(file, count);
    }
    bool MoreRuns() override { return false; }
    std::uint64_t FormRun(int /*file*/) override { return 0; }
    void Formed(int, std::uint64_t, std::uint64_t) override {}
    // Each value of a merge of m runs: at most m - 1 comparisons.
    void Merge(const TMergeInput* inputs, int m, int out, std::uint64_t count) override {
        std::uint64_t values = 0;
        for (int i = 0; i < m; ++i) {
            values += inputs[i].Length;
            Consume(inputs[i].File, inputs[i].Length * count);
        }
        Comparisons += std::uint64_t((BoundWays_ > 0 ? BoundWays_ : m) - 1) * values * count;
        RunsWritten(out, count);
    }
    void PhaseDone(std::int32_t phase) override {
        if (Log != nullptr) {
            Log->PhaseDone(phase);
        }
    }
    void CopyDone() override {}

    // The reads and writes so far, as the files' counter has them.
    TTransfers Transfers() const {
        TTransfers made;
        made.Reads = Reads;
        made.Writes = Writes;
        return made;
    }

    std::uint64_t Calls = 0;
    std::uint64_t Bytes = 0;
    std::uint64_t Written = 0;
    std::uint64_t Comparisons = 0;  // the merges' bound, and the join tests counted
    std::int64_t Disk = 0;  // the most the files took at once
    std::uint64_t Reads = 0;   // the block reads that move values, the fill's and the formation's aside
    std::uint64_t Writes = 0;
    TPhaseLog* Log = nullptr;  // the phases kept, when asked for
    std::uint64_t FormationReads = 0;  // runs formed as they are dealt: the reads of the first step

private:
    // count runs written onto file: with joinTests, a comparison for each but the first
    // since the file was opened.
    void RunsWritten(int file, std::uint64_t count) {
        if (!JoinTests_ || count == 0) {
            return;
        }
        Comparisons += Wrote_[std::size_t(file)] ? count : count - 1;
        Wrote_[std::size_t(file)] = true;
    }

    // values more read from file: a block is read as its first value is wanted.
    void Consume(int file, std::uint64_t values) {
        std::uint64_t& consumed = Consumed_[std::size_t(file)];
        Reads += Blocks(consumed + values, Block_) - Blocks(consumed, Block_);
        consumed += values;
    }

    std::int64_t InBlocks(std::int64_t bytes) const { return (bytes + DiskBlock_ - 1) / DiskBlock_ * DiskBlock_; }

    std::uint64_t Block_;
    int BoundWays_;
    std::int64_t DiskBlock_;
    bool TrackDisk_;
    bool JoinTests_;
    std::vector<std::int64_t> Held_;
    std::vector<bool> Wrote_;  // with joinTests: the files written since they were opened
    std::vector<std::uint64_t> Consumed_;  // the values read from each file since it was rewound
};

// The comparisons' bound of a scheme's tapes: the two-phase scheme's counts k - 1 for
// every value of each pass.
int BoundWaysOf(const TSortMethod& method) { return SchemeRowOf(method.Scheme).DealsEveryPass ? method.Ways : 0; }

// The runs the model takes for n values: the formation's where the data doesn't enter,
// else initialRuns runs of about one length, the longer first.
std::vector<TRunGroup> ModelRuns(std::uint64_t n, const TSortMethod& method, std::uint64_t initialRuns) {
    if (!method.RunsFromData()) {  // runs of the formation's one length (1, M), the last what is left
        const auto length = std::uint64_t(FormationRowOf(method.Runs).RunLength(method));
        return RunGroupsOf(TRunLengths::Uniform(n, std::max<std::uint64_t>(length, 1)));
    }
    const std::uint64_t runs = std::clamp<std::uint64_t>(initialRuns, 1, n);
    std::vector<TRunGroup> groups;
    if (n % runs != 0) {
        groups.push_back({n / runs + 1, n % runs});
    }
    groups.push_back({n / runs, runs - n % runs});
    return groups;
}

// The cost of a sort, fill and formation included: its scheme run over counting tapes,
// its phases kept in phases when given.
TMethodCost SchemeCost(std::uint64_t n, const TSortMethod& method, const std::vector<TRunGroup>& runs,
                       TSortPhases* phases = nullptr) {
    const std::size_t files = std::size_t(TempFilesOf(method.Scheme, method.Ways)) + 1;
    TCostTapes tapes(std::uint64_t(method.Block), files, BoundWaysOf(method), 0, {},
                     method.Runs == TInitialRuns::Natural);
    // The memory formations read every value once and write it back (half their calls
    // each way), or, formed onto the scheme's files, leave the writes to the scheme.
    const bool formed = RunsFormedOntoFiles(n, method);
    const std::uint64_t formationCalls = FormationCallsOf(n, method);
    const std::uint64_t formationReads = method.UsesMemory() ? formationCalls / 2 : formationCalls;
    (formed ? tapes.FormationReads : tapes.Reads) = formationReads;
    tapes.Writes = formed ? 0 : formationCalls - formationReads;
    tapes.Written = formed ? 0 : FormationWritesOf(n, method);
    TPhaseLog log(formed);
    if (phases != nullptr) {
        if (!formed) {
            std::uint64_t count = 0;
            for (const TRunGroup& group : runs) {
                count += group.Count;
            }
            log.Formation(tapes.Transfers(), tapes.Written, count, files);
        }
        tapes.Log = &log;
    }
    TMethodCost cost;
    cost.Passes = RunMergeScheme(method, runs, tapes, formed);
    cost.Calls = Blocks(n, std::uint64_t(method.Block)) + (formed ? formationReads : formationCalls) + tapes.Calls;
    cost.Bytes = 4 * n + (formed ? 4 * n : FormationBytesOf(n, method)) + tapes.Bytes;
    cost.Written = tapes.Written;
    cost.Comparisons = FormationComparisonsOf(n, method) + tapes.Comparisons;
    cost.Reads = tapes.Reads;
    cost.Writes = tapes.Writes;
    if (phases != nullptr) {
        *phases = std::move(log.Rows);
    }
    return cost;
}

}  // namespace

TMethodCost TestCost(std::uint64_t n, const TSortMethod& method, const TRunLengths& initialRuns) {
    if (n < 1) {
        return {};
    }
    return SchemeCost(n, method, RunGroupsOf(initialRuns));
}

TSortPhases TestPhases(std::uint64_t n, const TSortMethod& method, const TRunLengths& initialRuns) {
    TSortPhases phases;
    if (n >= 1) {
        SchemeCost(n, method, RunGroupsOf(initialRuns), &phases);
    }
    return phases;
}

TMethodCost TestCost(std::int64_t n, const TSortMethod& method, std::uint64_t initialRuns) {
    if (n < 1) {
        return {};
    }
    const auto values = std::uint64_t(n);
    return SchemeCost(values, method, ModelRuns(values, method, initialRuns));
}

std::int64_t SchemeDiskBytes(std::int64_t n, const TSortMethod& method, std::int64_t blockBytes,
                             const std::vector<std::int64_t>& held) {
    if (n < 1) {
        return 0;
    }
    const auto values = std::uint64_t(n);
    std::vector<std::int64_t> files(1, std::int64_t(4 * values));
    files.insert(files.end(), held.begin(), held.end());
    const std::size_t count = std::size_t(TempFilesOf(method.Scheme, method.Ways)) + 1;
    TCostTapes tapes(std::uint64_t(method.Block), count, BoundWaysOf(method), std::max<std::int64_t>(1, blockBytes),
                     files);
    // The fill has written the data file while the temp files still hold what they held.
    tapes.OpenOutput(0, true);
    tapes.CloseOutput(0, values);
    RunMergeScheme(method, ModelRuns(values, method, ExpectedInitialRuns(n, method)), tapes,
                   RunsFormedOntoFiles(values, method));
    return tapes.Disk;
}

namespace {

using TWide = unsigned __int128;

// The calls of tests a ... b of step, 2 step, ... values, given those of a and b: where
// the tests between have one pass count and their calls lie on a line (the midway
// test's on it), an arithmetic sum; else the two halves. So a run of any number of
// tests costs a few evaluations a change of pass count; past budget evaluations a
// range is taken as a line.
TWide RangeCalls(std::int32_t step, const TSortMethod& method, std::int64_t a, std::int64_t b, TMethodCost atA,
                 TMethodCost atB, std::int64_t& budget) {
    if (b - a <= 1) {
        return TWide(atA.Calls) + (b > a ? atB.Calls : 0);
    }
    const std::int64_t mid = a + (b - a) / 2;
    const std::int64_t n = std::int64_t(step) * mid;
    const TMethodCost atMid = TestCost(n, method, ExpectedInitialRuns(n, method));
    --budget;
    const auto line = [&] {
        // Exactly on the line through a and b: (c(m) - c(a)) (b - a) = (c(b) - c(a)) (m - a).
        const __int128 rise = __int128(atB.Calls) - __int128(atA.Calls);
        return (__int128(atMid.Calls) - __int128(atA.Calls)) * (b - a) == rise * (mid - a);
    };
    if (budget <= 0 || (atA.Passes == atB.Passes && line())) {
        return (TWide(atA.Calls) + atB.Calls) * TWide(b - a + 1) / 2;
    }
    return RangeCalls(step, method, a, mid, atA, atMid, budget) + RangeCalls(step, method, mid, b, atMid, atB, budget) -
           atMid.Calls;
}

}  // namespace

std::uint64_t RunCalls(std::int32_t step, std::int32_t testsCount, const TSortMethod& method) {
    if (step < 1 || testsCount < 1) {
        return 0;
    }
    const auto cost = [&](std::int64_t i) {
        const std::int64_t n = std::int64_t(step) * i;
        return TestCost(n, method, ExpectedInitialRuns(n, method));
    };
    // The lines between tests with one pass count: exact for a scheme that deals every
    // pass with one value a call, whose calls grow by the same step with each test while
    // the passes stay (the default's run costs a few evaluations whatever its tests);
    // for the others each test's cost where there are few, the lines past that.
    constexpr std::int64_t few = 1 << 16;
    const bool onLines = SchemeRowOf(method.Scheme).DealsEveryPass && method.Block == 1;
    TWide calls = 0;
    if (testsCount <= few && !onLines) {
        for (std::int64_t i = 1; i <= testsCount; ++i) {
            calls += cost(i).Calls;
        }
    } else {
        std::int64_t budget = few;
        calls = RangeCalls(step, method, 1, testsCount, cost(1), cost(testsCount), budget);
    }
    const TWide most = std::numeric_limits<std::uint64_t>::max();
    return calls > most ? std::numeric_limits<std::uint64_t>::max() : std::uint64_t(calls);  // a run nobody will wait for
}

std::int64_t RunDiskBytesNeeded(std::int32_t step, std::int32_t testsCount, const TSortMethod& method,
                                std::int64_t blockBytes, const THeldFiles& held) {
    if (SchemeRowOf(method.Scheme).DealsEveryPass) {
        return RunDiskBytesNeeded(step, testsCount, method.Ways, blockBytes, held);
    }
    if (step < 1 || testsCount < 1) {
        return 0;
    }
    const std::int64_t block = std::max<std::int64_t>(1, blockBytes);
    const auto inBlocks = [block](std::int64_t bytes) { return (bytes + block - 1) / block * block; };
    std::vector<std::int64_t> heldTemp;
    std::int64_t heldAll = 0;
    for (int i = 0; i < TempFilesOf(method.Scheme, method.Ways); ++i) {
        heldTemp.push_back(std::size_t(i) < held.Temp.size() ? inBlocks(held.Temp[std::size_t(i)]) : 0);
        heldAll += heldTemp.back();
    }
    const std::int64_t n = std::int64_t(step) * testsCount;
    return SchemeDiskBytes(n, method, block, heldTemp) - inBlocks(held.Data) - heldAll;
}

}  // namespace kelvaro
