// What a run of tests needs under the two-phase scheme: the disk it needs; and the
// checks of a run's settings before anything changes. Every method's calls, bytes and
// passes are MethodModels.h's one model; the fit of a run's times is TestRun.h's.
//
// Threading: pure functions, safe on any thread.
#pragma once

#include <cstdint>
#include <vector>

namespace kelvaro {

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
