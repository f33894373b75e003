// Values read and written through a buffer of B values: one read or write call on the
// file layer a block. A block of one value is the file layer's own ReadValue and
// WriteValue, call for call.
//
// Threading: as the stream they move values on (FileStream.h).
#pragma once

#include "BufferPool.h"
#include "FileStream.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <new>
#include <type_traits>
#include <utility>

namespace kelvaro {

// Where a stream's position is when a reader and a writer take turns on it (the
// formations that write their runs back over the data file): each seeks to its own
// place before a call when the other has moved the position since.
struct TSharedPosition {
    std::int64_t At = 0;  // bytes from the file's beginning
};

// The values' bytes in memory are the file's (4 bytes little-endian): a block can be
// read into them and written from them as they are.
inline constexpr bool FileOrderInMemory = __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__;

// A block's buffer, on a page's boundary (BufferAlign bytes): a block moves in whole
// cache lines, vector loads of it never split one, and a file past the page cache
// (O_DIRECT, TFileStream::PassPageCache) can read and write it as it is.
inline constexpr std::size_t BufferAlign = 4096;
// Its memory goes back to the buffers kept for the next sort (BufferPool.h).
struct TAlignedFree {
    std::size_t Bytes = 0;
    void operator()(unsigned char* bytes) const { GiveBackBuffer(bytes, Bytes, BufferAlign); }
};
using TBlockBuffer = std::unique_ptr<unsigned char[], TAlignedFree>;
// A buffer of at least bytes bytes; std::bad_alloc when there is no memory for it.
TBlockBuffer AlignedBlockBuffer(std::size_t bytes);

// The allocator of values read straight from a file into memory (the chunk the sort
// sorts in memory): on BufferAlign's boundary as a block's buffer; from HugeBytes on, on
// a huge page's boundary with the system asked for huge pages (madvise MADV_HUGEPAGE),
// so that a chunk comes in with few page faults and is sorted with few TLB misses. A
// value is left as the memory has it until something is put there (resize reserves
// room for a read, it doesn't zero what the read will bring).
inline constexpr std::size_t HugeBytes = std::size_t(2) << 20;
// Memory for bytes bytes, aligned as above, kept memory first (BufferPool.h);
// std::bad_alloc when there is none. FreeBufferMemory gives it back.
void* AllocateBufferMemory(std::size_t bytes);
void FreeBufferMemory(void* memory, std::size_t bytes) noexcept;
template <class T>
struct TBufferAllocator {
    using value_type = T;
    TBufferAllocator() = default;
    template <class U>
    TBufferAllocator(const TBufferAllocator<U>&) noexcept {}
    T* allocate(std::size_t count) {
        if (count > SIZE_MAX / sizeof(T)) {
            throw std::bad_alloc();
        }
        return static_cast<T*>(AllocateBufferMemory(count * sizeof(T)));
    }
    void deallocate(T* values, std::size_t count) noexcept { FreeBufferMemory(values, count * sizeof(T)); }
    template <class U>
    void construct(U* at) noexcept(std::is_nothrow_default_constructible_v<U>) {
        ::new (static_cast<void*>(at)) U;
    }
    template <class U, class... Args>
    void construct(U* at, Args&&... args) {
        ::new (static_cast<void*>(at)) U(std::forward<Args>(args)...);
    }
    template <class U>
    bool operator==(const TBufferAllocator<U>&) const noexcept { return true; }
    template <class U>
    bool operator!=(const TBufferAllocator<U>&) const noexcept { return false; }
};

class TBlockReader {
public:
    // Reads stream from its current position, which is offset 0 when shared is given.
    TBlockReader(TFileStream& stream, std::int32_t block, TSharedPosition* shared = nullptr);

    // The next value, which the file must still hold: EFileError (Read) otherwise, 0
    // for its errno when the file ended too soon or inside a value.
    std::int32_t Next() {
        if (At_ < Have_) {
            return DecodeValue(&Buffer_[4 * At_++]);
        }
        return Refill();
    }
    // The read the merge makes of a temp file it has taken every value from: one call
    // that finds the end of the file.
    void ReadEnd();
    // Reads count values into values: what the buffer holds first, then calls of a
    // block each, the last no more than is still wanted, read straight into values.
    void NextValues(std::int32_t* values, std::size_t count);

    // Moves count values to writer: the calls and bytes of count writer.Put(Next())s,
    // a block passed straight from this buffer to the stream where it can be.
    void CopyTo(class TBlockWriter& writer, std::uint64_t count);

    // For a loop that takes the values straight from the buffer (a block of more than
    // one value, on a machine whose values in memory are the file's, FileOrderInMemory):
    // the values the buffer holds that Next() hasn't given yet, WindowBegin() up to
    // WindowEnd().
    const std::int32_t* WindowBegin() const { return Values() + At_; }
    const std::int32_t* WindowEnd() const { return Values() + Have_; }
    // The values up to upTo, within the window, given: Next() goes on from there.
    void GivenUpTo(const std::int32_t* upTo) { At_ = std::size_t(upTo - Values()); }
    // The window empty, the read Next() makes then: one call of a block, EFileError
    // (Read) as Next() throws when the file holds no value more; the window is then
    // the values it brought.
    void RefillWindow();

private:
    const std::int32_t* Values() const { return reinterpret_cast<const std::int32_t*>(Buffer_.get()); }
    std::int32_t Refill();
    // One read call of up to values values into the buffer; the bytes it brought.
    std::int64_t Fetch(std::size_t values);

    TFileStream& Stream_;
    std::size_t Block_;
    TSharedPosition* Shared_;
    std::int64_t Offset_ = 0;  // where the next call reads, when shared
    TBlockBuffer Buffer_;
    std::size_t At_ = 0;
    std::size_t Have_ = 0;
};

class TBlockWriter {
public:
    // Writes stream from its current position, which is offset 0 when shared is given.
    TBlockWriter(TFileStream& stream, std::int32_t block, TSharedPosition* shared = nullptr);

    // Adds a value; a full block goes out with one call. EFileError (Write) when a
    // block can't be written whole, never a silent loss.
    void Put(std::int32_t value) {
        if (Block_ == 1) {
            Out(value);
            return;
        }
        EncodeValue(value, &Buffer_[4 * Have_]);
        if (++Have_ == Block_) {
            Flush();
        }
    }
    // Adds count values: the calls and bytes of count Put()s, each whole block written
    // straight from values when the buffer is empty.
    void PutValues(const std::int32_t* values, std::size_t count);
    // Writes what the buffer holds, with one call; nothing when it is empty. Called
    // before the stream is rewound, cut or closed.
    void Flush();

    // For a loop that puts the values straight into the buffer (as TBlockReader's
    // window): where the next value goes, and the end of the buffer.
    std::int32_t* WindowBegin() { return Values() + Have_; }
    std::int32_t* WindowEnd() { return Values() + Block_; }
    // The values up to upTo put; a full buffer goes out as Put's does (the window is
    // then the whole buffer again).
    void PutUpTo(const std::int32_t* upTo) {
        Have_ = std::size_t(upTo - Values());
        if (Have_ == Block_) {
            Flush();
        }
    }

private:
    friend class TBlockReader;
    std::int32_t* Values() { return reinterpret_cast<std::int32_t*>(Buffer_.get()); }
    void Out(std::int32_t value);
    // One write call of size bytes; EFileError when they can't be written whole.
    void Out(const unsigned char* bytes, std::size_t size);

    TFileStream& Stream_;
    std::size_t Block_;
    TSharedPosition* Shared_;
    std::int64_t Offset_ = 0;
    TBlockBuffer Buffer_;
    std::size_t Have_ = 0;
};

}  // namespace kelvaro
