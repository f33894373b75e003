// The disk space check before a run.
#pragma once

#include "RunOptions.h"

#include <cstdint>

// Refuses, before anything changes, a run of step * testsCount whose largest test can't
// fit on the file system of the current folder in that file system's blocks, as its
// free space probe tells: std::runtime_error "Недостаточно места на диске: нужно
// <need> (целыми блоками по <block>), свободно <free>" (with a block of 1 byte, no
// parenthesis). A probe that can't tell (-1, or none at all) lets the run go.
// With ways temp files, what all of them hold now counts (RunDiskBytesNeeded).
void CheckRunFitsDisk(std::int32_t step, std::int32_t testsCount, const TFreeSpaceProbe& probe, int ways = 2);
