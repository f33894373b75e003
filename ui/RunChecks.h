// The checks before a run: every way a run's settings can be refused before anything
// of the last run changes, in one place. The arithmetic is the engine's (RunCost.h,
// SortMethod.h); what asks the machine (the disk, the memory) and words its refusal in
// the window's number format is here.
#pragma once

#include "RunCost.h"
#include "RunSettings.h"
#include "SortMethod.h"
#include "System.h"

#include <cstdint>

// Refuses a run of settings that can't be made, with the first refusal's message for
// the user: the settings themselves (kelvaro::CheckRunSettings), the method's ranges
// (kelvaro::CheckSortMethod), then the disk (CheckRunFitsDisk) and the memory
// (CheckRunFitsMemory) as options' system tells them, a link in the place of a temp
// file, and a temp file no sort could write (kelvaro::RefuseUnwritableFile). The one check of a run, made by the side that starts it (the window, the
// command line); the worker takes the settings as checked.
void CheckRun(const TRunSettings& settings, const TRunOptions& options);

// Refuses a run of step * testsCount whose largest test can't fit on the file system
// of the current folder in that file system's blocks, as system tells its free space:
// std::runtime_error "Недостаточно места на диске: нужно <need> (целыми блоками по
// <block>), свободно <free>" (with a block of 1 byte, no parenthesis). Free space that
// can't be told (-1) lets the run go. What the data file and all the method's temp
// files hold now counts (RunDiskBytesNeeded).
void CheckRunFitsDisk(std::int32_t step, std::int32_t testsCount, const kelvaro::TSystem& system,
                      const kelvaro::TSortMethod& method = kelvaro::TSortMethod());

// What the data file and the method's temp files in the current folder hold now, as
// system tells their sizes.
kelvaro::THeldFiles HeldFiles(const kelvaro::TSystem& system, const kelvaro::TSortMethod& method);

// Refuses a run whose formation of runs needs more memory than system says can be had
// (the chunk of M values, or the heap of replacement selection, for the largest test's
// min(M, n) values): std::runtime_error "Недостаточно памяти для начальных серий
// (M = <M>): нужно <need>, доступно <free>"; for natural runs, the list of their
// lengths, 8 bytes a run, for the most runs the largest test of shape has
// (ExpectedNaturalRuns, MethodTable.h): "Недостаточно памяти для длин естественных серий (до <R>
// серий): нужно <need>, доступно <free>". Memory that can't be told (-1) lets the
// run go.
void CheckRunFitsMemory(const kelvaro::TSortMethod& method, std::int32_t step, std::int32_t testsCount,
                        const kelvaro::TSystem& system,
                        kelvaro::TDataShape shape = kelvaro::TDataShape::Random);

