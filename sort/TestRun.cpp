/*
 * RunTest fills a data stream with values of a shape, sorts them by one method and gathers the
 * figures into a TTestRow. TTestObserver sits between the fill, the sort and the caller. It shifts
 * the sort's progress by the fill's call count, so the caller sees one count from the test's
 * start. It also copies the run-length histogram into the caller's object and keeps the temp
 * files' calls and bytes, which RunTest adds to the data file's own. FitNLog2N fits the rows'
 * times to c·n·log2 n by least squares.
 */
#include "TestRun.h"

#include "PageCache.h"
#include "RunTime.h"
#include "SortEngine.h"

#include <chrono>
#include <cmath>

namespace kelvaro {

namespace {

// What a test hears of its fill and its sort: the progress, counted from the test's
// start, and the temp files' cost.
class TTestObserver : public TSortObserver {
public:
    // Progress_ is a reference to RunTest's parameter, so the observer must not outlive the call
    // that made it.
    TTestObserver(const TTestProgress& progress, TRunHistogram* runLengths)
        : Progress_(progress), RunLengths_(runLengths) {}

    // The fill's calls, added to the sort's progress from here on.
    void SortStarts(std::uint64_t fillCalls) { FillCalls_ = fillCalls; }

    void Progress(std::uint64_t callsSoFar) override {
        if (Progress_) {
            // With 1000 fill calls recorded by SortStarts and 50 sort calls so far, the caller is
            // told 1050.
            Progress_(FillCalls_ + callsSoFar);
        }
    }
    void RunsFormed(const TRunLengths& runs) override {
        if (RunLengths_ != nullptr) {
            *RunLengths_ = TRunHistogram::Of(runs);
        }
    }
    // The temp files are other streams than data, so their cost reaches the row only through these
    // two fields.
    void TempFilesDone(std::uint64_t calls, std::uint64_t bytes) override {
        TempCalls = calls;
        TempBytes = bytes;
    }

    std::uint64_t TempCalls = 0;
    std::uint64_t TempBytes = 0;

private:
    const TTestProgress& Progress_;
    TRunHistogram* RunLengths_;
    std::uint64_t FillCalls_ = 0;
};

}  // namespace

TTestRow RunTest(TFileStream& data, std::int32_t n, TDataShape shape, const TSortMethod& method,
                 const TTestProgress& progress, std::optional<std::uint32_t> fillSeed,
                 TRunHistogram* runLengths, TSortPhases* phases) {
    TTestObserver observer(progress, runLengths);
    TTestRow row;
    row.N = n;
    row.Method = method;
    row.Shape = shape;
    const auto started = std::chrono::steady_clock::now();
    // The stream's counters run on across tests, so the figures are taken as differences from
    // these starting values.
    const std::uint64_t calls = data.Calls();
    const std::uint64_t bytes = data.Bytes();
    const TDirectMode filled = FillData(data, n, shape, method.Block, &observer, fillSeed, method.Direct);
    // This must come before SortWithMethod, or the sort's first progress reports would restart
    // from zero.
    observer.SortStarts(data.Calls() - calls);
    const TSortResult sorted = SortWithMethod(data, method, &observer);
    // RunsFormed filled the histogram during the sort; only its labels are set here.
    if (runLengths != nullptr) {
        runLengths->Method = method;
        runLengths->Shape = shape;
    }
    row.Passes = sorted.Passes;
    row.InitialRuns = sorted.InitialRuns;
    row.Written = sorted.Written;
    row.Comparisons = sorted.Comparisons;
    row.Transfers = sorted.Transfers;
    if (phases != nullptr) {
        *phases = sorted.Phases;
    }
    row.Direct = CombinedDirectMode(filled, sorted.Direct);
    row.Milliseconds = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
    // The data file's calls over fill and sort, plus the temp files' calls reported by
    // TempFilesDone.
    row.Calls = data.Calls() - calls + observer.TempCalls;
    row.Bytes = data.Bytes() - bytes + observer.TempBytes;
    return row;
}

// Values of n below 1 give 0 and never reach Log2; for n = 8 the result is 8 · 3 = 24.
long double NLog2N(std::int64_t n) { return n < 1 ? 0 : n * Log2(static_cast<long double>(n)); }

bool FitNLog2N(const std::vector<TTestRow>& rows, TNLogNFit& fit) {
    // c = sum(t f) / sum(f^2) for f = n log2 n minimises sum((t - c f)^2).
    long double timesModel = 0;
    long double modelSquares = 0;
    long double times = 0;
    for (const TTestRow& row : rows) {
        const long double f = NLog2N(row.N);
        timesModel += row.Milliseconds * f;
        modelSquares += f * f;
        times += row.Milliseconds;
    }
    // An empty list, or rows all with N < 1, leaves modelSquares at 0; fit is then left untouched.
    if (rows.empty() || modelSquares <= 0) {
        return false;
    }
    const long double c = timesModel / modelSquares;
    long double squares = 0;
    for (const TTestRow& row : rows) {
        const long double deviation = row.Milliseconds - c * NLog2N(row.N);
        squares += deviation * deviation;
    }
    const long double mean = times / rows.size();
    fit.Coefficient = double(c);
    // For a mean time of 100 ms and an RMS deviation of 3 ms this gives 0.03; a mean of 0 gives 0,
    // not a division by zero.
    fit.RelativeRms = mean > 0 ? double(std::sqrt(squares / rows.size()) / mean) : 0;
    return true;
}

}  // namespace kelvaro
