#include "TestRun.h"

#include "RunTime.h"
#include "SortEngine.h"

#include <chrono>
#include <cmath>
#include <filesystem>
#include <limits>
#include <string>

namespace kelvaro {

namespace {

// The sort's passes for n >= 1 values: ceil(log2 n).
std::uint64_t PassesFor(std::int64_t n) { return std::uint64_t(Ceil(Log2(static_cast<long double>(n)))); }

}  // namespace

std::uint64_t TestCalls(std::int64_t n) {
    return n < 1 ? 0 : std::uint64_t(n) + PassesFor(n) * (4 * std::uint64_t(n) + 2);
}

std::uint64_t TestBytes(std::int64_t n) {
    return n < 1 ? 0 : 4 * std::uint64_t(n) + 16 * std::uint64_t(n) * PassesFor(n);
}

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
    fit.RelativeRms = mean > 0 ? double(std::sqrt(squares / rows.size()) / mean) : 0;
    return true;
}

std::uint64_t RunCalls(std::int32_t step, std::int32_t testsCount) {
    std::uint64_t calls = 0;
    if (step < 1) {
        return calls;
    }
    for (std::int32_t i = 1; i <= testsCount; ++i) {
        if (__builtin_add_overflow(calls, TestCalls(std::int64_t(step) * i), &calls)) {
            return std::numeric_limits<std::uint64_t>::max();  // a run nobody will wait for
        }
    }
    return calls;
}

namespace {

// Size of the file at path in bytes, 0 when there is none.
std::int64_t FileBytes(const std::string& path) {
    std::error_code error;
    const auto size = std::filesystem::file_size(path, error);
    return error ? 0 : std::int64_t(size);
}

}  // namespace

std::int64_t RunDiskBytesNeeded(std::int32_t step, std::int32_t testsCount, int ways) {
    if (step < 1 || testsCount < 1) {
        return 0;
    }
    const std::int64_t largest = std::int64_t(step) * testsCount;
    std::int64_t held = FileBytes(DataFileName);
    for (int i = 1; i <= ways; ++i) {
        held += FileBytes(TempFileName(i));
    }
    return 8 * largest - held;
}

namespace {

// What a test hears of its fill and its sort: the progress, counted from the test's
// start, and the temp files' cost.
class TTestObserver : public TSortObserver {
public:
    explicit TTestObserver(const TTestProgress& progress) : Progress_(progress) {}

    // The fill's calls, added to the sort's progress from here on.
    void SortStarts(std::uint64_t fillCalls) { FillCalls_ = fillCalls; }

    void Progress(std::uint64_t callsSoFar) override {
        if (Progress_) {
            Progress_(FillCalls_ + callsSoFar);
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
    std::uint64_t FillCalls_ = 0;
};

}  // namespace

TTestRow RunTest(TFileStream& data, std::int32_t n, bool worst, const TTestProgress& progress) {
    return RunTest(data, n, worst ? TDataShape::Descending : TDataShape::Random, TSortMethod{}, progress);
}

TTestRow RunTest(TFileStream& data, std::int32_t n, TDataShape shape, const TSortMethod& method,
                 const TTestProgress& progress) {
    CheckSortMethod(method);  // before the data file is touched
    TTestObserver observer(progress);
    TTestRow row;
    row.N = n;
    row.Method = method;
    row.Shape = shape;
    const auto started = std::chrono::steady_clock::now();
    const std::uint64_t calls = data.Calls();
    const std::uint64_t bytes = data.Bytes();
    FillData(data, n, shape, method.Block, &observer);
    observer.SortStarts(data.Calls() - calls);
    const TSortResult sorted = SortWithMethod(data, method, &observer);
    row.Passes = sorted.Passes;
    row.InitialRuns = sorted.InitialRuns;
    row.Milliseconds = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
    row.Calls = data.Calls() - calls + observer.TempCalls;
    row.Bytes = data.Bytes() - bytes + observer.TempBytes;
    return row;
}

}  // namespace kelvaro
