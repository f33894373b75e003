// The lengths of a sort's initial runs as a histogram of at most MaxBins bins, with the
// figures theory speaks of (the first run, the mean of the others): what the chart's
// view of the run lengths draws, its memory bounded whatever the number of runs.
//
// Threading: a plain value, made on the thread that sorts and copied to the window's.
#pragma once

#include "SortMethod.h"

#include <cstdint>
#include <vector>

namespace kelvaro {

struct TRunHistogram {
    static constexpr std::uint64_t MaxBins = 60;

    // The histogram of runs: bins of Width values each, bin b counting the runs of
    // b Width + 1 ... (b + 1) Width values, enough bins for the longest run; none for no
    // runs.
    static TRunHistogram Of(const TRunLengths& runs);

    std::uint64_t Runs = 0;
    std::uint64_t Values = 0;    // the values in all the runs: the test's n
    std::uint64_t First = 0;     // the first run's length
    std::uint64_t Last = 0;      // the last run's length
    std::uint64_t Longest = 0;
    std::uint64_t Width = 1;
    std::vector<std::uint64_t> Counts;
    // The method that formed the runs, and the data it formed them of (RunTest's).
    TSortMethod Method;
    TDataShape Shape = TDataShape::Random;

    // The mean length of all runs, and of the runs after the first (0 when there are none).
    double Mean() const { return Runs > 0 ? double(Values) / double(Runs) : 0.0; }
    double MeanAfterFirst() const { return Runs > 1 ? double(Values - First) / double(Runs - 1) : 0.0; }
    // The bin that holds runs of length values (length >= 1).
    std::uint64_t BinOf(std::uint64_t length) const { return (length - 1) / Width; }
};

// The mean length theory expects of the initial runs that method forms of random data
// beside its first, in values: 2 for natural runs, 2M for replacement selection (whose
// first run is about (e - 1) M, FirstRunLength), M in memory, 1 straight.
double ExpectedRunLength(const TSortMethod& method);
// The first run's expected length on random data: (e - 1) M for replacement
// selection, else ExpectedRunLength.
double ExpectedFirstRunLength(const TSortMethod& method);

}  // namespace kelvaro
