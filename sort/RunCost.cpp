#include "RunCost.h"

#include "Errors.h"
#include "RunTime.h"
#include "SortEngine.h"
#include "Texts.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

namespace kelvaro {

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

namespace {

// Bytes rounded up to whole blocks.
std::int64_t InBlocks(std::int64_t bytes, std::int64_t block) { return (bytes + block - 1) / block * block; }

}  // namespace

std::int64_t RunDiskBytesNeeded(std::int32_t step, std::int32_t testsCount, int ways, std::int64_t blockBytes,
                                const THeldFiles& held) {
    if (step < 1 || testsCount < 1) {
        return 0;
    }
    const std::int64_t block = std::max<std::int64_t>(1, blockBytes);
    const std::int64_t n = std::int64_t(step) * testsCount;
    const std::int64_t heldData = InBlocks(held.Data, block);
    std::int64_t heldTemp = 0;
    for (std::size_t i = 0; i < held.Temp.size() && i < std::size_t(std::max(ways, 0)); ++i) {
        heldTemp += InBlocks(held.Temp[i], block);
    }
    // However a pass deals the values out, the temp files' blocks add up to those of
    // one file of them all, and at most one more for each further file that ends in a
    // block of its own.
    // One value makes no pass: the temp files stay empty.
    const std::int64_t temp = n < 2 ? 0 : InBlocks(4 * n, block) + (block > 1 ? std::int64_t(ways - 1) * block : 0);
    // The fill rewrites the data file before the sort empties the temp files.
    return InBlocks(4 * n, block) + std::max(temp, heldTemp) - heldData - heldTemp;
}

void CheckRunSettings(std::int32_t step, std::int32_t testsCount) {
    // 64-bit, so that the product itself can't overflow.
    const std::int64_t total = std::int64_t(step) * testsCount;
    if (total > std::numeric_limits<std::int32_t>::max() || total < std::numeric_limits<std::int32_t>::min()) {
        throw ETextError(KELVARO_TRANSLATE_NOOP("kelvaro", "Шаг тестов (%1), умноженный на количество тестов (%2), "
                                                           "не помещается в 32-битное целое число: уменьшите шаг или "
                                                           "количество тестов"),
                         {std::to_string(step), std::to_string(testsCount)});
    }
    if (step <= 0 && testsCount >= 1) {
        throw EZeroDivide();
    }
}

}  // namespace kelvaro
