// How the window makes its runs beyond what its controls set: fixed for the program,
// given otherwise by the tests and the benchmarks.
#pragma once

#include "Posix.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>

// The room on the file system of a path: its free bytes (-1 when that can't be told)
// and its block.
using TFreeSpaceProbe = std::function<kelvaro::TFreeSpace(const std::string& path)>;

struct TRunOptions {
    // Shortest time between two reports of the progress bar; false ShowProgress leaves
    // it hidden. Read as a run starts.
    std::chrono::steady_clock::duration ProgressInterval = std::chrono::milliseconds(100);
    bool ShowProgress = true;
    // Where the free space before a run comes from: statvfs, or a test's own figures.
    TFreeSpaceProbe FreeSpaceProbe = kelvaro::FreeSpace;
    // The memory a run's formation of runs can have, in bytes; -1 when that can't be told.
    std::function<std::int64_t()> FreeMemoryProbe = kelvaro::AvailableMemoryBytes;
};
