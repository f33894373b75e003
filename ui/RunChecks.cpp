/*
 * Checks a run's settings before it starts and throws std::runtime_error carrying a translated
 * message for the first refusal it finds. CheckRun runs the engine's range checks first, then the
 * disk check, then the memory check, then the temp-file checks. HeldFiles reports the current
 * sizes of the data file and the temp files so that the disk check can count what they already
 * take up. When the system cannot tell its free disk space or memory (a negative value), the disk
 * and memory checks let the run go.
 */
#include "RunChecks.h"

#include "NumberText.h"
#include "MethodModels.h"
#include "MethodTable.h"
#include "RunCost.h"
#include "SortEngine.h"

#include <QCoreApplication>
#include <QString>
#include <algorithm>
#include <stdexcept>

// The range checks come first so that the disk and memory arithmetic below only ever sees settings
// the engine accepts.
void CheckRun(const TRunSettings& settings, const TRunOptions& options) {
    kelvaro::CheckRunSettings(settings.Step, settings.TestsCount);
    kelvaro::CheckSortMethod(settings.Method);
    // When options name no system, the machine's own is asked.
    const kelvaro::TSystem& system = options.System != nullptr ? *options.System : kelvaro::MachineSystem();
    CheckRunFitsDisk(settings.Step, settings.TestsCount, system, settings.Method);
    CheckRunFitsMemory(settings.Method, settings.Step, settings.TestsCount, system, settings.StartShape());
    // before the data file is filled
    const int tempFiles = kelvaro::TempFilesOf(settings.Method.Scheme, settings.Method.Ways);
    kelvaro::RefuseLinkedProgramFiles(tempFiles);
    // Temp files are numbered from 1 through tempFiles, the same numbering HeldFiles uses.
    for (int i = 1; i <= tempFiles; ++i) {
        kelvaro::RefuseUnwritableFile(kelvaro::TempFileName(i));
    }
}

kelvaro::THeldFiles HeldFiles(const kelvaro::TSystem& system, const kelvaro::TSortMethod& method) {
    // Any negative size reported by the system counts as 0 bytes held, so an unknown size never
    // lowers the total.
    const auto held = [&system](const std::string& path) { return std::max<std::int64_t>(0, system.FileSize(path)); };
    kelvaro::THeldFiles files;
    files.Data = held(kelvaro::DataFileName);
    for (int i = 1; i <= kelvaro::TempFilesOf(method.Scheme, method.Ways); ++i) {
        files.Temp.push_back(held(kelvaro::TempFileName(i)));
    }
    return files;
}

void CheckRunFitsDisk(std::int32_t step, std::int32_t testsCount, const kelvaro::TSystem& system,
                      const kelvaro::TSortMethod& method) {
    const kelvaro::THeldFiles held = HeldFiles(system, method);
    // If the need is zero or less even at a block size of 1, the file system's free space is never
    // queried.
    if (kelvaro::RunDiskBytesNeeded(step, testsCount, method, 1, held) <= 0) {
        return;
    }
    const kelvaro::TFreeSpace free = system.FreeSpace(".");
    const std::int64_t needed = kelvaro::RunDiskBytesNeeded(step, testsCount, method, free.BlockBytes, held);
    // A negative free.Bytes means the free space is unknown, and the run goes ahead.
    if (free.Bytes >= 0 && needed > free.Bytes) {
        // Files take whole blocks: the figure says so where that counts.
        const QString blocks = free.BlockBytes > 1
                                   ? QCoreApplication::translate("DiskSpace", " (целыми блоками по %1)")
                                         .arg(FormatBytes(free.BlockBytes))
                                   : QString();
        const auto [neededText, freeText] = FormatBytesApart(needed, free.Bytes);
        throw std::runtime_error(
            QCoreApplication::translate("DiskSpace", "Недостаточно места на диске: нужно %1%2, свободно %3")
                .arg(neededText, blocks, freeText)
                .toStdString());
    }
}

void CheckRunFitsMemory(const kelvaro::TSortMethod& method, std::int32_t step, std::int32_t testsCount,
                        const kelvaro::TSystem& system, kelvaro::TDataShape shape) {
    // A step or test count below 1 gives no test to size, so the check lets it pass.
    if (step < 1 || testsCount < 1) {
        return;
    }
    if (method.Runs == kelvaro::TInitialRuns::Natural) {
        // The natural runs' lengths are listed as they are found, 8 bytes a run.
        const std::uint64_t runs = kelvaro::ExpectedNaturalRuns(std::int64_t(step) * testsCount, shape);
        // For example, 1,000,000 expected runs need 8,000,000 bytes for their lengths.
        const auto needed = std::int64_t(8 * runs);
        const int count = int(runs);  // at most 2^31 - 1, the most values a test has
        const std::int64_t free = system.AvailableMemoryBytes();
        if (free >= 0 && needed > free) {
            throw std::runtime_error(
                QCoreApplication::translate("MemoryCheck",
                                            "Недостаточно памяти для длин естественных серий (%1): нужно %2, "
                                            "доступно %3")
                    .arg(QCoreApplication::translate("MemoryCheck", "до %n серий", nullptr, count))
                    .arg(FormatBytesApart(needed, free).first, FormatBytesApart(needed, free).second)
                    .toStdString());
        }
        return;
    }
    // Apart from natural runs, handled above, a method that forms no runs in memory needs no
    // buffer.
    if (!method.UsesMemory()) {
        return;
    }
    kelvaro::TSortMethod largest = method;
    // M is capped at the largest test's size: with M = 1,000,000, step 1000 and 50 tests, the
    // memory is sized for 50,000 values.
    largest.Memory = std::int32_t(std::min<std::int64_t>(method.Memory, std::int64_t(step) * testsCount));
    const auto needed = std::int64_t(kelvaro::MethodMemoryBytes(largest));
    const std::int64_t free = system.AvailableMemoryBytes();
    if (free >= 0 && needed > free) {
        throw std::runtime_error(
            QCoreApplication::translate("MemoryCheck",
                                        "Недостаточно памяти для начальных серий (M = %1): нужно %2, доступно %3")
                .arg(method.Memory)
                .arg(FormatBytesApart(needed, free).first, FormatBytesApart(needed, free).second)
                .toStdString());
    }
}
