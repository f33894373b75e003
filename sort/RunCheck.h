// The settings of a run checked before anything of the last run changes.
#pragma once

#include <cstdint>

namespace kelvaro {

// Refuses settings whose run can't be made: a product step * testsCount beyond a
// signed 32-bit integer (ETextError, its message for the user naming both
// settings), or step < 1 with a test to make, whose first test would find an empty
// data file (EZeroDivide, as that test's sort would raise).
void CheckRunSettings(std::int32_t step, std::int32_t testsCount);

}  // namespace kelvaro
