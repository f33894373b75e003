// One test of a run, with no window around it: its fill and sort, its figures, its
// progress and its stop; and the fit of a run's times to n log2 n. What tests cost is
// MethodModels.h, the checks before a run RunCost.h.
//
// Threading: RunTest is called on the run's worker thread, which alone holds the data
// file and opens the temp files; its progress callback runs on that thread too, and
// nothing of a test is shared with other threads but what that callback hands out.
// TTestRow is a plain value, copied to the window's thread.
#pragma once

#include "FileStream.h"
#include "RunHistogram.h"
#include "SortPhases.h"
#include "SortMethod.h"

#include <cstdint>
#include <exception>
#include <functional>
#include <optional>
#include <vector>

namespace kelvaro {

// The figures of one test.
struct TTestRow {
    // The copies of the data the sort wrote: Written / N; 0 without values.
    double Copies() const { return N > 0 ? double(Written) / N : 0.0; }

    std::int32_t N = 0;        // the values of the test
    std::int32_t Passes = 0;   // the sort's passes, or its merge phases
    std::uint64_t Calls = 0;   // read and write calls on the data and temp files, fill included
    std::uint64_t Bytes = 0;   // the bytes those calls moved
    double Milliseconds = 0;   // the fill and the sort
    std::uint64_t InitialRuns = 0;  // the runs the sort formed before its first pass
    std::uint64_t Written = 0;      // the values the sort wrote, its moves M (its copies of the data: Written / N)
    std::uint64_t Comparisons = 0;  // the sort's comparisons C of two keys (TSortResult's)
    // The sort's read and write calls that moved values (block transfers, the fill's
    // aside), its positionings among them and the bytes they moved (TTransfers).
    TTransfers Transfers;
    TSortMethod Method;             // how it was sorted
    TDataShape Shape = TDataShape::Random;  // what it was filled with
    // How the fill's and the sort's files met the page cache (Method.Direct), the two
    // together (CombinedDirectMode): None without Direct, DroppedPages when a file
    // couldn't take O_DIRECT (DirectModeNote says so to the user).
    TDirectMode Direct = TDirectMode::None;
};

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

// One test: fills data with n values of shape (FillData: from fillSeed when given, else
// from the clock; past the page cache with method.Direct as the sort), sorts it by
// method (SortWithMethod), and returns its figures, the
// row naming the method, the shape and the initial runs formed, timed on the steady
// clock from the fill's start to the sort's end; runLengths, when given, gets the
// histogram of the initial runs' lengths, and phases, when given, the sort's phases.
// method is one CheckSortMethod passes (the
// side that starts a run checks it). Throws what the fill or the sort throws, and
// whatever progress throws.
TTestRow RunTest(TFileStream& data, std::int32_t n, TDataShape shape, const TSortMethod& method,
                 const TTestProgress& progress = {}, std::optional<std::uint32_t> fillSeed = std::nullopt,
                 TRunHistogram* runLengths = nullptr, TSortPhases* phases = nullptr);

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

}  // namespace kelvaro
