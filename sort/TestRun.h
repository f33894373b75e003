// One test of a run, and what a run of tests costs, with no window around it.
//
// Threading: RunTest is called on the run's worker thread, which alone holds the data
// file and opens the temp files; its progress callback runs on that thread too, and
// nothing of a test is shared with other threads but what that callback hands out.
// TTestRow is a plain value, copied to the window's thread. The cost models
// (TestCalls, TestBytes, RunCalls, FitNLog2N) are pure functions, safe on any thread;
// RunDiskBytesNeeded only asks the file system for sizes.
#pragma once

#include "FileStream.h"
#include "SortMethod.h"

#include <cstdint>
#include <exception>
#include <functional>
#include <vector>

namespace kelvaro {

// The figures of one test.
struct TTestRow {
    std::int32_t N = 0;        // the values of the test
    std::int32_t Passes = 0;   // the sort's passes
    std::uint64_t Calls = 0;   // read and write calls on the data and temp files, fill included
    std::uint64_t Bytes = 0;   // the bytes those calls moved
    double Milliseconds = 0;   // the fill and the sort
    std::uint64_t InitialRuns = 0;  // the runs the sort formed before its first pass
    TSortMethod Method;             // how it was sorted
    TDataShape Shape = TDataShape::Random;  // what it was filled with
};

// The read and write calls of a test of n values: n for the fill, and 4n + 2 for each
// of the sort's ceil(log2 n) passes (each value read and written twice, plus the
// first value read ahead from each temp file). 0 for n < 1.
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

// The disk space a run still needs beyond what the data file and the temp files in
// the current folder take now, each file taking whole blocks of blockBytes (1 counts
// bytes): its largest test fills the data file with its values, 4 bytes each, while
// the ways temp files still hold what they hold, then deals the values out over them.
// In bytes the temp files then hold 4 bytes a value; in blocks each of them may end
// in a block of its own, so up to ways - 1 blocks more than the values fill. 0 or less
// when nothing more is needed (no test has a value: step or testsCount < 1).
std::int64_t RunDiskBytesNeeded(std::int32_t step, std::int32_t testsCount, int ways = 2,
                                std::int64_t blockBytes = 1);

// Thrown out of a test by its progress callback when the run has been asked to stop;
// the test leaves no row. Not an error for the user.
class ERunStopped : public std::exception {
public:
    const char* what() const noexcept override { return "run stopped"; }
};

// Called on the thread that runs the test with the calls it has made so far, every few
// thousand values moved and after the fill and each pass; may throw ERunStopped to end
// the test there.
using TTestProgress = std::function<void(std::uint64_t callsSoFar)>;

// One test: fills data with n values (n, n - 1, ..., 1 when worst, else random), sorts
// it, and returns its figures, timed on the steady clock from the fill's start to the
// sort's end. Throws what the fill or the sort throws, and whatever progress throws.
TTestRow RunTest(TFileStream& data, std::int32_t n, bool worst, const TTestProgress& progress = {});

// The same with data of shape, filled and sorted by method (SortWithMethod), the row
// naming both and the initial runs formed.
TTestRow RunTest(TFileStream& data, std::int32_t n, TDataShape shape, const TSortMethod& method,
                 const TTestProgress& progress = {});

}  // namespace kelvaro
