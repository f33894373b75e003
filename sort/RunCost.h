// What a run of tests needs under the two-phase scheme: the disk it needs, the fit of
// the tests' times to n log2 n; and the checks of a run's settings before anything
// changes. Every method's calls, bytes and passes are MethodModels.h's one model.
//
// Threading: pure functions, safe on any thread.
#pragma once

#include "TestRun.h"

#include <cstdint>
#include <vector>

namespace kelvaro {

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
