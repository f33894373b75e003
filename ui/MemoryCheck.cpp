/*
 * Refuses a run whose method would need more memory for its initial runs than the probe reports,
 * before the run starts.
 */
#include "MemoryCheck.h"

#include "NumberText.h"

#include <QCoreApplication>
#include <QString>
#include <algorithm>
#include <stdexcept>

void CheckRunFitsMemory(const kelvaro::TSortMethod& method, std::int32_t step, std::int32_t testsCount,
                        const std::function<std::int64_t()>& probe) {
    if (!method.UsesMemory() || step < 1 || testsCount < 1 || !probe) {
        return;
    }
    kelvaro::TSortMethod largest = method;
    // The product is taken in 64 bits. A test never holds more than step * testsCount values, so M
    // = 1000 with step 100 and 5 tests counts 500 values.
    largest.Memory = std::int32_t(std::min<std::int64_t>(method.Memory, std::int64_t(step) * testsCount));
    const auto needed = std::int64_t(kelvaro::MethodMemoryBytes(largest));
    const std::int64_t free = probe();
    // A negative free means the probe could not tell.
    if (free >= 0 && needed > free) {
        throw std::runtime_error(
            QCoreApplication::translate("MemoryCheck",
                                        "Недостаточно памяти для начальных серий (M = %1): нужно %2, доступно %3")
                .arg(method.Memory)
                .arg(FormatBytes(needed), FormatBytes(free))
                .toStdString());
    }
}
