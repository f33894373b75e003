// The checks before a run: every way a run's settings can be refused before anything
// of the last run changes, in one place. The arithmetic is the engine's (RunCost.h,
// SortMethod.h); what asks the machine (the disk, the memory) and words its refusal in
// the window's number format is here.
#pragma once

#include "RunSettings.h"
#include "SortMethod.h"

#include <cstdint>
#include <functional>

// Refuses a run of settings that can't be made, with the first refusal's message for
// the user: the settings themselves (kelvaro::CheckRunSettings), the method's ranges
// (kelvaro::CheckSortMethod), then the disk (CheckRunFitsDisk) and the memory
// (CheckRunFitsMemory) as options' probes tell them.
void CheckRun(const TRunSettings& settings, const TRunOptions& options);

// Refuses a run of step * testsCount whose largest test can't fit on the file system
// of the current folder in that file system's blocks, as its free space probe tells:
// std::runtime_error "Недостаточно места на диске: нужно <need> (целыми блоками по
// <block>), свободно <free>" (with a block of 1 byte, no parenthesis). A probe that
// can't tell (-1, or none at all) lets the run go. With the method's temp files, what
// all of them hold now counts (RunDiskBytesNeeded).
void CheckRunFitsDisk(std::int32_t step, std::int32_t testsCount, const TFreeSpaceProbe& probe,
                      const kelvaro::TSortMethod& method = kelvaro::TSortMethod());

// Refuses a run whose formation of runs needs more memory than probe says can be had
// (the chunk of M values, or the heap of replacement selection, for the largest test's
// min(M, n) values): std::runtime_error "Недостаточно памяти для начальных серий
// (M = <M>): нужно <need>, доступно <free>"; for natural runs, the list of their
// lengths, 8 bytes a run, for the most runs the largest test of shape has
// (NaturalRunsAtMost): "Недостаточно памяти для длин естественных серий (до <R>
// серий): нужно <need>, доступно <free>". A probe that can't tell (-1, or none) lets
// the run go.
void CheckRunFitsMemory(const kelvaro::TSortMethod& method, std::int32_t step, std::int32_t testsCount,
                        const std::function<std::int64_t()>& probe,
                        kelvaro::TDataShape shape = kelvaro::TDataShape::Random);

// The natural runs n values of shape form at most (descending: n; random: about half).
std::uint64_t NaturalRunsAtMost(std::int64_t n, kelvaro::TDataShape shape);
