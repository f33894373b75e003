// The run of one sort's merge scheme: its tapes on its tape set, and the shared
// operations every scheme's steps are made of (MergeScheme.cpp); and the steps of each
// scheme, which the schemes' table (MethodTable.h) holds in its rows. Internal to the
// engine: nothing outside sort/ includes it.
//
// Threading: plain code on the caller's thread.
#pragma once

#include "MergeScheme.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace kelvaro {

// Which of ways values of i (0 ... ways - 1) are among first, first + 1, ...,
// first + count - 1: how many of them are i modulo ways.
inline std::uint64_t InResidue(std::uint64_t first, std::uint64_t count, std::uint64_t ways, std::uint64_t i) {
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
    // The data file holds runs, in their order, as the sort begins.
    void Holds(const std::vector<TRunGroup>& runs) {
        for (const TRunGroup& group : runs) {
            Tape(0).Add(group.Length, group.Count);
        }
        Written_[0] = Tape(0).Values();
    }

    // Deals runs from the data file to tapes first ... first + ways - 1 in turn, run j
    // to tape first + j mod ways.
    void DealInTurn(const std::vector<TRunGroup>& runs, int first) {
        if (Forms && !Io.Batched()) {
            for (std::uint64_t run = 0; Io.MoreRuns(); ++run) {
                TTape& tape = Tape(first + int(run % std::uint64_t(Ways)));
                tape.Add(Io.FormRun(tape.File()), 1);
            }
            return;
        }
        std::uint64_t run = 0;
        for (const TRunGroup& group : runs) {
            if (Io.Batched()) {
                for (int i = 0; i < Ways; ++i) {
                    const std::uint64_t count = InResidue(run, group.Count, std::uint64_t(Ways), std::uint64_t(i));
                    DealOrForm(first + i, group.Length, count);
                    Tape(first + i).Add(group.Length, count);
                }
            } else {
                for (std::uint64_t r = 0; r < group.Count; ++r) {
                    TTape& tape = Tape(first + int((run + r) % std::uint64_t(Ways)));
                    Io.Deal(tape.File(), group.Length, 1);
                    Written(tape, group.Length, 1);
                }
            }
            run += group.Count;
        }
    }

    // Deals runs to tapes 1 ... ways by the horizontal distribution, what it leaves
    // missing their dummy runs. Where the runs are found again, a run that joins the
    // one before it on its tape is no run of the deal's: the next run goes to that tape
    // too, and where the data ends then, the tape misses one run more (Wirth's
    // polyphase distribution, which compares the tape's last value with the next run's
    // first).
    void DealHorizontally(const std::vector<TRunGroup>& runs) {
        std::vector<std::uint64_t> missing;
        if (Forms && !Io.Batched()) {
            THorizontalDeal deal(Method.Scheme, Ways);
            while (Io.MoreRuns()) {
                TTape& tape = Tape(deal.Next() + 1);
                tape.Add(Io.FormRun(tape.File()), 1);
            }
            missing = deal.Missing();
        } else if (Io.Batched()) {
            std::vector<std::uint64_t> before(std::size_t(Ways), 0);
            std::vector<std::uint64_t> upTo;
            std::uint64_t run = 0;
            for (const TRunGroup& group : runs) {
                run += group.Count;
                THorizontalDeal::Counts(Method.Scheme, Ways, run, upTo, missing);
                for (int i = 0; i < Ways; ++i) {
                    const std::uint64_t count = upTo[std::size_t(i)] - before[std::size_t(i)];
                    DealOrForm(i + 1, group.Length, count);
                    Tape(i + 1).Add(group.Length, count);
                }
                before = upTo;
            }
        } else {
            THorizontalDeal deal(Method.Scheme, Ways);
            int owed = -1;  // the tape the last run joined on, which the next one goes to
            for (const TRunGroup& group : runs) {
                for (std::uint64_t r = 0; r < group.Count; ++r) {
                    TTape& tape = Tape((owed >= 0 ? owed : deal.Next()) + 1);
                    Io.Deal(tape.File(), group.Length, 1);
                    owed = Written(tape, group.Length, 1) ? tape.File() - 1 : -1;
                }
            }
            missing = deal.Missing();
            if (owed >= 0) {
                ++missing[std::size_t(owed)];
            }
        }
        for (int i = 0; i < Ways; ++i) {
            Tape(i + 1).AddDummies(missing[std::size_t(i)]);
        }
    }

    // The distribution step: the data file's runs onto the ways tapes from first on,
    // by deal (given the runs, in order); the data file rewound before the outputs are
    // emptied when inputFirst, after them otherwise. Where the runs are formed as they
    // are dealt (Forms), the formation reads the data file, and only this first
    // distribution.
    template <class TDeal>
    void Distribution(int first, bool inputFirst, TDeal deal) {
        std::vector<int> outputs;
        for (int i = 0; i < Ways; ++i) {
            outputs.push_back(first + i);
        }
        Begin(TSchemeStep::Distribution, outputs);
        const std::vector<TRunGroup> runs = Tape(0).TakeAll();
        const bool reads = !Forms;
        if (reads && inputFirst) {
            Input(Tape(0));
        }
        for (int i = 0; i < Ways; ++i) {
            Open(Tape(first + i));
        }
        if (reads && !inputFirst) {
            Input(Tape(0));
        }
        deal(runs);
        if (reads) {
            Emptied(Tape(0));
        }
        for (int i = 0; i < Ways; ++i) {
            Close(Tape(first + i));
        }
        Forms = false;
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
                    Written(*outs[std::size_t(o)], length, merges);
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
    // input gives a dummy one, else the real runs merged. Where the runs are found
    // again, a merge's run that joins the one before it on out leaves out a run short
    // of what the phase makes there: it holds a dummy run more instead, so that the
    // perfect distribution's phases go on as planned.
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
                if (Io.FindsRuns()) {
                    count = 1;  // each run's join seen on its own
                }
                Io.Merge(real.data(), int(real.size()), out.File(), count);
                if (Written(out, length, count)) {
                    out.AddDummies(1);
                }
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
    bool Forms = false;  // the first distribution forms the initial runs as it deals them

private:
    // count runs of length values written onto tape: as many more runs there, or, where
    // the runs are found again and the one run joined the tape's last, that one
    // longer. Returns whether it joined.
    bool Written(TTape& tape, std::uint64_t length, std::uint64_t count) {
        if (count == 1 && Io.FindsRuns() && Io.Joined(tape.File())) {
            tape.Join(length);
            return true;
        }
        tape.Add(length, count);
        return false;
    }

    void DealOrForm(int file, std::uint64_t length, std::uint64_t count) {
        if (Forms) {
            Io.Formed(file, length, count);
        } else {
            Io.Deal(file, length, count);
        }
    }

    std::vector<std::uint64_t> Written_;  // the values each file held when it was last written
    std::vector<bool> Reading_;           // the inputs opened and not yet read to their end
};

// Each scheme's steps (TSchemeRow's Distribute and Phase): the two-phase scheme's, the
// balanced one's, and polyphase and cascade merging, which share their distribution.
void TwoPhaseDistribution(TSchemeRun& run);
void TwoPhasePhase(TSchemeRun& run);
void BalancedDistribution(TSchemeRun& run);
void BalancedPhase(TSchemeRun& run);
void HorizontalDistribution(TSchemeRun& run);
void PolyphasePhase(TSchemeRun& run);
void CascadePhase(TSchemeRun& run);

}  // namespace kelvaro
