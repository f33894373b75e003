/*
 * Builds a run-length histogram in one pass over the lengths, or in constant time when all runs
 * but the last share one length. It also gives the expected run lengths from the method's
 * formation row.
 */
#include "RunHistogram.h"

#include "MethodTable.h"

#include <algorithm>

namespace kelvaro {

TRunHistogram TRunHistogram::Of(const TRunLengths& runs) {
    TRunHistogram histogram;
    histogram.Runs = runs.Count();
    if (histogram.Runs == 0) {
        return histogram;
    }
    const std::uint64_t count = histogram.Runs;
    histogram.First = runs.Length(0);
    histogram.Last = runs.Length(count - 1);
    // All runs but the last of one length, or listed: the longest first, then the bins.
    if (runs.IsUniform()) {
        histogram.Longest = std::max(histogram.First, histogram.Last);
    } else {
        for (std::uint64_t j = 0; j < count; ++j) {
            histogram.Longest = std::max(histogram.Longest, runs.Length(j));
        }
    }
    // Width keeps the bins at 60 or fewer. For example, a longest run of 125 gives width 3, and
    // BinOf(125) = 124 / 3 = 41, so there are 42 bins.
    histogram.Width = (histogram.Longest + MaxBins - 1) / MaxBins;
    histogram.Counts.assign(histogram.BinOf(histogram.Longest) + 1, 0);
    if (runs.IsUniform()) {
        // Here count - 1 runs have the first length and one run has the last, so Values is their
        // sum.
        histogram.Counts[histogram.BinOf(histogram.First)] += count - 1;
        histogram.Counts[histogram.BinOf(histogram.Last)] += 1;
        histogram.Values = histogram.First * (count - 1) + histogram.Last;
    } else {
        for (std::uint64_t j = 0; j < count; ++j) {
            const std::uint64_t length = runs.Length(j);
            ++histogram.Counts[histogram.BinOf(length)];
            histogram.Values += length;
        }
    }
    return histogram;
}

double ExpectedRunLength(const TSortMethod& method) {
    const TFormationRow* row = FindFormation(method.Runs);
    // A method with no formation row counts as straight runs of 1.
    return row != nullptr ? row->RunLength(method) : 1;
}

double ExpectedFirstRunLength(const TSortMethod& method) {
    const TFormationRow* row = FindFormation(method.Runs);
    return row != nullptr ? row->FirstRunLength(method) : 1;
}

}  // namespace kelvaro
