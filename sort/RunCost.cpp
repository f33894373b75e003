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
