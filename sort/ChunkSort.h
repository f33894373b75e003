// The sort of a chunk of values in memory, for the formation of runs sorted in memory.
//
// Threading: safe on any thread; each thread sorts with working memory of its own.
#pragma once

#include <cstddef>
#include <cstdint>

namespace kelvaro {

// Sorts values[0, count) into ascending order, in place, by Highway's vectorised
// quicksort (VQSort, the widest instruction set the processor has). count 0 and 1 are
// left as they are. Allocates nothing but a small buffer once per thread.
void SortChunk(std::int32_t* values, std::size_t count);

}  // namespace kelvaro
