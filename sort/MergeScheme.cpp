#include "MergeScheme.h"

#include "MethodTable.h"
#include "SchemeRun.h"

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

// --- the schemes, a row each ---------------------------------------------------------

// Two-phase: deal the data file's runs to temp files 1 ... k in turn, merge them back
// onto the data file k at a time, each temp file read one value ahead; again until one
// run is left.
void TwoPhaseDistribution(TSchemeRun& run) {
    run.Distribution(1, true, [&](const std::vector<TRunGroup>& runs) { run.DealInTurn(runs, 1); });
}

void TwoPhasePhase(TSchemeRun& run) {
    TTape& data = run.Tape(0);
    if (!data.IsEmpty()) {  // the runs the pass before merged, dealt out again
        TwoPhaseDistribution(run);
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
void BalancedDistribution(TSchemeRun& run) {
    run.Distribution(1, false, [&](const std::vector<TRunGroup>& runs) { run.DealInTurn(runs, 1); });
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
void HorizontalDistribution(TSchemeRun& run) {
    run.Distribution(1, false, [&](const std::vector<TRunGroup>& runs) { run.DealHorizontally(runs); });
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


std::int32_t RunMergeScheme(const TSortMethod& method, const std::vector<TRunGroup>& initial, TTapeIo& io,
                            bool formed) {
    std::uint64_t runs = 0;
    for (const TRunGroup& group : initial) {
        runs += group.Count;
    }
    if (runs <= 1 && !formed) {
        return 0;
    }
    const TSchemeRow& row = SchemeRowOf(method.Scheme);
    TSchemeRun run(method, io);
    run.Holds(initial);
    run.Forms = formed;
    row.Distribute(run);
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
