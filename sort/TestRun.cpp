#include "TestRun.h"

#include "SortEngine.h"

#include <chrono>

namespace kelvaro {

namespace {

// What a test hears of its fill and its sort: the progress, counted from the test's
// start, and the temp files' cost.
class TTestObserver : public TSortObserver {
public:
    TTestObserver(const TTestProgress& progress, TRunHistogram* runLengths)
        : Progress_(progress), RunLengths_(runLengths) {}

    // The fill's calls, added to the sort's progress from here on.
    void SortStarts(std::uint64_t fillCalls) { FillCalls_ = fillCalls; }

    void Progress(std::uint64_t callsSoFar) override {
        if (Progress_) {
            Progress_(FillCalls_ + callsSoFar);
        }
    }
    void RunsFormed(const TRunLengths& runs) override {
        if (RunLengths_ != nullptr) {
            *RunLengths_ = TRunHistogram::Of(runs);
        }
    }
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
                 TRunHistogram* runLengths) {
    TTestObserver observer(progress, runLengths);
    TTestRow row;
    row.N = n;
    row.Method = method;
    row.Shape = shape;
    const auto started = std::chrono::steady_clock::now();
    const std::uint64_t calls = data.Calls();
    const std::uint64_t bytes = data.Bytes();
    FillData(data, n, shape, method.Block, &observer, fillSeed);
    observer.SortStarts(data.Calls() - calls);
    const TSortResult sorted = SortWithMethod(data, method, &observer);
    if (runLengths != nullptr) {
        runLengths->Method = method;
        runLengths->Shape = shape;
    }
    row.Passes = sorted.Passes;
    row.InitialRuns = sorted.InitialRuns;
    row.Written = sorted.Written;
    row.Comparisons = sorted.Comparisons;
    row.Milliseconds = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
    row.Calls = data.Calls() - calls + observer.TempCalls;
    row.Bytes = data.Bytes() - bytes + observer.TempBytes;
    return row;
}

}  // namespace kelvaro
