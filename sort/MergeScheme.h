// The merge schemes beside the two-phase one: balanced, polyphase and cascade merging,
// written once over "tapes" that hold runs, and run by two kinds of tape set: the
// sort's files (SortEngine.cpp), which move the values, and the cost model's
// (MethodModels.cpp), which only counts them. So the model is the sort's own
// bookkeeping, and the two can't drift apart.
//
// A tape is a file (0 the data file, 1, 2, ... the temp files) with its runs in order:
// first its dummy runs (empty runs of a perfect distribution that the data didn't
// fill, merged first), then its real runs, held as groups of runs of one length.
//
// The tape set TIo gives:
//   static constexpr bool Batched;  whether identical merges and deals may come as one
//                                   call with a count (the model), or must come one by
//                                   one in the sort's order (the files)
//   void OpenOutput(int file);      the file is emptied and rewound, to be written
//   void CloseOutput(int file, std::uint64_t values);   what was written goes out
//   void OpenInput(int file);       the file is rewound, to be read from its start
//   void CloseInput(int file, std::uint64_t values);    all of its values were read
//   void Deal(int file, std::uint64_t length, std::uint64_t count);  count runs of length
//                                   values from the data file to file
//   void Merge(const TMergeInput* inputs, int m, int out, std::uint64_t count);  count
//                                   merges, each of one run from each input onto out
//   void StepBegins(TSchemeStep step, const std::vector<int>& outputs,
//                   const std::vector<TTape>& tapes);  a step of the scheme begins
//   void PhaseDone(std::int32_t phase);  a merge phase has ended
//   void CopyDone();                the final copy onto the data file has ended
//
// Threading: plain code on the caller's thread.
#pragma once

#include "SortEngine.h"
#include "SortMethod.h"

#include <algorithm>
#include <cstdint>
#include <deque>
#include <vector>

namespace kelvaro {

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
    const std::deque<TRunGroup>& Runs() const { return Runs_; }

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
// (a1 + ... + ak, a1 + ... + a(k-1), ..., a1). Totals past 2^63 are held there.
std::vector<std::uint64_t> NextLevel(TMergeScheme scheme, const std::vector<std::uint64_t>& level);
std::vector<std::uint64_t> PerfectLevel(TMergeScheme scheme, int ways, int level);
// The least level whose total holds runs runs (0 for at most one run).
int LevelFor(TMergeScheme scheme, int ways, std::uint64_t runs);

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

// Runs the merge scheme of method (not the two-phase one) over the initial runs on the
// data file, in their order, on tapes: the distribution, the merge phases and, where
// the last phase wrote elsewhere, the copy back onto the data file. Returns the merge
// phases made; at most one run: none, and nothing is touched.
template <class TIo>
std::int32_t RunMergeScheme(const TSortMethod& method, const std::vector<TRunGroup>& initial, TIo& io);

// --- the scheme, written once -------------------------------------------------------

namespace scheme_detail {

// Which of ways values of i (0 ... ways - 1) are among first, first + 1, ...,
// first + count - 1: how many of them are i modulo ways.
inline std::uint64_t InResidue(std::uint64_t first, std::uint64_t count, std::uint64_t ways, std::uint64_t i) {
    const auto upTo = [ways, i](std::uint64_t x) { return x / ways + (x % ways > i ? 1 : 0); };
    return upTo(first + count) - upTo(first);
}

// Deals the initial runs from the data file to tapes[first ... first + ways - 1] in
// turn, run j to tape j mod ways.
template <class TIo>
void DealInTurn(const std::vector<TRunGroup>& initial, std::vector<TTape>& tapes, int first, int ways, TIo& io) {
    std::uint64_t run = 0;
    for (const TRunGroup& group : initial) {
        if constexpr (TIo::Batched) {
            for (int i = 0; i < ways; ++i) {
                const std::uint64_t count = InResidue(run, group.Count, std::uint64_t(ways), std::uint64_t(i));
                io.Deal(tapes[std::size_t(first + i)].File(), group.Length, count);
                tapes[std::size_t(first + i)].Add(group.Length, count);
            }
        } else {
            for (std::uint64_t r = 0; r < group.Count; ++r) {
                TTape& tape = tapes[std::size_t(first) + std::size_t((run + r) % std::uint64_t(ways))];
                io.Deal(tape.File(), group.Length, 1);
                tape.Add(group.Length, 1);
            }
        }
        run += group.Count;
    }
}

// Deals the initial runs to tapes[1 ... ways] by the horizontal distribution.
template <class TIo>
void DealHorizontally(TMergeScheme scheme, const std::vector<TRunGroup>& initial, std::vector<TTape>& tapes,
                      int ways, TIo& io) {
    std::vector<std::uint64_t> missing;
    if constexpr (TIo::Batched) {
        std::vector<std::uint64_t> before(std::size_t(ways), 0);
        std::vector<std::uint64_t> upTo;
        std::uint64_t run = 0;
        for (const TRunGroup& group : initial) {
            run += group.Count;
            THorizontalDeal::Counts(scheme, ways, run, upTo, missing);
            for (int i = 0; i < ways; ++i) {
                const std::uint64_t count = upTo[std::size_t(i)] - before[std::size_t(i)];
                io.Deal(tapes[std::size_t(i + 1)].File(), group.Length, count);
                tapes[std::size_t(i + 1)].Add(group.Length, count);
            }
            before = upTo;
        }
    } else {
        THorizontalDeal deal(scheme, ways);
        for (const TRunGroup& group : initial) {
            for (std::uint64_t r = 0; r < group.Count; ++r) {
                TTape& tape = tapes[std::size_t(deal.Next() + 1)];
                io.Deal(tape.File(), group.Length, 1);
                tape.Add(group.Length, 1);
            }
        }
        missing = deal.Missing();
    }
    for (int i = 0; i < ways; ++i) {
        tapes[std::size_t(i + 1)].AddDummies(missing[std::size_t(i)]);
    }
}

// merges merges of one run from each of inputs onto out: a dummy run when every input
// gives a dummy one, else the real runs merged.
template <class TIo>
void MergeRuns(std::vector<TTape*>& inputs, TTape& out, std::uint64_t merges, TIo& io) {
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
            io.Merge(real.data(), int(real.size()), out.File(), count);
            out.Add(length, count);
        }
        for (TTape* tape : inputs) {
            tape->Take(count);
        }
        merges -= count;
    }
}

// Whether the tapes hold one run in all: the sort is done.
inline bool OneRunLeft(const std::vector<TTape>& tapes) {
    std::uint64_t runs = 0;
    for (const TTape& tape : tapes) {
        runs += tape.Count();
    }
    return runs <= 1;
}

}  // namespace scheme_detail

template <class TIo>
std::int32_t RunMergeScheme(const TSortMethod& method, const std::vector<TRunGroup>& initial, TIo& io) {
    using namespace scheme_detail;
    std::uint64_t runs = 0;
    for (const TRunGroup& group : initial) {
        runs += group.Count;
    }
    if (runs <= 1) {
        return 0;
    }
    const int ways = method.Ways;
    const int temps = TempFilesOf(method.Scheme, ways);
    std::vector<TTape> tapes;
    for (int file = 0; file <= temps; ++file) {
        tapes.emplace_back(file);
    }
    // The values each file held when it was last written: what reading it gives.
    std::vector<std::uint64_t> written(tapes.size(), 0);
    const auto open = [&](TTape& tape) { io.OpenOutput(tape.File()); };
    const auto close = [&](TTape& tape) {
        written[std::size_t(tape.File())] = tape.Values();
        io.CloseOutput(tape.File(), tape.Values());
    };
    const auto read = [&](TTape& tape) { io.OpenInput(tape.File()); };
    const auto done = [&](TTape& tape) { io.CloseInput(tape.File(), written[std::size_t(tape.File())]); };

    // The distribution: from the data file, which holds every value, to the temp files.
    written[0] = 0;
    for (const TRunGroup& group : initial) {
        written[0] += group.Length * group.Count;
    }
    const int first = 1;
    {
        std::vector<int> outputs;
        for (int i = 0; i < ways; ++i) {
            outputs.push_back(first + i);
        }
        io.StepBegins(TSchemeStep::Distribution, outputs, tapes);
    }
    for (int i = 0; i < ways; ++i) {
        open(tapes[std::size_t(first + i)]);
    }
    read(tapes[0]);
    if (method.Scheme == TMergeScheme::Balanced) {
        DealInTurn(initial, tapes, first, ways, io);
    } else {
        DealHorizontally(method.Scheme, initial, tapes, ways, io);
    }
    done(tapes[0]);
    for (int i = 0; i < ways; ++i) {
        close(tapes[std::size_t(first + i)]);
    }

    std::int32_t phases = 0;
    if (method.Scheme == TMergeScheme::Balanced) {
        int from = 1;  // the first file of the group that holds the runs
        for (;;) {
            std::vector<TTape*> group;
            std::uint64_t count = 0;
            for (int i = 0; i < ways; ++i) {
                group.push_back(&tapes[std::size_t(from + i)]);
                count += group.back()->Count();
                read(*group.back());
            }
            const bool last = count <= std::uint64_t(ways);
            const int to = from == 1 ? 1 + ways : 1;
            const int outputs = last ? 1 : ways;
            std::vector<TTape*> outs;
            std::vector<int> files;
            for (int i = 0; i < outputs; ++i) {
                outs.push_back(last ? &tapes[0] : &tapes[std::size_t(to + i)]);
                files.push_back(outs.back()->File());
            }
            io.StepBegins(TSchemeStep::Merge, files, tapes);
            for (TTape* out : outs) {
                open(*out);
            }
            int target = 0;
            std::vector<TTape*> inputs;
            while (count > 0) {
                inputs.clear();
                std::uint64_t repeats = count;
                for (TTape* tape : group) {
                    if (!tape->IsEmpty()) {
                        inputs.push_back(tape);
                        repeats = std::min(repeats, tape->FrontRepeats());
                    }
                }
                if constexpr (!TIo::Batched) {
                    repeats = 1;
                }
                std::vector<TMergeInput> real;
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
                        io.Merge(real.data(), int(real.size()), outs[std::size_t(o)]->File(), merges);
                        outs[std::size_t(o)]->Add(length, merges);
                    }
                }
                for (TTape* tape : inputs) {
                    tape->Take(repeats);
                }
                target = int((std::uint64_t(target) + repeats) % std::uint64_t(outputs));
                count -= repeats * inputs.size();
            }
            for (TTape* tape : group) {
                done(*tape);
            }
            for (TTape* out : outs) {
                close(*out);
            }
            io.PhaseDone(++phases);
            if (last) {
                break;
            }
            from = to;
        }
    } else {
        // Polyphase and cascade: the data file is the empty tape after the distribution.
        std::vector<bool> reading(tapes.size(), false);
        const auto input = [&](TTape& tape) {
            if (!reading[std::size_t(tape.File())]) {
                reading[std::size_t(tape.File())] = true;
                read(tape);
            }
        };
        const auto emptied = [&](TTape& tape) {
            if (reading[std::size_t(tape.File())]) {
                reading[std::size_t(tape.File())] = false;
                done(tape);
            }
        };
        while (!OneRunLeft(tapes)) {
            // The tapes that hold runs, the most first (the first file of equal ones),
            // and an empty one to write.
            std::vector<TTape*> full;
            TTape* out = nullptr;
            for (TTape& tape : tapes) {
                if (!tape.IsEmpty()) {
                    full.push_back(&tape);
                } else if (out == nullptr) {
                    out = &tape;
                }
            }
            std::stable_sort(full.begin(), full.end(),
                             [](const TTape* a, const TTape* b) { return a->Count() > b->Count(); });
            for (TTape* tape : full) {
                input(*tape);
            }
            // The inputs a step has emptied are read to their end.
            const auto sweep = [&] {
                for (TTape& tape : tapes) {
                    if (tape.IsEmpty()) {
                        emptied(tape);
                    }
                }
            };
            if (method.Scheme == TMergeScheme::Polyphase) {
                // k-way until the input with the fewest runs is out of them.
                io.StepBegins(TSchemeStep::Merge, {out->File()}, tapes);
                open(*out);
                MergeRuns(full, *out, full.back()->Count(), io);
                close(*out);
                sweep();
            } else {
                // k-way, then (k - 1)-way, ... and a copy, each onto the tape the step
                // before emptied, until each input has been emptied in turn.
                while (!full.empty()) {
                    const std::uint64_t merges = full.back()->Count();
                    if (merges > 0) {
                        io.StepBegins(TSchemeStep::Merge, {out->File()}, tapes);
                        open(*out);
                        MergeRuns(full, *out, merges, io);
                        close(*out);
                    }
                    TTape* next = full.back();
                    full.pop_back();
                    sweep();
                    if (merges > 0) {
                        out = next;
                    }
                }
            }
            io.PhaseDone(++phases);
        }
        int result = 0;  // the file that holds the one run at the end
        for (TTape& tape : tapes) {
            if (!tape.IsEmpty()) {
                result = tape.File();
            }
        }
        if (result != 0) {
            // The one run onto the data file: a copy, not a phase.
            TTape& from = tapes[std::size_t(result)];
            io.StepBegins(TSchemeStep::Copy, {0}, tapes);
            input(from);
            open(tapes[0]);
            std::vector<TTape*> one{&from};
            MergeRuns(one, tapes[0], 1, io);
            emptied(from);
            close(tapes[0]);
            io.CopyDone();
        }
    }
    io.StepBegins(TSchemeStep::Done, {}, tapes);
    return phases;
}

}  // namespace kelvaro
