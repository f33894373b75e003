/*
 * Rejects a run's settings before anything of the last run changes, by overflow first and then by
 * an empty first test.
 */
#include "RunCheck.h"

#include "Errors.h"
#include "Texts.h"

#include <limits>
#include <stdexcept>
#include <string>

namespace kelvaro {

void CheckRunSettings(std::int32_t step, std::int32_t testsCount) {
    // 64-bit, so that the product itself can't overflow.
    const std::int64_t total = std::int64_t(step) * testsCount;
    // For example, step 100000 and 30000 tests give 3000000000, past 2147483647, so this throws
    // even though each setting fits.
    if (total > std::numeric_limits<std::int32_t>::max() || total < std::numeric_limits<std::int32_t>::min()) {
        throw ETextError(KELVARO_TRANSLATE_NOOP("kelvaro", "Шаг тестов (%1), умноженный на количество тестов (%2), "
                                                           "не помещается в 32-битное целое число: уменьшите шаг или "
                                                           "количество тестов"),
                         {std::to_string(step), std::to_string(testsCount)});
    }
    // A step of 0 or less with no tests passes, because no test is made.
    if (step <= 0 && testsCount >= 1) {
        throw EZeroDivide();
    }
}

}  // namespace kelvaro
