#include "MergeScheme.h"

#include <iterator>
#include <numeric>

namespace kelvaro {

namespace {

constexpr std::uint64_t Most = std::uint64_t(1) << 62;

std::uint64_t Add(std::uint64_t a, std::uint64_t b) { return std::min(Most, a + b); }

std::uint64_t Total(const std::vector<std::uint64_t>& level) {
    std::uint64_t total = 0;
    for (const std::uint64_t runs : level) {
        total = Add(total, runs);
    }
    return total;
}

std::vector<std::uint64_t> FirstLevel(int ways) {
    std::vector<std::uint64_t> level(std::size_t(ways), 0);
    level[0] = 1;
    return level;
}

// What a level adds to the one below.
std::vector<std::uint64_t> Increase(const std::vector<std::uint64_t>& from, const std::vector<std::uint64_t>& to) {
    std::vector<std::uint64_t> more(from.size());
    for (std::size_t i = 0; i < from.size(); ++i) {
        more[i] = to[i] - from[i];
    }
    return more;
}

}  // namespace

std::vector<std::uint64_t> NextLevel(TMergeScheme scheme, const std::vector<std::uint64_t>& level) {
    const std::size_t ways = level.size();
    std::vector<std::uint64_t> next(ways);
    if (scheme == TMergeScheme::Cascade) {
        // The i-th tape gets the runs of the first k - i tapes.
        std::uint64_t sum = 0;
        std::vector<std::uint64_t> prefix(ways);
        for (std::size_t i = 0; i < ways; ++i) {
            sum = Add(sum, level[i]);
            prefix[i] = sum;
        }
        for (std::size_t i = 0; i < ways; ++i) {
            next[i] = prefix[ways - 1 - i];
        }
        return next;
    }
    for (std::size_t i = 0; i + 1 < ways; ++i) {
        next[i] = Add(level[0], level[i + 1]);
    }
    next[ways - 1] = level[0];
    return next;
}

std::vector<TRunGroup> RunGroupsOf(const TRunLengths& runs) {
    std::vector<TRunGroup> groups;
    const std::uint64_t count = runs.Count();
    if (runs.IsUniform()) {
        if (count > 1) {
            groups.push_back({runs.Length(0), count - 1});
        }
        if (count > 0) {
            groups.push_back({runs.Length(count - 1), 1});
        }
        return groups;
    }
    for (std::uint64_t j = 0; j < count; ++j) {
        const std::uint64_t length = runs.Length(j);
        if (!groups.empty() && groups.back().Length == length) {
            ++groups.back().Count;
        } else {
            groups.push_back({length, 1});
        }
    }
    return groups;
}

THorizontalDeal::THorizontalDeal(TMergeScheme scheme, int ways)
    : Scheme_(scheme), Level_(FirstLevel(ways)), Missing_(Level_) {}

int THorizontalDeal::Next() {
    if (std::accumulate(Missing_.begin(), Missing_.end(), std::uint64_t(0)) == 0) {
        std::vector<std::uint64_t> next = NextLevel(Scheme_, Level_);
        Missing_ = Increase(Level_, next);
        Level_ = std::move(next);
    }
    std::size_t most = 0;
    for (std::size_t i = 1; i < Missing_.size(); ++i) {
        if (Missing_[i] > Missing_[most]) {
            most = i;
        }
    }
    --Missing_[most];
    return int(most);
}

void THorizontalDeal::Counts(TMergeScheme scheme, int ways, std::uint64_t count, std::vector<std::uint64_t>& dealt,
                             std::vector<std::uint64_t>& missing) {
    dealt.assign(std::size_t(ways), 0);
    std::vector<std::uint64_t> level = FirstLevel(ways);
    std::vector<std::uint64_t> need = level;
    for (;;) {
        const std::uint64_t total = Total(need);
        if (count <= total) {
            break;
        }
        for (std::size_t i = 0; i < need.size(); ++i) {
            dealt[i] += need[i];
        }
        count -= total;
        std::vector<std::uint64_t> next = NextLevel(scheme, level);
        need = Increase(level, next);
        level = std::move(next);
    }
    // count runs into need, each to the tape missing the most: the largest needs come
    // down to a water line h, and what is left goes one each to the first tapes at it.
    const auto above = [&](std::uint64_t h) {
        std::uint64_t sum = 0;
        for (const std::uint64_t n : need) {
            sum += n > h ? n - h : 0;
        }
        return sum;
    };
    std::uint64_t low = 0;
    std::uint64_t high = *std::max_element(need.begin(), need.end());
    while (low < high) {  // the least h with above(h) <= count
        const std::uint64_t mid = low + (high - low) / 2;
        if (above(mid) <= count) {
            high = mid;
        } else {
            low = mid + 1;
        }
    }
    const std::uint64_t h = low;
    std::uint64_t rest = count - above(h);
    missing.assign(need.size(), 0);
    for (std::size_t i = 0; i < need.size(); ++i) {
        std::uint64_t given = need[i] > h ? need[i] - h : 0;
        if (rest > 0 && need[i] >= h && h > 0) {
            ++given;
            --rest;
        }
        dealt[i] += given;
        missing[i] = need[i] - given;
    }
}

namespace {

// Which of ways values of i (0 ... ways - 1) are among first, first + 1, ...,
// first + count - 1: how many of them are i modulo ways.
std::uint64_t InResidue(std::uint64_t first, std::uint64_t count, std::uint64_t ways, std::uint64_t i) {
    const auto upTo = [ways, i](std::uint64_t x) { return x / ways + (x % ways > i ? 1 : 0); };
    return upTo(first + count) - upTo(first);
}

// One sort's tapes on its tape set, and the shared operations every scheme's steps are
// made of.
class TSchemeRun {
public:
    TSchemeRun(const TSortMethod& method, TTapeIo& io)
        : Method(method), Io(io), Ways(method.Ways) {
        const int temps = TempFilesOf(method.Scheme, method.Ways);
        for (int file = 0; file <= temps; ++file) {
            Tapes.emplace_back(file);
        }
        Written_.assign(Tapes.size(), 0);
        Reading_.assign(Tapes.size(), false);
    }

    TTape& Tape(int file) { return Tapes[std::size_t(file)]; }

    void Begin(TSchemeStep step, const std::vector<int>& outputs) { Io.StepBegins(step, outputs, Tapes); }
    void Open(TTape& tape, bool emptied = true) { Io.OpenOutput(tape.File(), emptied); }
    void Close(TTape& tape) {
        Written_[std::size_t(tape.File())] = tape.Values();
        Io.CloseOutput(tape.File(), tape.Values());
    }
    // Opens tape to be read, once: a tape read over several steps is opened by the first.
    void Input(TTape& tape) {
        if (!Reading_[std::size_t(tape.File())]) {
            Reading_[std::size_t(tape.File())] = true;
            Io.OpenInput(tape.File());
        }
    }
    void ReadAhead(TTape& tape) { Io.ReadAhead(tape.File(), Written_[std::size_t(tape.File())]); }
    // The input is read to its end.
    void Emptied(TTape& tape) {
        if (Reading_[std::size_t(tape.File())]) {
            Reading_[std::size_t(tape.File())] = false;
            Io.CloseInput(tape.File(), Written_[std::size_t(tape.File())]);
        }
    }
    // Every input a step has emptied is read to its end.
    void Sweep() {
        for (TTape& tape : Tapes) {
            if (tape.IsEmpty()) {
                Emptied(tape);
            }
        }
    }
    // The data file holds the values of runs as the sort begins.
    void Holds(const std::vector<TRunGroup>& runs) {
        Written_[0] = 0;
        for (const TRunGroup& group : runs) {
            Written_[0] += group.Length * group.Count;
        }
    }

    // Deals runs from the data file to tapes first ... first + ways - 1 in turn, run j
    // to tape first + j mod ways.
    void DealInTurn(const std::vector<TRunGroup>& runs, int first) {
        std::uint64_t run = 0;
        for (const TRunGroup& group : runs) {
            if (Io.Batched()) {
                for (int i = 0; i < Ways; ++i) {
                    const std::uint64_t count = InResidue(run, group.Count, std::uint64_t(Ways), std::uint64_t(i));
                    Io.Deal(first + i, group.Length, count);
                    Tape(first + i).Add(group.Length, count);
                }
            } else {
                for (std::uint64_t r = 0; r < group.Count; ++r) {
                    TTape& tape = Tape(first + int((run + r) % std::uint64_t(Ways)));
                    Io.Deal(tape.File(), group.Length, 1);
                    tape.Add(group.Length, 1);
                }
            }
            run += group.Count;
        }
    }

    // Deals runs to tapes 1 ... ways by the horizontal distribution, what it leaves
    // missing their dummy runs.
    void DealHorizontally(const std::vector<TRunGroup>& runs) {
        std::vector<std::uint64_t> missing;
        if (Io.Batched()) {
            std::vector<std::uint64_t> before(std::size_t(Ways), 0);
            std::vector<std::uint64_t> upTo;
            std::uint64_t run = 0;
            for (const TRunGroup& group : runs) {
                run += group.Count;
                THorizontalDeal::Counts(Method.Scheme, Ways, run, upTo, missing);
                for (int i = 0; i < Ways; ++i) {
                    const std::uint64_t count = upTo[std::size_t(i)] - before[std::size_t(i)];
                    Io.Deal(i + 1, group.Length, count);
                    Tape(i + 1).Add(group.Length, count);
                }
                before = upTo;
            }
        } else {
            THorizontalDeal deal(Method.Scheme, Ways);
            for (const TRunGroup& group : runs) {
                for (std::uint64_t r = 0; r < group.Count; ++r) {
                    TTape& tape = Tape(deal.Next() + 1);
                    Io.Deal(tape.File(), group.Length, 1);
                    tape.Add(group.Length, 1);
                }
            }
            missing = deal.Missing();
        }
        for (int i = 0; i < Ways; ++i) {
            Tape(i + 1).AddDummies(missing[std::size_t(i)]);
        }
    }

    // The distribution step: runs from the data file onto the ways tapes from first
    // on, by deal; the data file rewound before the outputs are emptied when
    // inputFirst, after them otherwise.
    template <class TDeal>
    void Distribution(int first, bool inputFirst, TDeal deal) {
        std::vector<int> outputs;
        for (int i = 0; i < Ways; ++i) {
            outputs.push_back(first + i);
        }
        Begin(TSchemeStep::Distribution, outputs);
        if (inputFirst) {
            Input(Tape(0));
        }
        for (int i = 0; i < Ways; ++i) {
            Open(Tape(first + i));
        }
        if (!inputFirst) {
            Input(Tape(0));
        }
        deal();
        Emptied(Tape(0));
        for (int i = 0; i < Ways; ++i) {
            Close(Tape(first + i));
        }
    }

    // Merges the front runs of group's tapes that hold any, one merge at a time, until
    // they are all empty: merge r onto outs[(target + r) mod outs.size()].
    void MergeRound(const std::vector<TTape*>& group, const std::vector<TTape*>& outs) {
        std::uint64_t count = 0;
        for (const TTape* tape : group) {
            count += tape->Count();
        }
        const int outputs = int(outs.size());
        int target = 0;
        std::vector<TTape*> inputs;
        std::vector<TMergeInput> real;
        while (count > 0) {
            inputs.clear();
            std::uint64_t repeats = count;
            for (TTape* tape : group) {
                if (!tape->IsEmpty()) {
                    inputs.push_back(tape);
                    repeats = std::min(repeats, tape->FrontRepeats());
                }
            }
            if (!Io.Batched()) {
                repeats = 1;
            }
            real.clear();
            std::uint64_t length = 0;
            for (const TTape* tape : inputs) {
                real.push_back({tape->File(), tape->FrontLength()});
                length += tape->FrontLength();
            }
            // repeats merges of the same runs, round the outputs from target: merge r
            // goes to output (target + r) mod outputs.
            for (int o = 0; o < outputs; ++o) {
                const auto shift = std::uint64_t((o - target + outputs) % outputs);
                const std::uint64_t merges = shift < repeats ? (repeats - shift - 1) / std::uint64_t(outputs) + 1 : 0;
                if (merges > 0) {  // one at a time unbatched: repeats is 1 then
                    Io.Merge(real.data(), int(real.size()), outs[std::size_t(o)]->File(), merges);
                    outs[std::size_t(o)]->Add(length, merges);
                }
            }
            for (TTape* tape : inputs) {
                tape->Take(repeats);
            }
            target = int((std::uint64_t(target) + repeats) % std::uint64_t(outputs));
            count -= repeats * inputs.size();
        }
    }

    // merges merges of one run from each of inputs onto out: a dummy run when every
    // input gives a dummy one, else the real runs merged.
    void MergeRuns(const std::vector<TTape*>& inputs, TTape& out, std::uint64_t merges) {
        std::vector<TMergeInput> real;
        while (merges > 0) {
            std::uint64_t count = merges;
            for (const TTape* tape : inputs) {
                count = std::min(count, tape->FrontRepeats());
            }
            real.clear();
            std::uint64_t length = 0;
            for (const TTape* tape : inputs) {
                if (tape->Dummies() == 0) {
                    real.push_back({tape->File(), tape->FrontLength()});
                    length += tape->FrontLength();
                }
            }
            if (real.empty()) {
                out.AddDummies(count);
            } else {
                Io.Merge(real.data(), int(real.size()), out.File(), count);
                out.Add(length, count);
            }
            for (TTape* tape : inputs) {
                tape->Take(count);
            }
            merges -= count;
        }
    }

    // Whether the tapes hold one run in all: the sort is done.
    bool OneRunLeft() const {
        std::uint64_t runs = 0;
        for (const TTape& tape : Tapes) {
            runs += tape.Count();
        }
        return runs <= 1;
    }

    // The tapes that hold runs, the most first (the first file of equal ones).
    std::vector<TTape*> Full() {
        std::vector<TTape*> full;
        for (TTape& tape : Tapes) {
            if (!tape.IsEmpty()) {
                full.push_back(&tape);
            }
        }
        std::stable_sort(full.begin(), full.end(),
                         [](const TTape* a, const TTape* b) { return a->Count() > b->Count(); });
        return full;
    }
    // The first empty tape.
    TTape* FirstEmpty() {
        for (TTape& tape : Tapes) {
            if (tape.IsEmpty()) {
                return &tape;
            }
        }
        return nullptr;
    }

    const TSortMethod& Method;
    TTapeIo& Io;
    const int Ways;
    std::vector<TTape> Tapes;
    int From = 1;  // the balanced scheme: the first file of the group that holds the runs

private:
    std::vector<std::uint64_t> Written_;  // the values each file held when it was last written
    std::vector<bool> Reading_;           // the inputs opened and not yet read to their end
};

// --- the schemes, a row each ---------------------------------------------------------

// Two-phase: deal the data file's runs to temp files 1 ... k in turn, merge them back
// onto the data file k at a time, each temp file read one value ahead; again until one
// run is left.
void TwoPhaseDistribution(TSchemeRun& run, const std::vector<TRunGroup>& initial) {
    run.Distribution(1, true, [&] { run.DealInTurn(initial, 1); });
}

void TwoPhasePhase(TSchemeRun& run) {
    TTape& data = run.Tape(0);
    if (!data.IsEmpty()) {
        const std::vector<TRunGroup> runs = data.TakeAll();
        run.Distribution(1, true, [&] { run.DealInTurn(runs, 1); });
    }
    run.Begin(TSchemeStep::Merge, {0});
    run.Open(data, false);
    std::vector<TTape*> group;
    for (int i = 1; i <= run.Ways; ++i) {
        group.push_back(&run.Tape(i));
        run.Input(*group.back());
    }
    for (TTape* tape : group) {
        run.ReadAhead(*tape);
    }
    run.MergeRound(group, {&data});
    for (TTape* tape : group) {
        run.Emptied(*tape);
    }
    run.Close(data);
}

// Balanced: temp files 1 ... k dealt in turn; each phase merges one group of k files
// onto the other, the merges in turn over its files, the groups trading roles; the
// last phase writes the data file.
void BalancedDistribution(TSchemeRun& run, const std::vector<TRunGroup>& initial) {
    run.Distribution(1, false, [&] { run.DealInTurn(initial, 1); });
}

void BalancedPhase(TSchemeRun& run) {
    const int ways = run.Ways;
    std::vector<TTape*> group;
    std::uint64_t count = 0;
    for (int i = 0; i < ways; ++i) {
        group.push_back(&run.Tape(run.From + i));
        count += group.back()->Count();
        run.Input(*group.back());
    }
    const bool last = count <= std::uint64_t(ways);
    const int to = run.From == 1 ? 1 + ways : 1;
    std::vector<TTape*> outs;
    std::vector<int> files;
    for (int i = 0; i < (last ? 1 : ways); ++i) {
        outs.push_back(last ? &run.Tape(0) : &run.Tape(to + i));
        files.push_back(outs.back()->File());
    }
    run.Begin(TSchemeStep::Merge, files);
    for (TTape* out : outs) {
        run.Open(*out);
    }
    run.MergeRound(group, outs);
    for (TTape* tape : group) {
        run.Emptied(*tape);
    }
    for (TTape* out : outs) {
        run.Close(*out);
    }
    run.From = to;
}

// Polyphase and cascade: temp files 1 ... k dealt by the horizontal distribution, with
// dummy runs; the data file is the empty tape after it.
void HorizontalDistribution(TSchemeRun& run, const std::vector<TRunGroup>& initial) {
    run.Distribution(1, false, [&] { run.DealHorizontally(initial); });
}

// Polyphase: k-way onto the empty tape until the input with the fewest runs is out of them.
void PolyphasePhase(TSchemeRun& run) {
    std::vector<TTape*> full = run.Full();
    TTape* out = run.FirstEmpty();
    for (TTape* tape : full) {
        run.Input(*tape);
    }
    run.Begin(TSchemeStep::Merge, {out->File()});
    run.Open(*out);
    run.MergeRuns(full, *out, full.back()->Count());
    run.Close(*out);
    run.Sweep();
}

// Cascade: k-way, then (k - 1)-way, ... and a copy, each onto the tape the step before
// emptied, until each input has been emptied in turn.
void CascadePhase(TSchemeRun& run) {
    std::vector<TTape*> full = run.Full();
    TTape* out = run.FirstEmpty();
    for (TTape* tape : full) {
        run.Input(*tape);
    }
    while (!full.empty()) {
        const std::uint64_t merges = full.back()->Count();
        if (merges > 0) {
            run.Begin(TSchemeStep::Merge, {out->File()});
            run.Open(*out);
            run.MergeRuns(full, *out, merges);
            run.Close(*out);
        }
        TTape* next = full.back();
        full.pop_back();
        run.Sweep();
        if (merges > 0) {
            out = next;
        }
    }
}

// What a scheme does: its distribution of the initial runs, and one merge phase.
struct TSchemeRow {
    TMergeScheme Scheme;
    void (*Distribute)(TSchemeRun& run, const std::vector<TRunGroup>& initial);
    void (*Phase)(TSchemeRun& run);
};

constexpr TSchemeRow SchemeRows[] = {
    {TMergeScheme::TwoPhase, TwoPhaseDistribution, TwoPhasePhase},
    {TMergeScheme::Balanced, BalancedDistribution, BalancedPhase},
    {TMergeScheme::Polyphase, HorizontalDistribution, PolyphasePhase},
    {TMergeScheme::Cascade, HorizontalDistribution, CascadePhase},
};

constexpr bool RowsInOrder() {
    for (std::size_t i = 0; i < std::size(SchemeRows); ++i) {
        if (std::size_t(SchemeRows[i].Scheme) != i) {
            return false;
        }
    }
    return true;
}
static_assert(RowsInOrder(), "a scheme's row at its enumerator's place");

}  // namespace

std::int32_t RunMergeScheme(const TSortMethod& method, const std::vector<TRunGroup>& initial, TTapeIo& io) {
    std::uint64_t runs = 0;
    for (const TRunGroup& group : initial) {
        runs += group.Count;
    }
    if (runs <= 1) {
        return 0;
    }
    const TSchemeRow& row = SchemeRows[std::size_t(method.Scheme)];
    TSchemeRun run(method, io);
    run.Holds(initial);
    row.Distribute(run, initial);
    std::int32_t phases = 0;
    while (!run.OneRunLeft()) {
        row.Phase(run);
        io.PhaseDone(++phases);
    }
    // The one run onto the data file, where the last phase wrote elsewhere: a copy, not
    // a phase.
    TTape* result = nullptr;
    for (TTape& tape : run.Tapes) {
        if (!tape.IsEmpty()) {
            result = &tape;
        }
    }
    if (result != nullptr && result->File() != 0) {
        run.Begin(TSchemeStep::Copy, {0});
        run.Input(*result);
        run.Open(run.Tape(0));
        run.MergeRuns({result}, run.Tape(0), 1);
        run.Emptied(*result);
        run.Close(run.Tape(0));
        io.CopyDone();
    }
    run.Begin(TSchemeStep::Done, {});
    return phases;
}

}  // namespace kelvaro
