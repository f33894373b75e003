// The buffers kept for the next sort: memory given back is taken again by a request of
// the same size, small buffers aren't kept, and a release hands everything back.
#include "BlockFile.h"
#include "BufferPool.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

namespace kelvaro {
namespace {

TEST(BufferPool, GivenBackIsTakenAgainBySizeAndAlignment) {
    ReleaseKeptBuffers();
    const std::size_t bytes = std::size_t(4) << 20;
    void* const first = TakeBuffer(bytes, HugeBytes, true);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(first) % HugeBytes, 0u);
    std::memset(first, 7, bytes);  // the memory is whole and writable
    GiveBackBuffer(first, bytes, HugeBytes);
    EXPECT_EQ(KeptBytes(), bytes);
    // Another size or alignment gets fresh memory; the kept stays.
    void* const other = TakeBuffer(bytes + 4096, HugeBytes, true);
    void* const aligned = TakeBuffer(bytes, 4096, false);
    EXPECT_NE(other, first);
    EXPECT_NE(aligned, first);
    EXPECT_EQ(KeptBytes(), bytes);
    void* const again = TakeBuffer(bytes, HugeBytes, true);
    EXPECT_EQ(again, first);
    EXPECT_EQ(KeptBytes(), 0u);
    GiveBackBuffer(again, bytes, HugeBytes);
    GiveBackBuffer(other, bytes + 4096, HugeBytes);
    GiveBackBuffer(aligned, bytes, 4096);
    EXPECT_EQ(KeptBytes(), 3 * bytes + 4096);
    ReleaseKeptBuffers();
    EXPECT_EQ(KeptBytes(), 0u);
}

TEST(BufferPool, SmallBuffersAreNotKept) {
    ReleaseKeptBuffers();
    void* const small = TakeBuffer(KeptFrom - 4096, 4096, false);
    ASSERT_NE(small, nullptr);
    GiveBackBuffer(small, KeptFrom - 4096, 4096);
    EXPECT_EQ(KeptBytes(), 0u);
    GiveBackBuffer(nullptr, KeptFrom, 4096);  // nothing to give back
    EXPECT_EQ(KeptBytes(), 0u);
}

TEST(BufferPool, BlockBuffersGoBackWhenDestroyed) {
    ReleaseKeptBuffers();
    const std::size_t bytes = 4 * 65536;
    unsigned char* address = nullptr;
    {
        const TBlockBuffer buffer = AlignedBlockBuffer(bytes);
        address = buffer.get();
    }
    EXPECT_EQ(KeptBytes(), bytes);
    const TBlockBuffer again = AlignedBlockBuffer(bytes);
    EXPECT_EQ(again.get(), address);
    EXPECT_EQ(KeptBytes(), 0u);
}

}  // namespace
}  // namespace kelvaro
