#include "SortRecord.h"

#include "MethodTable.h"

#include <algorithm>
#include <utility>

namespace kelvaro {

namespace {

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
           Dummies == other.Dummies && Outputs == other.Outputs && Mark == other.Mark && Inputs == other.Inputs &&
           Merge == other.Merge && RunsLeft == other.RunsLeft && MergedValues == other.MergedValues &&
           DummiesLeft == other.DummiesLeft && RanOut == other.RanOut && Level == other.Level &&
           Targets == other.Targets && TargetDummies == other.TargetDummies && Wrote == other.Wrote;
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
    {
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

void TSortRecord::ValueHeld(std::uint64_t fromIndex, std::uint64_t run) {
    if (Held_.size() <= fromIndex) {
        Held_.resize(std::size_t(fromIndex) + 1);
    }
    Held_[std::size_t(fromIndex)] = THeldFor{true, run, Calls_.size()};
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
        // Before the distribution each file holds what its tape holds: the data file the
        // runs formed, the temp files nothing.
        for (const TTapeRuns& tape : tapes) {
            mark.Held.push_back(tape.Lengths);
        }
    } else {
        // What the last step wrote is whole now: each output holds what its tape holds.
        TMark& last = Marks_.back();
        for (const int output : last.Outputs) {
            last.Shown[std::size_t(output)] = tapes[std::size_t(output)].Lengths;
        }
        mark.Held = last.Shown;
    }
    mark.Shown = mark.Held;
    mark.Tapes = tapes;
    if (!DealsEveryPass() && step == TSchemeStep::Merge) {
        const auto count = [&tapes](int file) {
            return tapes[std::size_t(file)].Dummies + tapes[std::size_t(file)].Lengths.size();
        };
        // A phase's next step (cascade) reads what is left of the step before's inputs;
        // a phase's first step every file that holds runs but its outputs.
        mark.PhaseFirst = !(PhaseOpen_ && !Marks_.empty() && Marks_.back().Step == TSchemeStep::Merge);
        if (!mark.PhaseFirst) {
            for (const int file : Marks_.back().Inputs) {
                if (count(file) > 0) {
                    mark.Inputs.push_back(file);
                }
            }
        } else {
            for (int file = 0; file < int(tapes.size()); ++file) {
                if (count(file) > 0 && std::find(outputs.begin(), outputs.end(), file) == outputs.end()) {
                    mark.Inputs.push_back(file);
                }
            }
        }
        PhaseOpen_ = true;
        // Polyphase and cascade steps merge onto one output until their shortest input
        // is out of runs, one run from each input a merge, dummy runs first.
        const bool oneOutput = outputs.size() == 1 && (Method_.Scheme == TMergeScheme::Polyphase ||
                                                        Method_.Scheme == TMergeScheme::Cascade);
        if (oneOutput && !mark.Inputs.empty()) {
            std::uint64_t merges = count(mark.Inputs.front());
            for (const int file : mark.Inputs) {
                merges = std::min<std::uint64_t>(merges, count(file));
            }
            for (std::uint64_t i = 0; i < merges; ++i) {
                TMergeOf merge;
                for (const int file : mark.Inputs) {
                    const TTapeRuns& tape = tapes[std::size_t(file)];
                    if (i < tape.Dummies) {
                        merge.Dummy.push_back(file);
                    } else {
                        merge.Real.push_back(file);
                        merge.Length += tape.Lengths[std::size_t(i - tape.Dummies)];
                    }
                }
                mark.DummyMerges += merge.Real.empty() ? 1 : 0;
                mark.Merges.push_back(std::move(merge));
            }
        }
    }
    Marks_.push_back(std::move(mark));
    for (std::uint64_t i = 0; i < Marks_.back().DummyMerges; ++i) {
        AddMarkStep(TStepMark::DummyMerge, i);
    }
}

void TSortRecord::AddMarkStep(TStepMark kind, std::uint64_t merge) {
    if (StepCalls_.empty() || Marks_.empty()) {
        return;
    }
    // No call of its own: it replays to the step before's, whose next step's calls
    // stay its own.
    StepCalls_.push_back(StepCalls_.back());
    MarkSteps_.push_back(TMarkStep{Steps(), kind, Marks_.size() - 1, merge});
}

std::vector<TTapeRuns> TSortRecord::TapesAfter(std::int32_t pass) const {
    if (pass == 0) {  // a distribution of its own: as the first phase begins
        return !DealsEveryPass() && Marks_.size() > 1 && Marks_[0].Step == TSchemeStep::Distribution ? Marks_[1].Tapes
                                                                                                     : std::vector<TTapeRuns>();
    }
    if (pass < 1 || pass > Passes() || PassEnd(pass) < 1) {
        return {};
    }
    const std::size_t last = StepCalls_[std::size_t(PassEnd(pass) - 1)];
    for (const TMark& mark : Marks_) {
        if (mark.Call > last) {
            return mark.Tapes;
        }
    }
    return {};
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
    // The order memory holds the chunk in: where each value of it, as it will be
    // written back, was read, as the engine told before the sort.
    // The chunk goes back over the data file, or as a run onto the file the scheme
    // deals it to: the file whose values told are not all written yet.
    sorted.First = std::uint32_t(Orders_.size());
    std::size_t file = 0;
    for (std::size_t f = 0; f < Pending_.size(); ++f) {
        if (Pending_[f].size() > PendingAt_[f]) {
            file = f;
        }
    }
    if (file < Pending_.size()) {
        const std::vector<TValueAt>& pending = Pending_[file];
        Orders_.emplace_back(pending.begin() + std::ptrdiff_t(PendingAt_[file]), pending.end());
    } else {
        Orders_.emplace_back();
    }
    Calls_.push_back(sorted);
    StepCalls_.push_back(Calls_.size() - 1);
    MemorySteps_.push_back(Steps());
}

void TSortRecord::RunsFormed(const TRunLengths& runs) {
    if (Marks_.size() == 1 && !Marks_.front().Held.empty() && Marks_.front().Held[0].empty()) {
        // Formed as the distribution dealt them: the data file keeps the values they
        // were formed from, in the runs' places, until a phase writes it.
        Marks_.front().Held[0] = Listed(runs);
        Marks_.front().Shown[0] = Marks_.front().Held[0];
    }
    FormationSteps_ = Steps();
    FormationCalls_ = Calls_.size();
    Formed_ = runs;
    FormedTold_ = true;
    TakeSnapshot();
}

void TSortRecord::PassDone() {
    if (!DealsEveryPass() && PhaseOpen_) {
        AddMarkStep(TStepMark::PhaseEnd, 0);
    }
    PhaseOpen_ = false;
    PassEnds_.push_back(Steps());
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
    if (pass <= 1 && !DealsEveryPass() && Marks_.size() > 1) {
        // A scheme whose distribution is a step of its own: its first phase starts after it.
        const std::size_t call = Marks_[1].Call;
        std::int64_t start =
            std::int64_t(std::lower_bound(StepCalls_.begin(), StepCalls_.end(), call) - StepCalls_.begin()) + 1;
        for (const TMarkStep& m : MarkSteps_) {  // the first phase's merges of dummy runs alone come first
            if (m.Mark == 1 && m.Kind == TStepMark::DummyMerge) {
                start = std::min(start, m.Step);
            }
        }
        return start;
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

bool TSortRecord::IsFormationCall(std::size_t index) const {
    if (FormedTold_) {
        return index < FormationCalls_;
    }
    // Not told (a sort that failed while it formed them): the calls before its first step.
    return Marks_.empty() || index < Marks_.front().Call;
}

void TSortRecord::Apply(TSnapshot& state, std::size_t index, TMoves& moves) const {
    const TSortCall& call = Calls_[index];
    moves = TMoves();
    if (call.InMemory) {
        // The chunk in hand sorted: memory holds it in the order the engine told, each
        // value still where it was read from.
        std::vector<TValueAt> sorted;
        for (const TValueAt& from : Orders_[call.First]) {
            const auto held = std::find_if(state.InHand.begin(), state.InHand.end(), [&from](const TValueAt& h) {
                return h.File == from.File && h.Index == from.Index;
            });
            if (held != state.InHand.end()) {
                sorted.push_back(*held);
                state.InHand.erase(held);
            }
        }
        // The step moves the chunk; values of runs before it may still wait in the
        // buffers of the files they go to.
        const std::size_t chunk = Orders_[call.First].empty() ? state.InHand.size() : sorted.size();
        sorted.insert(sorted.end(), state.InHand.begin(), state.InHand.end());
        state.InHand = std::move(sorted);
        for (std::size_t i = 0; i < chunk; ++i) {
            moves.Values.push_back(state.InHand[i].Value);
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
    const bool formation = IsFormationCall(index);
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
        // A formation that holds nothing in memory (the natural runs' scan) reads to find
        // where runs end and keeps nothing.
        const bool kept = !(formation && !Method_.UsesMemory());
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
            // Where the engine said the value came from.
            const TValueAt& source = Sources_[call.First + std::size_t(v)];
            const auto taken = std::find_if(state.InHand.begin(), state.InHand.end(), [&source](const TValueAt& h) {
                return h.File == source.File && h.Index == source.Index;
            });
            if (formation) {
                state.FormationWrote = true;
                if (taken != state.InHand.end() && std::size_t(taken->Index) < Held_.size()) {
                    state.FormationRun = Held_[std::size_t(taken->Index)].Run;
                }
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

TSortState TSortRecord::StateAt(std::int64_t step) const {
    step = std::clamp<std::int64_t>(step, 0, Steps());
    TSortState result;
    result.Step = step;
    const auto markAt = std::lower_bound(MarkSteps_.begin(), MarkSteps_.end(), step,
                                         [](const TMarkStep& m, std::int64_t s) { return m.Step < s; });
    const TMarkStep* markStep = markAt != MarkSteps_.end() && markAt->Step == step ? &*markAt : nullptr;
    result.CallsDone =
        step - std::int64_t(std::upper_bound(MemorySteps_.begin(), MemorySteps_.end(), step) - MemorySteps_.begin()) -
        std::int64_t(markAt - MarkSteps_.begin()) - (markStep != nullptr ? 1 : 0);
    result.Pass = PassOf(step);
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
    std::size_t last = 0;
    if (markStep != nullptr) {
        // No call of its own: the files as the calls before it left them (a dummy merge
        // after the rewinds and truncations its step began with).
        last = StepCalls_[std::size_t(step - 1)];
        const TMark& own = Marks_[markStep->Mark];
        std::size_t to = last;
        if (markStep->Kind == TStepMark::DummyMerge) {
            // Its step's rewinds and its output emptied: the calls up to the step's first
            // read or write.
            std::size_t next = std::max(own.Call, last + 1);
            while (next < Calls_.size() && !Calls_[next].IsStep()) {
                ++next;
            }
            to = std::max(last, next - 1);
        }
        for (std::size_t i = state.NextCall; i <= to && i < Calls_.size(); ++i) {
            TMoves moves;
            Apply(state, i, moves);
        }
    } else if (step > 0) {
        last = StepCalls_[std::size_t(step - 1)];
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
    }
    const TMark* mark = markStep != nullptr                   ? &Marks_[markStep->Mark]
                        : step > 0 && !IsFormationCall(last) ? MarkOf(last)
                                                             : nullptr;
    result.Runs.assign(std::size_t(Files_), {});
    if (mark != nullptr) {
        // A step of the scheme: what the engine said of it as it began.
        static constexpr TSortPhase phases[] = {TSortPhase::Distribution, TSortPhase::Merge, TSortPhase::Copy,
                                                TSortPhase::Merge};
        result.Phase = phases[int(mark->Step)];
        result.Runs = mark->Shown;
        result.Runs.resize(std::size_t(Files_));
        result.Dummies = mark->Dummies;
        result.Dummies.resize(std::size_t(Files_), 0);
        result.Outputs = mark->Outputs;
        result.RunCount = mark->Runs;
        // A scheme that deals every pass takes the runs the data file held as the
        // pass began, all of one length when the formation's were.
        const std::vector<std::uint64_t>& taken = mark->Held[0];
        result.RunLength = DealsEveryPass() && Formed().IsUniform() && !taken.empty() ? taken.front() : 0;
    } else {
        // Before the scheme's first step: the formation's runs on the data file.
        const TRunLengths formed = Formed();
        result.Phase = step > 0 ? TSortPhase::Formation : TSortPhase::Start;
        result.Runs[0] = Listed(formed);
        if (step > 0 && !Marks_.empty() && RunsFormedOntoFiles(Data_.size(), Method_)) {
            // Formed straight onto the scheme's files: each run where it was dealt.
            const std::vector<std::vector<std::uint64_t>>& dealt = Marks_.front().Shown;
            for (std::size_t f = 1; f < dealt.size() && f < result.Runs.size(); ++f) {
                result.Runs[f] = dealt[f];
            }
        }
        result.RunCount = formed.Count();
        result.RunLength =
            formed.IsUniform() ? std::min<std::uint64_t>(formed.UniformLength(), std::max<std::size_t>(1, Data_.size()))
                               : 0;
    }
    if (result.Phase == TSortPhase::Formation && state.FormationWrote && !Held_.empty()) {
        // Replacement selection: the values in its heap for the run after the one being
        // written, as the engine told them in (a value read but not put in yet is in none).
        for (const TValueAt& hand : state.InHand) {
            const std::size_t at = std::size_t(hand.Index);
            const bool told = at < Held_.size() && Held_[at].Told && Held_[at].Call <= last + 1;
            result.NextRun.push_back(told && Held_[at].Run > state.FormationRun);
        }
    }
    result.Contents = std::move(state.Contents);
    result.Positions = std::move(state.Positions);
    result.InHand = std::move(state.InHand);
    result.DataWritten = state.DataWritten;
    if (mark != nullptr && !DealsEveryPass()) {
        SchemeDetails(result, std::size_t(mark - Marks_.data()), markStep);
    }
    return result;
}

void TSortRecord::SchemeDetails(TSortState& state, std::size_t at, const TMarkStep* markStep) const {
    const TMark& mark = Marks_[at];
    const std::size_t files = std::size_t(Files_);
    const auto count = [](const TTapeRuns& tape) { return tape.Dummies + tape.Lengths.size(); };
    // The perfect distribution's level and targets: the runs each temp file holds, dummy
    // ones included, as the first merge phase begins.
    if ((Method_.Scheme == TMergeScheme::Polyphase || Method_.Scheme == TMergeScheme::Cascade) && Marks_.size() > 1 &&
        Marks_[0].Step == TSchemeStep::Distribution) {
        const std::vector<TTapeRuns>& dealt = Marks_[1].Tapes;
        std::vector<std::uint64_t> targets;
        for (std::size_t f = 1; f < dealt.size() && int(f) <= Method_.Ways; ++f) {
            targets.push_back(count(dealt[f]));
        }
        std::vector<std::uint64_t> level(targets.size(), 0);
        if (!level.empty()) {
            level[0] = 1;
        }
        for (std::uint32_t l = 0; l < 64 && !level.empty(); ++l) {
            if (level == targets) {
                state.Level = l;
                state.Targets.assign(files, 0);
                std::copy(targets.begin(), targets.end(), state.Targets.begin() + 1);
                state.TargetDummies.assign(files, 0);
                for (std::size_t f = 1; f < dealt.size() && f < files; ++f) {
                    state.TargetDummies[f] = dealt[f].Dummies;
                }
                break;
            }
            level = NextLevel(Method_.Scheme, level);
        }
    }
    const TMark* next = at + 1 < Marks_.size() ? &Marks_[at + 1] : nullptr;
    std::size_t first = at;  // the phase's first step
    while (first > 0 && !Marks_[first].PhaseFirst && Marks_[first - 1].Step == TSchemeStep::Merge) {
        --first;
    }
    if (markStep != nullptr && markStep->Kind == TStepMark::PhaseEnd) {
        state.Mark = TStepMark::PhaseEnd;
        for (std::size_t m = first; m <= at; ++m) {
            for (const int file : Marks_[m].Inputs) {
                if (std::find(state.Inputs.begin(), state.Inputs.end(), file) == state.Inputs.end()) {
                    state.Inputs.push_back(file);
                }
            }
        }
        std::sort(state.Inputs.begin(), state.Inputs.end());
        for (std::size_t m = first; m <= at; ++m) {
            for (const int file : Marks_[m].Outputs) {
                if (std::find(state.Wrote.begin(), state.Wrote.end(), file) == state.Wrote.end()) {
                    state.Wrote.push_back(file);
                }
            }
        }
        if (next != nullptr) {
            state.Runs = next->Held;
            state.Runs.resize(files);
            state.Dummies = next->Dummies;
            state.Dummies.resize(files, 0);
            state.RunCount = next->Runs;
            state.Outputs = next->Step == TSchemeStep::Done ? std::vector<int>() : next->Outputs;
            for (const int file : state.Inputs) {
                if (std::size_t(file) < next->Tapes.size() && count(next->Tapes[std::size_t(file)]) == 0) {
                    state.RanOut.push_back(file);
                }
            }
        }
    } else if (mark.Step == TSchemeStep::Merge) {
        state.Inputs = mark.Inputs;
    }
    // The merge under way, and the merges begun.
    std::uint64_t begun = 0;
    if (markStep != nullptr && markStep->Kind == TStepMark::DummyMerge) {
        state.Mark = TStepMark::DummyMerge;
        state.Merge = mark.Merges[markStep->Merge];
        begun = markStep->Merge + 1;
    } else if (markStep != nullptr) {
        begun = mark.Merges.size();
    } else if (!mark.Merges.empty() && !state.Calls.empty()) {
        const std::size_t out = std::size_t(mark.Outputs.front());
        const TSortCall& call = state.Calls.back();
        const std::uint64_t written = out < state.Contents.size() ? state.Contents[out].size() : 0;
        const std::uint64_t value =
            call.Kind == TFileCall::Write && call.File == int(out) ? written - std::min<std::uint64_t>(written, state.Moved.size()) : written;
        std::size_t j = std::size_t(mark.DummyMerges);
        std::uint64_t end = 0;
        for (; j < mark.Merges.size(); ++j) {
            end += mark.Merges[j].Length;
            if (value < end) {
                break;
            }
        }
        j = std::min(j, mark.Merges.size() - 1);
        // A read ahead is of the next merge its file gives a real run to.
        const auto dummyOf = [&](std::size_t m) {
            const std::vector<int>& dummy = mark.Merges[m].Dummy;
            return std::find(dummy.begin(), dummy.end(), call.File) != dummy.end();
        };
        while (call.Kind == TFileCall::Read && j + 1 < mark.Merges.size() && dummyOf(j)) {
            ++j;
        }
        state.Merge = mark.Merges[j];
        begun = j + 1;
    }
    state.DummiesLeft = state.Dummies;
    state.DummiesLeft.resize(files, 0);
    if (state.Mark != TStepMark::PhaseEnd) {
        for (const int file : state.Inputs) {
            std::uint64_t& dummies = state.DummiesLeft[std::size_t(file)];
            dummies -= std::min(dummies, begun);
        }
        if (!mark.Outputs.empty() && !mark.Merges.empty()) {
            state.DummiesLeft[std::size_t(mark.Outputs.front())] += std::min(begun, mark.DummyMerges);
        }
    }
    // An input's runs whose values have all been read and are in hand no more are merged.
    state.RunsLeft.assign(files, 0);
    state.MergedValues.assign(files, 0);
    for (std::size_t f = 0; f < files; ++f) {
        const std::vector<std::uint64_t>& runs = state.Runs[f];
        const bool input = std::find(state.Inputs.begin(), state.Inputs.end(), int(f)) != state.Inputs.end();
        if (!input) {
            state.RunsLeft[f] = runs.size();
            continue;
        }
        std::int64_t consumed = f < state.Positions.size() ? state.Positions[f] : 0;
        for (const TValueAt& hand : state.InHand) {
            consumed -= hand.File == int(f) ? 1 : 0;
        }
        std::uint64_t end = 0;
        std::size_t done = 0;
        while (done < runs.size() && std::int64_t(end + runs[done]) <= consumed) {
            end += runs[done];
            ++done;
        }
        state.RunsLeft[f] = runs.size() - done;
        state.MergedValues[f] = std::int64_t(end);
    }
}

TRunLengths TSortRecord::Formed() const {
    // Told of no formation (a sort that failed before it): the data file as it is.
    return FormedTold_ ? Formed_ : TRunLengths::Uniform(Data_.size(), 1);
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

void TSortRecorder::ValueHeld(std::uint64_t fromIndex, std::uint64_t run) { Record_.ValueHeld(fromIndex, run); }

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
    TSortMethod oneThread = method;
    oneThread.Threads = 1;
    TSortRecorder recorder(std::move(data), oneThread);
    SortWithMethod(stream, oneThread, &recorder, tempFolder);
    return recorder.Record();
}

}  // namespace kelvaro

namespace kelvaro {

bool TSortRecord::DealsEveryPass() const {
    const TSchemeRow* row = FindScheme(Method_.Scheme);
    return row != nullptr && row->DealsEveryPass;
}

}  // namespace kelvaro
