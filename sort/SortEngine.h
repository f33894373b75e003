// Test data generators and the straight two-way merge sort of the data file.
//
// The data file and the sort's temp files hold a plain sequence of signed 32-bit
// values, 4 bytes little-endian each, from offset 0, with nothing else in them.
#pragma once

#include "FileStream.h"

#include <cstdint>
#include <functional>

namespace kelvaro {

// Name of the data file, relative to the current directory.
inline constexpr const char* DataFileName = "TestFile.txt";

// Name of temp file index (1-based): "TempFile1.txt", "TempFile2.txt".
std::string TempFileName(int index);

// Watches a fill or a sort as it goes, at no extra system call. Progress, when set,
// is called with the read and write calls made so far by that fill or sort (on the
// data file and the temp files), every ProgressEvery values moved and after every
// pass. A sort adds its temp files' calls and bytes to TempCalls and TempBytes.
struct TIoMonitor {
    std::function<void(std::uint64_t callsSoFar)> Progress;
    std::uint64_t ProgressEvery = 4096;
    std::uint64_t TempCalls = 0;
    std::uint64_t TempBytes = 0;
};

// Rewrites the stream with n uniformly random values in 0 ... 10*n - 1 (the range is
// taken modulo 2^32), reseeding the generator from the clock first. The file ends
// after the last value; n <= 0 leaves it empty. Throws EFileError when the file can't
// be cut or a value can't be written whole.
void FillRandomData(TFileStream& stream, std::int32_t n, TIoMonitor* monitor = nullptr);

// Rewrites the stream with n, n - 1, ..., 1; otherwise as FillRandomData.
void FillWorstData(TFileStream& stream, std::int32_t n, TIoMonitor* monitor = nullptr);

// Sorts the stream's values in place into ascending order by straight merging through
// the temp files in the current directory, and returns the passes made:
// ceil(log2 N / log2 ways) for N values. Every pass deals runs of L = 1, 2, 4, ...
// values out to the temp files alternately and merges them back in pairs; equal
// values come from temp file 2 first. The temp files stay on disk with the last
// distribution. Only ways = 2 is supported.
// Throws EZeroDivide for an empty file (after the temp files are created), and
// EFileError when a temp file can't be created or a value can't be moved whole.
// Every temp file is closed again on each way out.
// afterPass, when given, is called with the pass number after each pass's merge.
using TPassObserver = std::function<void(std::int32_t pass)>;
std::int32_t SortKelvaro(TFileStream& stream, std::uint8_t ways, const TPassObserver& afterPass = {},
                         TIoMonitor* monitor = nullptr);

}  // namespace kelvaro
