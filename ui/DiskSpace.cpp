#include "DiskSpace.h"

#include "NumberText.h"
#include "TestRun.h"

#include <QString>
#include <stdexcept>

void CheckRunFitsDisk(std::int32_t step, std::int32_t testsCount, const TFreeSpaceProbe& probe, int ways) {
    const std::int64_t needed = kelvaro::RunDiskBytesNeeded(step, testsCount, ways);
    if (needed <= 0 || !probe) {
        return;
    }
    const std::int64_t free = probe(".");
    if (free >= 0 && needed > free) {
        throw std::runtime_error(QStringLiteral("Недостаточно места на диске: нужно %1, свободно %2")
                                     .arg(FormatBytes(needed), FormatBytes(free))
                                     .toStdString());
    }
}
