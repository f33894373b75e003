#include "TestRun.h"

#include "RunTime.h"
#include "SortEngine.h"

#include <chrono>
#include <cmath>
#include <filesystem>
#include <string>
#include <limits>

namespace kelvaro {

std::uint64_t TestCalls(std::int64_t n) {
    if (n < 1) {
        return 0;
    }
    const std::int64_t passes = Ceil(Log2(static_cast<long double>(n)));
    return std::uint64_t(n) + std::uint64_t(passes) * (4 * std::uint64_t(n) + 2);
}

std::uint64_t TestBytes(std::int64_t n) {
    if (n < 1) {
        return 0;
    }
    const std::int64_t passes = Ceil(Log2(static_cast<long double>(n)));
    return 4 * std::uint64_t(n) + 16 * std::uint64_t(n) * std::uint64_t(passes);
}

bool FitNLog2N(const std::vector<TTestRow>& rows, TNLogNFit& fit) {
    // c = sum(t f) / sum(f^2) for f = n log2 n minimises sum((t - c f)^2).
    long double timesModel = 0;
    long double modelSquares = 0;
    long double times = 0;
    for (const TTestRow& row : rows) {
        const long double f = row.Count > 0 ? row.Count * Log2(static_cast<long double>(row.Count)) : 0;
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
        const long double f = row.Count > 0 ? row.Count * Log2(static_cast<long double>(row.Count)) : 0;
        squares += (row.Milliseconds - c * f) * (row.Milliseconds - c * f);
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

std::int64_t RunDiskBytesNeeded(std::int32_t step, std::int32_t testsCount) {
    if (step < 1 || testsCount < 1) {
        return 0;
    }
    const std::int64_t largest = std::int64_t(step) * testsCount;
    const std::int64_t held = FileBytes(DataFileName) + FileBytes(TempFileName(1)) + FileBytes(TempFileName(2));
    return 8 * largest - held;
}

TTestRow RunTest(TFileStream& data, std::int32_t n, bool worst, const TTestProgress& progress) {
    TIoMonitor monitor;
    std::uint64_t sortStart = 0;  // the test's calls before the sort: the fill's
    if (progress) {
        monitor.Progress = [&](std::uint64_t calls) { progress(sortStart + calls); };
    }
    TTestRow row;
    row.Count = n;
    const auto started = std::chrono::steady_clock::now();
    const std::uint64_t calls = data.Calls();
    const std::uint64_t bytes = data.Bytes();
    if (worst) {
        FillWorstData(data, n, &monitor);
    } else {
        FillRandomData(data, n, &monitor);
    }
    sortStart = data.Calls() - calls;
    row.Passes = SortKelvaro(data, 2, {}, &monitor);
    row.Milliseconds = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
    row.Calls = data.Calls() - calls + monitor.TempCalls;
    row.Bytes = data.Bytes() - bytes + monitor.TempBytes;
    return row;
}

}  // namespace kelvaro
