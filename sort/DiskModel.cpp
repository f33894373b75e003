/*
 * Gives the hard-disk and solid-state presets, and the two formulas: DiskMilliseconds sums
 * positioning, byte and call costs, and CourseTransfers counts block transfers over the merge
 * passes.
 */
#include "DiskModel.h"

namespace kelvaro {

TDiskModel HardDiskModel() { return TDiskModel{8, 150, 1}; }

TDiskModel SolidStateModel() { return TDiskModel{0.1, 500, 1}; }

double DiskMilliseconds(const TTransfers& transfers, const TDiskModel& model) {
    const double bandwidth = model.MegabytesPerSecond > 0 ? model.MegabytesPerSecond : MinMegabytesPerSecond;
    // For example, 10 positionings, 150e6 bytes at 150 MB/s and 1000 calls at 1 µs give 80 + 1000
    // + 1 = 1081 ms, since bandwidth * 1e3 is bytes per millisecond.
    return double(transfers.Positionings) * model.PositionMs + double(transfers.Bytes) / (bandwidth * 1e3) +
           double(transfers.Reads + transfers.Writes) * model.CallMicroseconds / 1e3;
}

std::uint64_t CourseTransfers(std::uint64_t n, const TSortMethod& method) {
    if (n < 1) {
        return 0;
    }
    // A block or memory size of 0 or less is treated as 1.
    const auto block = std::uint64_t(method.Block > 0 ? method.Block : 1);
    const auto memory = std::uint64_t(method.Memory > 0 ? method.Memory : 1);
    const std::uint64_t pages = (n + block - 1) / block;
    const std::uint64_t runs = (n + memory - 1) / memory;
    return 2 * pages * std::uint64_t(1 + MergePasses(runs, method.Ways));
}

}  // namespace kelvaro
