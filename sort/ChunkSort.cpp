#include "ChunkSort.h"

#include <hwy/contrib/sort/vqsort.h>

namespace kelvaro {

void SortChunk(std::int32_t* values, std::size_t count) {
    if (count < 2) {
        return;
    }
    // The sorter's buffer, made once per thread: a chunk of 2 values costs no allocation.
    thread_local const hwy::Sorter sorter;
    sorter(values, count, hwy::SortAscending());
}

}  // namespace kelvaro
