/*
 * Refuses a run before it starts when the current folder's file system lacks room for it, going by
 * the caller's free space probe and throwing std::runtime_error with a translated message.
 */
#include "DiskSpace.h"

#include "NumberText.h"
#include "TestRun.h"

#include <QCoreApplication>
#include <QString>
#include <stdexcept>

void CheckRunFitsDisk(std::int32_t step, std::int32_t testsCount, const TFreeSpaceProbe& probe, int ways) {
    // The first figure, taken without a block size, lets a run that needs no disk at all go
    // without calling the probe.
    if (!probe || kelvaro::RunDiskBytesNeeded(step, testsCount, ways) <= 0) {
        return;
    }
    const kelvaro::TFreeSpace free = probe(".");
    const std::int64_t needed = kelvaro::RunDiskBytesNeeded(step, testsCount, ways, free.BlockBytes);
    // A negative Bytes means the probe could not tell, and the run goes on.
    if (free.Bytes >= 0 && needed > free.Bytes) {
        // Files take whole blocks: the figure says so where that counts.
        const QString blocks = free.BlockBytes > 1
                                   ? QCoreApplication::translate("DiskSpace", " (целыми блоками по %1)")
                                         .arg(FormatBytes(free.BlockBytes))
                                   : QString();
        throw std::runtime_error(
            QCoreApplication::translate("DiskSpace", "Недостаточно места на диске: нужно %1%2, свободно %3")
                .arg(FormatBytes(needed), blocks, FormatBytes(free.Bytes))
                .toStdString());
    }
}
