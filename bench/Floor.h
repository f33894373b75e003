// The floor of the sort for the benchmarks: a bare loop that makes exactly the system
// calls of a fill and a sort, on the same three files in the same order, with no logic
// but a trace of which temp file comes next.
#pragma once

#include <cstdint>
#include <vector>

namespace kelvaro::bench {

// Which temp file each value goes to (distribution) and comes back from (merge),
// pass after pass, for the sort of values: the sort's own dealing and merging, done
// in memory. One byte a value and phase: 0 for temp file 1, 1 for temp file 2.
std::vector<std::uint8_t> CallTrace(std::vector<std::int32_t> values, int passes);

// The sort's calls on the open data file data of n values: the temp files' creation
// with lock and truncation, the size, every seek and truncation of every pass, every
// 4-byte read and write as trace says, the closes.
void BareLoop(int data, std::uint64_t n, int passes, const std::vector<std::uint8_t>& trace);

// The fill's calls: the truncation, the seek, one 4-byte write a value.
void BareFill(int data, const std::vector<std::int32_t>& values);

// The values a fill of n writes: n, n - 1, ..., 1 (worst) or the generator's
// sequence from seed.
std::vector<std::int32_t> FillValues(std::int32_t n, bool worst, std::uint32_t seed);

}  // namespace kelvaro::bench
