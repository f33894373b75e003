/*
 * A process-wide pool of freed large buffers behind one mutex. GiveBackBuffer notes buffers of
 * KeptFrom to KeptMost bytes in Kept, newest last. TakeBuffer hands back the newest one of exactly
 * the same size and alignment before falling back to posix_memalign. The total in Bytes is held to
 * KeptMost by freeing the oldest entries, and ReleaseKeptBuffers empties the pool.
 */
#include "BufferPool.h"

#include <sys/mman.h>

#include <algorithm>
#include <cstdlib>
#include <mutex>
#include <vector>

namespace kelvaro {
namespace {

struct TKept {
    void* Memory;
    std::size_t Bytes;
    std::size_t Align;
};

struct TPool {
    std::mutex Mutex;
    std::vector<TKept> Kept;  // the latest given back last
    std::size_t Bytes = 0;
};

TPool& Pool() {
    // Never destroyed: a buffer may be given back from a static's destructor.
    static TPool* const pool = new TPool;
    return *pool;
}

}  // namespace

void* TakeBuffer(std::size_t bytes, std::size_t align, bool huge) noexcept {
    // A request of zero counts as one byte here and in GiveBackBuffer, so the sizes taken and
    // given back match.
    bytes = std::max<std::size_t>(bytes, 1);
    if (bytes >= KeptFrom) {
        TPool& pool = Pool();
        const std::lock_guard<std::mutex> lock(pool.Mutex);
        // Searches from the newest entry, so the buffer returned most recently is reused first.
        for (auto kept = pool.Kept.rbegin(); kept != pool.Kept.rend(); ++kept) {
            if (kept->Bytes == bytes && kept->Align == align) {
                void* const memory = kept->Memory;
                pool.Bytes -= bytes;
                // The base of the next reverse iterator points at the same element that kept
                // refers to.
                pool.Kept.erase(std::next(kept).base());
                return memory;
            }
        }
    }
    void* memory = nullptr;
    if (::posix_memalign(&memory, align, bytes) != 0) {
        return nullptr;
    }
    if (huge) {
        ::madvise(memory, bytes, MADV_HUGEPAGE);
    }
    return memory;
}

void GiveBackBuffer(void* memory, std::size_t bytes, std::size_t align) noexcept {
    if (memory == nullptr) {
        return;
    }
    bytes = std::max<std::size_t>(bytes, 1);
    // Buffers outside the kept range skip the pool and are freed below.
    if (bytes >= KeptFrom && bytes <= KeptMost) {
        {
            TPool& pool = Pool();
            const std::lock_guard<std::mutex> lock(pool.Mutex);
            try {
                pool.Kept.push_back({memory, bytes, align});
                pool.Bytes += bytes;
                // Once the pool owns the memory, setting it to nullptr makes the final free do
                // nothing.
                memory = nullptr;
            } catch (...) {
                // No room to note it: it goes back to the system below.
            }
            // The oldest kept go first when there is more than the most.
            std::size_t drop = 0;
            // Because bytes is at most KeptMost, the loop stops before reaching the entry just
            // added.
            while (pool.Bytes > KeptMost && drop < pool.Kept.size()) {
                pool.Bytes -= pool.Kept[drop].Bytes;
                std::free(pool.Kept[drop].Memory);
                ++drop;
            }
            pool.Kept.erase(pool.Kept.begin(), pool.Kept.begin() + std::ptrdiff_t(drop));
        }
    }
    std::free(memory);
}

void ReleaseKeptBuffers() noexcept {
    TPool& pool = Pool();
    const std::lock_guard<std::mutex> lock(pool.Mutex);
    for (const TKept& kept : pool.Kept) {
        std::free(kept.Memory);
    }
    pool.Kept.clear();
    pool.Bytes = 0;
}

std::size_t KeptBytes() noexcept {
    TPool& pool = Pool();
    const std::lock_guard<std::mutex> lock(pool.Mutex);
    return pool.Bytes;
}

}  // namespace kelvaro
