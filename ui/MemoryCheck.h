// The memory check before a run of a method that forms its runs in memory.
#pragma once

#include "RunOptions.h"
#include "SortMethod.h"

#include <cstdint>
#include <functional>

// Refuses, before anything changes, a run whose formation of runs needs more memory
// than probe says can be had (the chunk of M values, or the heap of replacement
// selection, for the largest test's min(M, n) values): std::runtime_error
// "Недостаточно памяти для начальных серий (M = <M>): нужно <need>, доступно <free>".
// A probe that can't tell (-1, or none) lets the run go.
void CheckRunFitsMemory(const kelvaro::TSortMethod& method, std::int32_t step, std::int32_t testsCount,
                        const std::function<std::int64_t()>& probe);
