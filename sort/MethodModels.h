// What a test costs under each sort method, the default among them: its passes, its
// read and write calls and the bytes they move, fill included, counted by running the
// method's scheme (MergeScheme.h) over tapes that count, the sort's own driver. Exact
// where the data doesn't enter (straight runs and runs sorted in memory, any ways and
// block); from the runs formed where it does (natural runs, replacement selection).
//
// Threading: pure functions, safe on any thread.
#pragma once

#include "RunCost.h"
#include "SortMethod.h"
#include "SortPhases.h"

#include <cstdint>
#include <vector>

namespace kelvaro {

struct TMethodCost {
    std::int32_t Passes = 0;     // the passes, or the scheme's merge phases
    std::uint64_t Calls = 0;
    std::uint64_t Bytes = 0;
    std::uint64_t Written = 0;   // the values the sort writes, its moves M (copies of the data: Written / n)
    // Of them, the final copy's: n where the last merge phase wrote a temp file and the
    // one run is copied back onto the data file, else 0. (Written - Copied) / n is the
    // passes over the data as Knuth counts them, the first distribution included.
    std::uint64_t Copied = 0;
    // A bound on the sort's comparisons C of two keys (TSortResult's), reached only
    // where no run of a merge ends before the others: each value a merge of m runs
    // writes, m - 1 comparisons (k - 1 for every value of each pass of the two-phase
    // scheme), and the formation's: n - 1 for the natural runs' scan (exact); for
    // replacement selection with a heap of m = min(M, n) values, 3m to build it,
    // 2 floor(log2 m) for each value taken from it and floor(log2 m) + 1 for each of the
    // n - m values put in (the heap's and its run's choice); none for the sort of a
    // chunk in memory, whose comparisons aren't counted.
    std::uint64_t Comparisons = 0;
    // The sort's read and write calls that move values, the fill's aside: its block
    // transfers, B values at most each.
    std::uint64_t Reads = 0;
    std::uint64_t Writes = 0;
};

// The formation's pieces of the model (its calls, bytes, writes and comparisons, and
// the expected count of initial runs, ExpectedInitialRuns) are its row's, MethodTable.h.

// The cost of a test of n values: the fill through blocks (ceil(n/B) calls, 4n bytes),
// the formation of runs (a scan of ceil(n/B) reads and 4n bytes for natural runs; the
// values read and written back, 8n bytes, for the memory formations), and the scheme's
// steps over the runs: each file written counts ceil(d/B) writes, and as many reads
// when it is read back, d values each way; an input read ahead (the two-phase merge's
// temp files) one read more, which finds its end. Exact for the runs given.
TMethodCost TestCost(std::uint64_t n, const TSortMethod& method, const TRunLengths& runs);

// The phases of that test, as the sort's (TSortResult's Phases) for the runs given.
TSortPhases TestPhases(std::uint64_t n, const TSortMethod& method, const TRunLengths& runs);

// The same with the runs of the data-free formations, or, for the two others, initialRuns
// runs of about equal length, the longer first, run through the scheme as the sort would
// run them: the passes and bytes are exact then, and the calls with a block of one
// value; with larger blocks they are the model's estimate. 0 for n < 1.
TMethodCost TestCost(std::int64_t n, const TSortMethod& method, std::uint64_t initialRuns);

// The disk a test of n values takes at its fullest under a scheme beside the two-phase
// one, each file in whole blocks of blockBytes: the data file's n values, and each temp
// file held as the scheme leaves it, held[i] bytes in temp file i + 1 before the sort
// empties it. The runs as TestCost's.
std::int64_t SchemeDiskBytes(std::int64_t n, const TSortMethod& method, std::int64_t blockBytes,
                             const std::vector<std::int64_t>& held);

// RunDiskBytesNeeded's figure for a run sorted by method through its scheme's temp
// files (for the two-phase scheme, RunCost.h's with method.Ways), with what the files
// hold (held) before it.
std::int64_t RunDiskBytesNeeded(std::int32_t step, std::int32_t testsCount, const TSortMethod& method,
                                std::int64_t blockBytes, const THeldFiles& held = THeldFiles());

// The calls of a run of testsCount tests of step, 2 step, ... values under method, for
// the progress bar: the sum of TestCost's calls for the runs random data gives. For a
// scheme that deals every pass (the two-phase one) with one value a call, in a few
// evaluations a change of pass count, exact: the tests between two with one pass count
// lie on a line and add up as an arithmetic sum. For the others test by test for up to
// 65,536 tests, and past that the same lines, at most 65,536 evaluations in all (an
// estimate then: their calls needn't lie on a line). The largest uint64_t when it can't
// be held; 0 when step < 1.
std::uint64_t RunCalls(std::int32_t step, std::int32_t testsCount, const TSortMethod& method);

}  // namespace kelvaro
