#include "SortRecord.h"

#include <algorithm>
#include <utility>

namespace kelvaro {

namespace {

// A read from the data file or a write to a temp file deals; the reverse merges.
TSortPhase PhaseOf(const TSortCall& call) {
    const bool data = call.File == 0;
    return (call.Kind == TFileCall::Read) == data ? TSortPhase::Distribution : TSortPhase::Merge;
}

// The lengths of runs, listed.
std::vector<std::uint64_t> Listed(const TRunLengths& runs) {
    std::vector<std::uint64_t> lengths(runs.Count());
    for (std::uint64_t j = 0; j < lengths.size(); ++j) {
        lengths[j] = runs.Length(j);
    }
    return lengths;
}

}  // namespace

bool TSortState::operator==(const TSortState& other) const {
    return Step == other.Step && CallsDone == other.CallsDone && Pass == other.Pass &&
           RunLength == other.RunLength && RunCount == other.RunCount && Phase == other.Phase &&
           Contents == other.Contents && Positions == other.Positions && InHand == other.InHand &&
           NextRun == other.NextRun && Calls == other.Calls && Moved == other.Moved && MovedFrom == other.MovedFrom &&
           MovedTo == other.MovedTo && Runs == other.Runs && DataWritten == other.DataWritten &&
           Dummies == other.Dummies && Outputs == other.Outputs;
}

std::uint64_t TSortState::RunOf(int file, std::int64_t index) const {
    const std::vector<std::uint64_t>& runs = Runs[std::size_t(file)];
    const auto at = std::uint64_t(index);
    std::uint64_t end = 0;
    for (std::size_t j = 0; j < runs.size(); ++j) {
        end += runs[j];
        if (at < end) {
            return j;
        }
    }
    return runs.size() + (at - end);
}

TSortRecord::TSortRecord(std::vector<std::int32_t> data, const TSortMethod& method)
    : Data_(std::move(data)), Method_(method), Files_(TempFilesOf(method.Scheme, method.Ways) + 1) {
    TSnapshot start;
    start.Contents.push_back(Data_);
    start.Positions.push_back(0);
    Snapshots_.push_back(std::move(start));
}

void TSortRecord::Add(const TSortCall& call, const unsigned char* values) {
    Files_ = std::max(Files_, int(call.File) + 1);
    TSortCall made = call;
    made.First = std::uint32_t(Values_.size());
    if (values == nullptr) {
        if (made.Count() > 0) {
            Values_.push_back(call.Value);
        }
    } else {
        for (std::int64_t v = 0; v < made.Count(); ++v) {
            Values_.push_back(DecodeValue(values + 4 * v));
        }
    }
    if (IsScheme()) {
        // A write's values are those the engine said it took for this file, in order.
        Sources_.resize(Values_.size());
        if (made.Kind == TFileCall::Write && std::size_t(made.File) < Pending_.size()) {
            std::vector<TValueAt>& pending = Pending_[std::size_t(made.File)];
            std::size_t& at = PendingAt_[std::size_t(made.File)];
            for (std::int64_t v = 0; v < made.Count() && at < pending.size(); ++v) {
                Sources_[made.First + std::size_t(v)] = pending[at++];
            }
            if (at == pending.size()) {
                pending.clear();
                at = 0;
            }
        }
    }
    Calls_.push_back(made);
    if (made.IsStep()) {
        StepCalls_.push_back(Calls_.size() - 1);
    }
}

void TSortRecord::ValueMoved(int fromFile, std::uint64_t fromIndex, int toFile) {
    if (Pending_.size() <= std::size_t(toFile)) {
        Pending_.resize(std::size_t(toFile) + 1);
        PendingAt_.resize(std::size_t(toFile) + 1, 0);
    }
    Pending_[std::size_t(toFile)].push_back(TValueAt{fromFile, std::int64_t(fromIndex), 0});
}

void TSortRecord::SchemeStep(TSchemeStep step, const std::vector<int>& outputs, const std::vector<TTapeRuns>& tapes) {
    TMark mark;
    mark.Call = Calls_.size();
    mark.Step = step;
    mark.Outputs = outputs;
    for (const TTapeRuns& tape : tapes) {
        mark.Dummies.push_back(tape.Dummies);
        mark.Runs += tape.Dummies + tape.Lengths.size();
    }
    if (Marks_.empty()) {
        // Before the distribution the data file holds the runs formed, the temp files nothing.
        mark.Held.assign(tapes.size(), {});
        mark.Held[0] = PassRuns_.empty() ? tapes[0].Lengths : Listed(PassRuns_[0]);
        mark.Runs = mark.Held[0].size();
    } else {
        // What the last step wrote is whole now: each output holds what its tape holds.
        TMark& last = Marks_.back();
        for (const int output : last.Outputs) {
            last.Shown[std::size_t(output)] = tapes[std::size_t(output)].Lengths;
        }
        mark.Held = last.Shown;
    }
    mark.Shown = mark.Held;
    Marks_.push_back(std::move(mark));
}

const TSortRecord::TMark* TSortRecord::MarkOf(std::size_t index) const {
    const auto after = std::upper_bound(Marks_.begin(), Marks_.end(), index,
                                        [](std::size_t call, const TMark& mark) { return call < mark.Call; });
    return after == Marks_.begin() ? nullptr : &*(after - 1);
}

void TSortRecord::SortedInMemory(std::uint64_t values) {
    TSortCall sorted;
    sorted.File = -1;
    sorted.InMemory = true;
    sorted.Bytes = std::int32_t(4 * values);
    Calls_.push_back(sorted);
    StepCalls_.push_back(Calls_.size() - 1);
    MemorySteps_.push_back(Steps());
}

void TSortRecord::RunsFormed(const TRunLengths& runs) {
    FormationSteps_ = Steps();
    FormationCalls_ = Calls_.size();
    PassRuns_.assign(1, runs);
    TakeSnapshot();
}

void TSortRecord::PassDone() {
    PassEnds_.push_back(Steps());
    if (!PassRuns_.empty()) {
        TRunLengths merged = PassRuns_.back();
        merged.MergeGroups(Ways());
        PassRuns_.push_back(std::move(merged));
    }
    TakeSnapshot();
}

void TSortRecord::TakeSnapshot() {
    // The last snapshot replayed to the last step made (the runs formed, a pass merged).
    TSnapshot next = Snapshots_.back();
    TMoves moves;
    const std::size_t end = StepCalls_.empty() ? 0 : StepCalls_.back() + 1;
    for (std::size_t i = next.NextCall; i < end; ++i) {
        Apply(next, i, moves);
    }
    next.NextCall = std::max(next.NextCall, end);
    next.Step = Steps();
    next.Pass = Passes() + 1;  // the calls from here on are the next pass's
    Snapshots_.push_back(std::move(next));
}

std::int64_t TSortRecord::PassStart(std::int32_t pass) const {
    if (pass <= 1 && IsScheme() && Marks_.size() > 1) {
        // A scheme's first phase starts after its distribution.
        const std::size_t call = Marks_[1].Call;
        return std::int64_t(std::lower_bound(StepCalls_.begin(), StepCalls_.end(), call) - StepCalls_.begin()) + 1;
    }
    return pass <= 1 ? FormationSteps_ + 1 : PassEnd(pass - 1) + 1;
}

std::int32_t TSortRecord::PassOf(std::int64_t step) const {
    if (step <= FormationSteps_) {
        return 0;
    }
    // Past the last pass's end, the pass that was under way when the record ended.
    return std::int32_t(std::lower_bound(PassEnds_.begin(), PassEnds_.end(), step) - PassEnds_.begin()) + 1;
}

TRunLengths TSortRecord::PassRuns(std::int32_t pass) const {
    const auto index = std::size_t(std::max(1, pass) - 1);
    if (index < PassRuns_.size()) {
        return PassRuns_[index];
    }
    // A record told of no formation (a sort that failed before it): runs of one value,
    // each pass ways times longer.
    TRunLengths runs = TRunLengths::Uniform(Data_.size(), 1);
    for (std::size_t p = 0; p < index; ++p) {
        runs.MergeGroups(Ways());
    }
    return runs;
}

std::uint64_t TSortRecord::RunLength(std::int32_t pass) const {
    // A chunk longer than the data makes one run of all of it.
    const TRunLengths runs = PassRuns(pass);
    return runs.IsUniform() ? std::min<std::uint64_t>(runs.UniformLength(), std::max<std::size_t>(1, Data_.size())) : 0;
}

void TSortRecord::Apply(TSnapshot& state, std::size_t index, TMoves& moves) const {
    const TSortCall& call = Calls_[index];
    moves = TMoves();
    if (call.InMemory) {
        // The chunk in hand sorted: memory holds it in order now, each value still
        // where it was read from.
        std::stable_sort(state.InHand.begin(), state.InHand.end(),
                         [](const TValueAt& a, const TValueAt& b) { return a.Value < b.Value; });
        for (const TValueAt& hand : state.InHand) {
            moves.Values.push_back(hand.Value);
        }
        return;
    }
    const auto file = std::size_t(call.File);
    if (state.Contents.size() <= file) {
        state.Contents.resize(file + 1);
        state.Positions.resize(file + 1, 0);
    }
    std::vector<std::int32_t>& values = state.Contents[file];
    const std::int64_t at = call.Position / 4;
    switch (call.Kind) {
    case TFileCall::SeekStart:
        state.Positions[file] = 0;
        if (file == 0) {
            state.DataWritten = 0;  // a phase starts over the data file
        }
        return;
    case TFileCall::Seek:
        state.Positions[file] = at;
        return;
    case TFileCall::Truncate:
        values.clear();
        return;
    case TFileCall::Read: {
        state.Positions[file] = (call.Position + call.Bytes) / 4;
        // The natural runs' scan reads to find where runs end and keeps nothing.
        const bool kept = !(Method_.Runs == TInitialRuns::Natural && index < FormationCalls_);
        for (std::int64_t v = 0; v < call.Count(); ++v) {
            const TValueAt from{call.File, at + v, Values_[call.First + std::size_t(v)]};
            moves.Values.push_back(from.Value);
            moves.From.push_back(from);
            if (kept) {
                state.InHand.push_back(from);
            }
        }
        return;
    }
    case TFileCall::Write: {
        state.Positions[file] = (call.Position + call.Bytes) / 4;
        const bool formation = index < FormationCalls_;
        const TRunLengths runs = PassRuns(std::max(1, state.Pass));
        TRunLengths merged = runs;  // what a merge makes of them, the output's runs
        if (!formation && file == 0) {
            merged.MergeGroups(Ways());
        }
        for (std::int64_t v = 0; v < call.Count(); ++v) {
            const std::int32_t value = Values_[call.First + std::size_t(v)];
            const std::int64_t to = at + v;
            if (values.size() <= std::size_t(to)) {
                values.resize(std::size_t(to) + 1, 0);
            }
            values[std::size_t(to)] = value;
            moves.Values.push_back(value);
            moves.To.push_back(TValueAt{call.File, to, value});
            if (file == 0) {
                state.DataWritten = std::max(state.DataWritten, to + 1);
            }
            if (formation) {
                state.FormationWrote = true;
                state.FormationLast = value;
            }
            auto taken = state.InHand.end();
            if (formation) {
                taken = TakenFromMemory(state.InHand, value);
            } else if (IsScheme()) {
                // Where the engine said the value came from.
                const TValueAt& source = Sources_[call.First + std::size_t(v)];
                taken = std::find_if(state.InHand.begin(), state.InHand.end(), [&source](const TValueAt& h) {
                    return h.File == source.File && h.Index == source.Index;
                });
            } else {
                taken = file == 0 ? TakenByMerge(state.InHand, value, to, runs, merged)
                                  : TakenByDeal(state.InHand, value, call.File, runs);
            }
            if (taken != state.InHand.end()) {
                if (!formation) {
                    moves.From.push_back(*taken);  // a formation's value comes from memory
                }
                state.InHand.erase(taken);
            }
        }
        return;
    }
    }
}

namespace {

// The run (0, 1, ...) of runs that value index of their file is in.
std::uint64_t RunIndexOf(const TRunLengths& runs, std::uint64_t index) {
    if (runs.IsUniform()) {
        return std::min(index / std::max<std::uint64_t>(1, runs.UniformLength()), runs.Count() - 1);
    }
    std::uint64_t end = 0;
    for (std::uint64_t j = 0; j < runs.Count(); ++j) {
        end += runs.Length(j);
        if (index < end) {
            return j;
        }
    }
    return runs.Count() - 1;
}

// The first value held equal to value (what a formation in memory writes back next).
std::vector<TValueAt>::iterator FirstEqual(std::vector<TValueAt>& hand, std::int32_t value) {
    return std::find_if(hand.begin(), hand.end(), [value](const TValueAt& h) { return h.Value == value; });
}

}  // namespace

std::vector<TValueAt>::iterator TSortRecord::TakenFromMemory(std::vector<TValueAt>& hand, std::int32_t value) const {
    return FirstEqual(hand, value);
}

std::vector<TValueAt>::iterator TSortRecord::TakenByDeal(std::vector<TValueAt>& hand, std::int32_t value, int temp,
                                                         const TRunLengths& runs) const {
    // A distribution deals the data file's values in their order, run j to temp file
    // j mod k + 1: the first value held of a run that goes to this temp file.
    const auto ways = std::uint64_t(Ways());
    const auto dealt = std::find_if(hand.begin(), hand.end(), [&](const TValueAt& h) {
        return h.File == 0 && h.Value == value && RunIndexOf(runs, std::uint64_t(h.Index)) % ways == std::uint64_t(temp - 1);
    });
    return dealt != hand.end() ? dealt : FirstEqual(hand, value);
}

std::vector<TValueAt>::iterator TSortRecord::TakenByMerge(std::vector<TValueAt>& hand, std::int32_t value,
                                                          std::int64_t output, const TRunLengths& runs,
                                                          const TRunLengths& merged) const {
    // A merge writes, of the first value held of each temp file whose current run it
    // belongs to, the smallest; of equal ones the higher temp file's. The current runs
    // are the group of k that makes the merged run output falls in.
    const auto ways = std::uint64_t(Ways());
    const std::uint64_t group = RunIndexOf(merged, std::uint64_t(output));
    auto best = hand.end();
    for (std::uint64_t i = 0; i < ways; ++i) {
        const auto oldest = std::find_if(hand.begin(), hand.end(),
                                         [i](const TValueAt& h) { return h.File == std::int32_t(i + 1); });
        const std::uint64_t run = group * ways + i;
        if (oldest == hand.end() || oldest->Value != value || run >= runs.Count()) {
            continue;
        }
        // Where the run lies in its temp file: after the runs dealt there before it.
        std::uint64_t start = 0;
        for (std::uint64_t j = i; j < run; j += ways) {
            start += runs.Length(j);
        }
        const auto at = std::uint64_t(oldest->Index);
        if (at >= start && at < start + runs.Length(run)) {
            best = oldest;  // the higher file's, of equal ones
        }
    }
    return best != hand.end() ? best : FirstEqual(hand, value);
}

TSortState TSortRecord::StateAt(std::int64_t step) const {
    step = std::clamp<std::int64_t>(step, 0, Steps());
    TSortState result;
    result.Step = step;
    result.CallsDone =
        step - std::int64_t(std::upper_bound(MemorySteps_.begin(), MemorySteps_.end(), step) - MemorySteps_.begin());
    result.Pass = PassOf(step);
    const TRunLengths runs = PassRuns(result.Pass);
    result.RunLength = RunLength(result.Pass);
    result.RunCount = runs.Count();
    // The last snapshot before the step (the start for step 0).
    auto snapshot = Snapshots_.begin();
    for (auto s = Snapshots_.begin(); s != Snapshots_.end(); ++s) {
        if (s->Step < step) {
            snapshot = s;
        }
    }
    TSnapshot state = *snapshot;
    state.Contents.resize(std::size_t(Files_));
    state.Positions.resize(std::size_t(Files_), 0);
    if (step > 0) {
        const std::size_t last = StepCalls_[std::size_t(step - 1)];
        const std::size_t first = step > 1 ? StepCalls_[std::size_t(step - 2)] + 1 : 0;
        for (std::size_t i = state.NextCall; i <= last; ++i) {
            TMoves moves;
            Apply(state, i, moves);
            if (i == last) {
                result.Moved = std::move(moves.Values);
                result.MovedFrom = std::move(moves.From);
                result.MovedTo = std::move(moves.To);
            }
        }
        result.Calls.assign(Calls_.begin() + std::ptrdiff_t(first), Calls_.begin() + std::ptrdiff_t(last) + 1);
        result.Phase = step <= FormationSteps_ ? TSortPhase::Formation : PhaseOf(Calls_[last]);
    }
    if (IsScheme() && step > 0) {
        const TMark* mark = MarkOf(StepCalls_[std::size_t(step - 1)]);
        if (mark != nullptr && step > FormationSteps_) {
            static constexpr TSortPhase phases[] = {TSortPhase::Distribution, TSortPhase::Merge, TSortPhase::Copy,
                                                    TSortPhase::Merge};
            result.Phase = phases[int(mark->Step)];
            result.Runs = mark->Shown;
            result.Runs.resize(std::size_t(Files_));
            result.Dummies = mark->Dummies;
            result.Dummies.resize(std::size_t(Files_), 0);
            result.Outputs = mark->Outputs;
            result.RunLength = 0;
            result.RunCount = mark->Runs;
            result.Contents = std::move(state.Contents);
            result.Positions = std::move(state.Positions);
            result.InHand = std::move(state.InHand);
            result.DataWritten = state.DataWritten;
            return result;
        }
    }
    // The runs as they stand: the data file's as the phase leaves them, each temp
    // file's the pass's runs dealt to it in turn.
    TRunLengths dataRuns = runs;
    if (result.Phase == TSortPhase::Merge) {
        dataRuns.MergeGroups(Ways());
    }
    result.Runs.assign(std::size_t(Files_), {});
    result.Runs[0] = Listed(dataRuns);
    const std::vector<std::uint64_t> dealt = Listed(runs);
    for (std::size_t j = 0; j < dealt.size(); ++j) {
        result.Runs[1 + j % std::size_t(Ways())].push_back(dealt[j]);
    }
    result.Contents = std::move(state.Contents);
    result.Positions = std::move(state.Positions);
    result.InHand = std::move(state.InHand);
    if (Method_.Runs == TInitialRuns::Replacement && result.Phase == TSortPhase::Formation && state.FormationWrote) {
        for (const TValueAt& hand : result.InHand) {
            result.NextRun.push_back(hand.Value < state.FormationLast);
        }
    }
    result.DataWritten = state.DataWritten;
    return result;
}

void TSortRecorder::FileCall(int file, TFileCall call, std::int64_t position, std::int32_t value, int bytes) {
    TSortCall made;
    made.Position = position;
    made.Value = value;
    made.File = std::int16_t(file);
    made.Kind = call;
    made.Bytes = bytes;
    Record_.Add(made);
}

void TSortRecorder::FileBlock(int file, TFileCall call, std::int64_t position, const unsigned char* bytes,
                              int count) {
    TSortCall made;
    made.Position = position;
    made.Value = count >= 4 ? DecodeValue(bytes) : 0;
    made.File = std::int16_t(file);
    made.Kind = call;
    made.Bytes = count;
    Record_.Add(made, bytes);
}

void TSortRecorder::SortedInMemory(std::uint64_t values) { Record_.SortedInMemory(values); }

void TSortRecorder::RunsFormed(const TRunLengths& runs) { Record_.RunsFormed(runs); }

void TSortRecorder::PassDone(std::int32_t /*pass*/) { Record_.PassDone(); }

void TSortRecorder::ValueMoved(int fromFile, std::uint64_t fromIndex, int toFile) {
    Record_.ValueMoved(fromFile, fromIndex, toFile);
}

void TSortRecorder::SchemeStep(TSchemeStep step, const std::vector<int>& outputs,
                               const std::vector<TTapeRuns>& tapes) {
    Record_.SchemeStep(step, outputs, tapes);
}

TSortRecord RecordSort(TFileStream& stream, const std::string& tempFolder, const TSortMethod& method) {
    std::vector<std::int32_t> data(std::size_t(stream.Size() / 4));
    stream.SeekStart();
    for (std::int32_t& value : data) {
        value = ReadValue(stream);
    }
    TSortRecorder recorder(std::move(data), method);
    SortWithMethod(stream, method, &recorder, tempFolder);
    return recorder.Record();
}

}  // namespace kelvaro
