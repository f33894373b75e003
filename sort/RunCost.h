// What a run of tests costs under the default method, two-way straight merging, one
// value a call: each test's calls and bytes, the run's calls, the disk it needs, the
// fit of the tests' times to n log2 n; and the checks of a run's settings before
// anything changes. The other methods' models are MethodModels.h, beside this one.
//
// Threading: pure functions, safe on any thread.
#pragma once

#include "TestRun.h"

#include <cstdint>
#include <vector>

namespace kelvaro {

// The read and write calls of a test of n values: n for the fill, and 4n + 2 for each
// of the sort's MergePasses(n, 2) = ceil(log2 n) passes (each value read and written
// twice, plus the first value read ahead from each temp file). 0 for n < 1.
std::uint64_t TestCalls(std::int64_t n);

// The bytes those calls move: 4n for the fill, 16n for each pass (every value read
// and written twice, 4 bytes each; the two reads ahead at a temp file's end move
// nothing). 0 for n < 1.
std::uint64_t TestBytes(std::int64_t n);

// n log2 n, the complexity the tests' times are fitted to; 0 for n < 1.
long double NLog2N(std::int64_t n);

// The least-squares fit of the tests' times to c n log2 n, as a benchmark library
// fits measured times to a complexity class: c in milliseconds, and the fit's root
// mean square deviation relative to the mean time (0.03 for 3 %).
struct TNLogNFit {
    double Coefficient = 0;
    double RelativeRms = 0;
};
// Fits rows' times; false when no row has n log2 n above 0 (nothing to fit to).
bool FitNLog2N(const std::vector<TTestRow>& rows, TNLogNFit& fit);

// The calls of a run of testsCount tests of step, 2 step, ... values: the sum of
// TestCalls; the largest uint64_t when the sum can't be held. 0 when no test has a
// value to sort (step < 1).
std::uint64_t RunCalls(std::int32_t step, std::int32_t testsCount);

// What the data file and the temp files hold as a run is asked for, in bytes, 0 for a
// file that isn't there: the data file, and TempFile1.txt, TempFile2.txt, ... in turn.
struct THeldFiles {
    std::int64_t Data = 0;
    std::vector<std::int64_t> Temp;
};

// The disk space a run still needs beyond what the data file and the temp files take
// now (held), each file taking whole blocks of blockBytes (1 counts bytes): its largest
// test fills the data file with its values, 4 bytes each, while the ways temp files
// still hold what they hold, then deals the values out over them. In bytes the temp
// files then hold 4 bytes a value; in blocks each of them may end in a block of its
// own, so up to ways - 1 blocks more than the values fill. 0 or less when nothing more
// is needed (no test has a value: step or testsCount < 1).
std::int64_t RunDiskBytesNeeded(std::int32_t step, std::int32_t testsCount, int ways, std::int64_t blockBytes,
                                const THeldFiles& held = THeldFiles());

// Refuses settings whose run can't be made: a product step * testsCount beyond a
// signed 32-bit integer (ETextError, its message for the user naming both
// settings), or step < 1 with a test to make, whose first test would find an empty
// data file (EZeroDivide, as that test's sort would raise). A run whose settings pass
// computes every test's n = step * i without overflow.
void CheckRunSettings(std::int32_t step, std::int32_t testsCount);

}  // namespace kelvaro
