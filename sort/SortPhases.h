// The phases of one sort, as a lab tabulates them: the formation of the runs, the
// distribution, each merge phase and the copy back, each with the files it read and
// wrote, what every file holds after it, and the block transfers it made.
//
// Threading: plain values.
#pragma once

#include <cstdint>
#include <vector>

namespace kelvaro {

enum class TPhaseKind : std::uint8_t { Formation, Distribution, Merge, Copy };

struct TPhaseRow {
    TPhaseKind Kind = TPhaseKind::Merge;
    std::int32_t Phase = 0;       // the merge phase, 1, 2, ...; 0 for the other kinds
    std::vector<int> Inputs;      // the files read (0 the data file, 1, 2, ... the temp files)
    std::vector<int> Outputs;     // the files written
    // Each file's real runs and dummy runs after the phase, the data file first.
    std::vector<std::uint64_t> Runs;
    std::vector<std::uint64_t> Dummies;
    std::uint64_t Reads = 0;      // the read calls that moved values (B values at most each)
    std::uint64_t Writes = 0;     // the write calls that moved values
    std::uint64_t Written = 0;    // the values written

    bool operator==(const TPhaseRow& other) const {
        return Kind == other.Kind && Phase == other.Phase && Inputs == other.Inputs && Outputs == other.Outputs &&
               Runs == other.Runs && Dummies == other.Dummies && Reads == other.Reads && Writes == other.Writes &&
               Written == other.Written;
    }
};

using TSortPhases = std::vector<TPhaseRow>;

}  // namespace kelvaro
