// A disk's time for a sort's transfers, as a course models it: every positioning of
// the head (a transfer on another file than the one before it, or at another offset
// than where that one ended) costs the positioning time, every byte the bandwidth's
// share, every call the system's cost of one; and the course's count of block
// transfers of an external merge sort with P buffers of B values.
//
// Threading: pure functions.
#pragma once

#include "FileStream.h"
#include "SortMethod.h"

#include <cstdint>

namespace kelvaro {

struct TDiskModel {
    double PositionMs = 8;       // t_pos: one positioning, in milliseconds
    double MegabytesPerSecond = 150;  // the bandwidth, 10^6 bytes a second
    double CallMicroseconds = 1;      // t_call: the system's cost of one read or write call

    bool operator==(const TDiskModel& other) const {
        return PositionMs == other.PositionMs && MegabytesPerSecond == other.MegabytesPerSecond &&
               CallMicroseconds == other.CallMicroseconds;
    }
    bool operator!=(const TDiskModel& other) const { return !(*this == other); }
};

// The presets: a hard disk (8 ms, 150 MB/s) and a solid-state drive (0.1 ms, 500 MB/s).
TDiskModel HardDiskModel();
TDiskModel SolidStateModel();

// The ranges the dialog and the command line take.
inline constexpr double MinPositionMs = 0;
inline constexpr double MaxPositionMs = 1000;
inline constexpr double MinMegabytesPerSecond = 1;
inline constexpr double MaxMegabytesPerSecond = 100000;
inline constexpr double MinCallMicroseconds = 0;
inline constexpr double MaxCallMicroseconds = 10000;

// The model's time of transfers, in milliseconds: positionings t_pos + bytes / bandwidth
// + (reads + writes) t_call.
double DiskMilliseconds(const TTransfers& transfers, const TDiskModel& model);

// The course's block transfers of a sort of n values by method, its runs formed M
// values at a time and merged k at a time: 2N (1 + ceil(log_k ceil(n / M))) over N =
// ceil(n / B) pages (with P buffers, M = P B and k = P - 1: 2N (1 + ceil(log_(P-1)
// ceil(N / P)))); one pass of 2N when a single run forms. 0 for n < 1.
std::uint64_t CourseTransfers(std::uint64_t n, const TSortMethod& method);

}  // namespace kelvaro
