// How a sort goes: its merge ways, how its initial runs are formed, the scheme that
// merges them, the block of values each read and write call moves; and the shape of
// the data a test fills in. The default method is the straight two-way merge through
// two temp files (the two-phase scheme), one value a call.
//
// Threading: plain values and pure functions, safe on any thread.
#pragma once

#include <cstdint>
#include <vector>

namespace kelvaro {

// How the runs the first pass deals out are formed.
enum class TInitialRuns : std::uint8_t {
    Straight,     // runs of one value: the data file as it is
    Natural,      // the ascending runs the data already has, found by one reading scan
    InMemory,     // chunks of M values read, sorted in memory and written back
    Replacement,  // replacement selection through a heap of M values, written back
};

// How the runs are merged, and through which files; each has its row in MethodTable.h,
// the last enumerator closing the table.
enum class TMergeScheme : std::uint8_t {
    TwoPhase,   // each pass deals the data file's runs out to k temp files and merges them back
    Balanced,   // k temp files in, k out, the groups trading roles each pass; the last writes the data file
    Polyphase,  // the data file and k temp files, Fibonacci's perfect distribution with dummy runs
    Cascade,    // the same files, the cascade's perfect distribution: k-way, (k - 1)-way, ... down to a copy
};

// What a test fills the data file with; each has its row in MethodTable.h.
enum class TDataShape : std::uint8_t {
    Random,        // uniformly random in 0 ... 10n - 1 (the default)
    Descending,    // n, n - 1, ..., 1: the worst case
    Ascending,     // 1, 2, ..., n
    NearlySorted,  // 1, 2, ..., n with about 1 % of the values swapped with a neighbour
    FewDistinct,   // random among 10 values, 0 ... 9
};

inline constexpr int MinWays = 2;
inline constexpr int MaxWays = 16;
inline constexpr std::int32_t MinMemory = 2;
inline constexpr std::int32_t MaxMemory = 1 << 24;
inline constexpr std::int32_t MinBlock = 1;
inline constexpr std::int32_t MaxBlock = 65536;
inline constexpr std::int32_t MinBuffers = 3;
inline constexpr std::int32_t MaxBuffers = 17;
inline constexpr int MinThreads = 1;

// The threads a sort may run on at most: the machine's cores (at least 1).
int MaxThreads();

struct TSortMethod {
    int Ways = 2;                                 // k temp files, k runs merged at a time
    TInitialRuns Runs = TInitialRuns::Straight;
    std::int32_t Memory = 1024;                   // M values, for the two memory formations
    std::int32_t Block = 1;                       // B values moved by one read or write call
    TMergeScheme Scheme = TMergeScheme::TwoPhase;
    // P buffers of B values each, the budget a course gives the sort, when above 0: the
    // ways are then P - 1 (at most the scheme's) and M is P B, one buffer the output's
    // (WithBuffers sets them). 0: the ways and M as given.
    std::int32_t Buffers = 0;
    // The files read and written past the page cache: with O_DIRECT where the block
    // allows it, else their pages dropped after each phase, so that the time is the
    // device's. The calls that move values are the same either way.
    bool Direct = false;
    // The threads the sort runs on, 1 ... MaxThreads(): with more than one, the runs are
    // formed and merged in parallel, the reads and writes overlapped. 1: every call as
    // the method makes it on one thread.
    int Threads = 1;

    // Whether the formation holds M values in memory (sorted in memory, replacement
    // selection). Each of these questions is answered by the method's rows in
    // MethodTable.h, false for a value past them.
    bool UsesMemory() const;
    // Whether the count of initial runs depends on the data (natural runs and
    // replacement selection), so that the passes are known only once they are formed.
    bool RunsFromData() const;
    // The straight two-way two-phase merge, one value a call; M, unused then, doesn't count.
    bool IsDefault() const {
        return Ways == 2 && Runs == TInitialRuns::Straight && Block == 1 && Scheme == TMergeScheme::TwoPhase &&
               Buffers == 0 && !Direct && Threads == 1;
    }

    bool operator==(const TSortMethod& other) const {
        return Ways == other.Ways && Runs == other.Runs && Memory == other.Memory && Block == other.Block &&
               Scheme == other.Scheme && Buffers == other.Buffers && Direct == other.Direct &&
               Threads == other.Threads;
    }
    bool operator!=(const TSortMethod& other) const { return !(*this == other); }
};

// The ways a scheme merges: 2 ... 16, 2 ... 8 for the balanced scheme (2k temp files).
int MaxWaysOf(TMergeScheme scheme);
// The temp files a scheme sorts through with ways ways: k, 2k for the balanced scheme.
int TempFilesOf(TMergeScheme scheme, int ways);
// Whether the scheme's count of phases is its passes, each pass one phase (the
// two-phase and the balanced schemes), rather than the merge phases of a distribution
// (polyphase and cascade).
bool PhasesArePasses(TMergeScheme scheme);

// The method with its ways and M derived from its buffers when it has them (Buffers
// above 0): the ways P - 1, at most MaxWaysOf its scheme, and M = P B; else as it is.
TSortMethod WithBuffers(TSortMethod method);

// Whether a sort of n values by method forms its initial runs straight onto the files
// its scheme's distribution deals them to: the memory formations, where n is more than
// the M values memory holds (else the one run is written back over the data file).
bool RunsFormedOntoFiles(std::uint64_t n, const TSortMethod& method);

// Refuses a method outside its ranges (ways 2 ... 16, or 8 for the balanced scheme,
// M 2 ... 2^24, B 1 ... 65536, buffers 0 or 3 ... 17 with the ways and M they give,
// threads 1 ... MaxThreads(), a scheme and a formation of MethodTable.h's rows) with
// ESortError, its message naming the setting and its range.
void CheckSortMethod(const TSortMethod& method);

// The merge passes that bring runs initial runs down to one, merging ways at a time:
// the least P with ways^P >= runs, ceil(log_ways runs), in whole numbers; 0 for at
// most one run.
std::int32_t MergePasses(std::uint64_t runs, int ways);

// The memory the method holds beside the few buffers: 4M bytes for the chunk sorted
// in memory, 8M for the heap of replacement selection, 0 otherwise.
std::uint64_t MethodMemoryBytes(const TSortMethod& method);

// The lengths of the runs on the data file between passes, in their order: all of one
// length but the last (straight runs, runs sorted in memory, and every pass over them),
// or listed one by one (natural runs, replacement selection).
class TRunLengths {
public:
    // n values in runs of length values each, the last one shorter when it must be.
    static TRunLengths Uniform(std::uint64_t n, std::uint64_t length);
    // The runs as listed, none empty.
    static TRunLengths Listed(std::vector<std::uint64_t> lengths);

    std::uint64_t Count() const;
    // Whether all runs but the last have one length, UniformLength().
    bool IsUniform() const { return Uniform_; }
    std::uint64_t UniformLength() const { return Length_; }
    // Run j, 0 <= j < Count().
    std::uint64_t Length(std::uint64_t j) const;
    // What a merge of ways runs at a time makes of them: run j of the result is runs
    // j ways ... (j + 1) ways - 1 together.
    void MergeGroups(int ways);

private:
    bool Uniform_ = true;
    std::uint64_t Values_ = 0;
    std::uint64_t Length_ = 1;
    std::vector<std::uint64_t> Listed_;
};

}  // namespace kelvaro
