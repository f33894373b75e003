#include "SortRecord.h"

#include <algorithm>
#include <utility>

namespace kelvaro {

namespace {

bool IsStep(const TSortCall& call) { return call.Kind == TFileCall::Read || call.Kind == TFileCall::Write; }

// A read from the data file or a write to a temp file deals; the reverse merges.
TSortPhase PhaseOf(const TSortCall& call) {
    const bool data = call.File == 0;
    return (call.Kind == TFileCall::Read) == data ? TSortPhase::Distribution : TSortPhase::Merge;
}

}  // namespace

bool TSortState::operator==(const TSortState& other) const {
    return Step == other.Step && Pass == other.Pass && RunLength == other.RunLength && Phase == other.Phase &&
           Contents == other.Contents && Positions == other.Positions && InHand == other.InHand &&
           Calls == other.Calls && MovedFrom == other.MovedFrom && MovedTo == other.MovedTo;
}

TSortRecord::TSortRecord(std::vector<std::int32_t> data) : Data_(std::move(data)) {
    TSnapshot start;
    start.Contents.push_back(Data_);
    start.Positions.push_back(0);
    PassSnapshots_.push_back(std::move(start));
}

void TSortRecord::Add(const TSortCall& call) {
    Files_ = std::max(Files_, int(call.File) + 1);
    Calls_.push_back(call);
    if (IsStep(call)) {
        StepCalls_.push_back(Calls_.size() - 1);
    }
}

void TSortRecord::PassDone() {
    PassEnds_.push_back(Steps());
    // The next pass starts from this one's last state: the last snapshot replayed over
    // the pass, whose calls are all known now.
    TSnapshot next = PassSnapshots_.back();
    TValueAt from;
    TValueAt to;
    const std::size_t end = StepCalls_.empty() ? 0 : StepCalls_.back() + 1;
    for (std::size_t i = next.NextCall; i < end; ++i) {
        Apply(next, i, from, to);
    }
    next.NextCall = end;
    next.Step = Steps();
    PassSnapshots_.push_back(std::move(next));
}

std::int64_t TSortRecord::PassStart(std::int32_t pass) const { return pass <= 1 ? 1 : PassEnd(pass - 1) + 1; }

std::int32_t TSortRecord::PassOf(std::int64_t step) const {
    if (step <= 0) {
        return 0;
    }
    // Past the last pass's end, the pass that was under way when the record ended.
    return std::int32_t(std::lower_bound(PassEnds_.begin(), PassEnds_.end(), step) - PassEnds_.begin()) + 1;
}

std::uint64_t TSortRecord::RunLength(std::int32_t pass) const {
    const auto ways = std::uint64_t(std::max(1, Files_ - 1));
    std::uint64_t length = 1;
    for (std::int32_t p = 2; p <= pass; ++p) {
        length *= ways;
    }
    return length;
}

void TSortRecord::Apply(TSnapshot& state, std::size_t index, TValueAt& from, TValueAt& to) const {
    const TSortCall& call = Calls_[index];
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
        return;
    case TFileCall::Seek:
        state.Positions[file] = at;
        return;
    case TFileCall::Truncate:
        values.clear();
        return;
    case TFileCall::Read:
        state.Positions[file] = (call.Position + call.Bytes) / 4;
        if (call.Bytes == 4) {
            from = TValueAt{call.File, at, call.Value};
            state.InHand.push_back(from);
        }
        return;
    case TFileCall::Write:
        state.Positions[file] = (call.Position + call.Bytes) / 4;
        if (call.Bytes != 4) {
            return;
        }
        if (values.size() <= std::size_t(at)) {
            values.resize(std::size_t(at) + 1, 0);
        }
        values[std::size_t(at)] = call.Value;
        to = TValueAt{call.File, at, call.Value};
        // The value written was in hand; of two equal ones, the one whose file is read
        // next (a merge reads ahead from the file it has just taken a value from).
        std::int32_t readNext = -1;
        for (std::size_t i = index + 1; i < Calls_.size(); ++i) {
            if (Calls_[i].Kind == TFileCall::Read) {
                readNext = Calls_[i].File;
                break;
            }
        }
        auto taken = state.InHand.end();
        for (auto hand = state.InHand.begin(); hand != state.InHand.end(); ++hand) {
            if (hand->Value == call.Value && (taken == state.InHand.end() || hand->File == readNext)) {
                taken = hand;
            }
        }
        if (taken != state.InHand.end()) {
            from = *taken;
            state.InHand.erase(taken);
        }
        return;
    }
}

TSortState TSortRecord::StateAt(std::int64_t step) const {
    step = std::clamp<std::int64_t>(step, 0, Steps());
    TSortState result;
    result.Step = step;
    result.Pass = PassOf(step);
    result.RunLength = RunLength(result.Pass);
    // The snapshot at the start of the step's pass (the first for step 0).
    TSnapshot state = PassSnapshots_[std::size_t(std::max(0, result.Pass - 1))];
    state.Contents.resize(std::size_t(Files_));
    state.Positions.resize(std::size_t(Files_), 0);
    if (step > 0) {
        const std::size_t last = StepCalls_[std::size_t(step - 1)];
        const std::size_t first = step > 1 ? StepCalls_[std::size_t(step - 2)] + 1 : 0;
        for (std::size_t i = state.NextCall; i <= last; ++i) {
            TValueAt from;
            TValueAt to;
            Apply(state, i, from, to);
            if (i >= first) {
                result.MovedFrom = from;
                result.MovedTo = to;
            }
        }
        result.Calls.assign(Calls_.begin() + std::ptrdiff_t(first), Calls_.begin() + std::ptrdiff_t(last) + 1);
        result.Phase = PhaseOf(Calls_[last]);
    }
    result.Contents = std::move(state.Contents);
    result.Positions = std::move(state.Positions);
    result.InHand = std::move(state.InHand);
    return result;
}

void TSortRecorder::FileCall(int file, TFileCall call, std::int64_t position, std::int32_t value, int bytes) {
    TSortCall made;
    made.Position = position;
    made.Value = value;
    made.File = std::int16_t(file);
    made.Kind = call;
    made.Bytes = std::int8_t(bytes);
    Record_.Add(made);
}

void TSortRecorder::PassDone(std::int32_t /*pass*/) { Record_.PassDone(); }

TSortRecord RecordSort(TFileStream& stream, const std::string& tempFolder) {
    std::vector<std::int32_t> data(std::size_t(stream.Size() / 4));
    stream.SeekStart();
    for (std::int32_t& value : data) {
        value = ReadValue(stream);
    }
    TSortRecorder recorder(std::move(data));
    SortKelvaro(stream, 2, &recorder, tempFolder);
    return recorder.Record();
}

}  // namespace kelvaro
