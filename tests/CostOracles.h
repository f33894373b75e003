// The default method's costs in closed form, worked out by hand from how the straight
// two-way merge moves its values: oracles for the one cost model (MethodModels.h) and
// for what the file layer counts.
#pragma once

#include "SortMethod.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace kelvaro::test {

// The default sort's passes for n >= 1 values: ceil(log2 n).
inline std::uint64_t DefaultPasses(std::int64_t n) { return std::uint64_t(MergePasses(std::uint64_t(n), 2)); }

// The read and write calls of a test of n values: n for the fill, and 4n + 2 for each
// of the sort's ceil(log2 n) passes (each value read and written twice, plus the read
// after each temp file's last value that finds its end). 0 for n < 1.
inline std::uint64_t TestCalls(std::int64_t n) {
    return n < 1 ? 0 : std::uint64_t(n) + DefaultPasses(n) * (4 * std::uint64_t(n) + 2);
}

// The bytes those calls move: 4n for the fill, 16n for each pass (the reads at a temp
// file's end move nothing). 0 for n < 1.
inline std::uint64_t TestBytes(std::int64_t n) {
    return n < 1 ? 0 : 4 * std::uint64_t(n) + 16 * std::uint64_t(n) * DefaultPasses(n);
}

// The sum of TestCalls over a run of testsCount tests of step, 2 step, ... values, in
// closed form over the runs of tests with one pass count p (2^(p-1) < step i <= 2^p);
// the largest uint64_t when it can't be held, 0 when step < 1.
inline std::uint64_t RunCallsInClosedForm(std::int32_t step, std::int32_t testsCount) {
    if (step < 1 || testsCount < 1) {
        return 0;
    }
    using Wide = unsigned __int128;
    const std::uint64_t s = std::uint64_t(step);
    const std::uint64_t tests = std::uint64_t(testsCount);
    Wide calls = 0;
    for (unsigned p = 0; p < 64; ++p) {
        const std::uint64_t from = p == 0 ? 1 : (std::uint64_t(1) << (p - 1)) / s + 1;
        const std::uint64_t to = std::min(tests, (std::uint64_t(1) << p) / s);
        if (from > tests) {
            break;
        }
        if (from > to) {
            continue;
        }
        const Wide count = to - from + 1;
        const Wide values = Wide(s) * ((Wide(from) + to) * count / 2);
        calls += values + Wide(p) * (4 * values + 2 * count);
    }
    const Wide most = std::numeric_limits<std::uint64_t>::max();
    return calls > most ? std::numeric_limits<std::uint64_t>::max() : std::uint64_t(calls);
}

}  // namespace kelvaro::test
