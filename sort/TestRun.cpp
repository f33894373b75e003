#include "TestRun.h"

#include "RunTime.h"
#include "SortEngine.h"

#include <chrono>
#include <limits>

namespace kelvaro {

std::uint64_t TestCalls(std::int64_t n) {
    if (n < 1) {
        return 0;
    }
    const std::int64_t passes = Ceil(Log2(static_cast<long double>(n)));
    return std::uint64_t(n) + std::uint64_t(passes) * (4 * std::uint64_t(n) + 2);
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
