/*
 * Moves 4-byte values between a file stream and a page-aligned buffer of Block_ values, so that
 * each read or write call on the file layer carries a whole block. TBlockReader fills its buffer
 * with Fetch and hands values out from At_ up to Have_. TBlockWriter collects values until Have_
 * reaches Block_ and then sends them with one Out call. When a reader and a writer share a
 * TSharedPosition, each keeps its own Offset_, seeks back to it before a call if the other side
 * moved the stream, and then records where its call ended. NextValues, CopyTo and PutValues read
 * into or write from the caller's memory directly when the byte order allows, a block per call.
 */
#include "BlockFile.h"

#include "Errors.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace kelvaro {

namespace {

// Puts the stream where the side of offset left it, when the other side moved it.
void Reposition(TFileStream& stream, TSharedPosition* shared, std::int64_t offset) {
    // Without a shared position the stream's position is taken to be this side's own, so no seek
    // is made; with one, a seek happens only after the other side's call.
    if (shared != nullptr && shared->At != offset) {
        stream.Seek(offset);
        shared->At = offset;
    }
}

// Advances by the bytes the call actually moved, even a short count, and publishes the result so
// that the other side seeks back before its next call.
void Moved(TSharedPosition* shared, std::int64_t& offset, std::int64_t bytes) {
    offset += bytes;
    if (shared != nullptr) {
        shared->At = offset;
    }
}

}  // namespace

TBlockBuffer AlignedBlockBuffer(std::size_t bytes) {
    // Rounds up to a multiple of BufferAlign, and a request of zero still gets one page; for
    // example, 4 * 1000 = 4000 becomes 4096, and 4 * 1025 = 4100 becomes 8192.
    const std::size_t size = (std::max<std::size_t>(bytes, 1) + BufferAlign - 1) / BufferAlign * BufferAlign;
    void* memory = TakeBuffer(size, BufferAlign, false);
    if (memory == nullptr) {
        throw std::bad_alloc();
    }
    // The deleter carries the rounded size, so GiveBackBuffer receives the same bytes and
    // alignment that TakeBuffer was given, and the pool can match them.
    return TBlockBuffer(static_cast<unsigned char*>(memory), TAlignedFree{size});
}

void* AllocateBufferMemory(std::size_t bytes) {
    // From HugeBytes (2 MiB) on, the memory is aligned to 2 MiB and huge pages are advised; below
    // that it is aligned to BufferAlign. FreeBufferMemory derives the same alignment from bytes,
    // so both calls must pass the same bytes.
    const bool huge = bytes >= HugeBytes;
    void* memory = TakeBuffer(bytes, huge ? HugeBytes : BufferAlign, huge);
    if (memory == nullptr) {
        throw std::bad_alloc();
    }
    return memory;
}

void FreeBufferMemory(void* memory, std::size_t bytes) noexcept {
    GiveBackBuffer(memory, bytes, bytes >= HugeBytes ? HugeBytes : BufferAlign);
}

TBlockReader::TBlockReader(TFileStream& stream, std::int32_t block, TSharedPosition* shared)
    : Stream_(stream), Block_(std::size_t(std::max(block, 1))), Shared_(shared), Buffer_(AlignedBlockBuffer(4 * Block_)) {}

std::int64_t TBlockReader::Fetch(std::size_t values) {
    Reposition(Stream_, Shared_, Offset_);
    std::int64_t got = 0;
    // A block of one reads a single value through the stream's typed Read and encodes it into the
    // buffer, so that Next decodes it as it would a block; a short read leaves got below 4.
    if (Block_ == 1) {
        std::int32_t value = 0;
        got = Stream_.Read(value);
        if (got == 4) {
            EncodeValue(value, Buffer_.get());
        }
    } else {
        got = Stream_.Read(Buffer_.get(), 4 * values);
    }
    Moved(Shared_, Offset_, got);
    At_ = 0;
    // Counts only whole values; a trailing partial value is caught by the callers' got % 4 check.
    Have_ = std::size_t(got) / 4;
    return got;
}

std::int32_t TBlockReader::Refill() {
    // With no block and no shared position, the stream's own ReadValue does the read, and the
    // buffer is bypassed.
    if (Block_ == 1 && Shared_ == nullptr) {
        return ReadValue(Stream_);  // the file layer's own call, as without blocks
    }
    const std::int64_t got = Fetch(Block_);
    // A read of 0 bytes (end of file) or a read ending inside a value throws; LastError is then
    // the errno, or 0 for a file that ended too soon.
    if (got <= 0 || got % 4 != 0) {
        throw EFileError(TFileOp::Read, Stream_.FullPath(), Stream_.LastError());
    }
    // Fetch set At_ to 0, so this gives the block's first value and leaves At_ at 1.
    return DecodeValue(&Buffer_[4 * At_++]);
}

void TBlockReader::RefillWindow() {
    const std::int64_t got = Fetch(Block_);
    if (got <= 0 || got % 4 != 0) {
        throw EFileError(TFileOp::Read, Stream_.FullPath(), Stream_.LastError());
    }
}

void TBlockReader::ReadEnd() {
    if (Block_ == 1 && Shared_ == nullptr) {
        std::int32_t ignored = 0;
        Stream_.Read(ignored);
        return;
    }
    // The single read that should find end of file; its result is not checked, and the window is
    // emptied afterwards.
    Fetch(Block_);
    At_ = Have_ = 0;
}

void TBlockReader::NextValues(std::int32_t* values, std::size_t count) {
    while (count > 0) {
        // With the buffer drained and memory order matching the file's, up to a block is read
        // straight into values, the same call that Fetch would make.
        if (At_ == Have_ && Block_ > 1 && FileOrderInMemory) {
            // The read Fetch would make, into values instead of the buffer.
            Reposition(Stream_, Shared_, Offset_);
            const std::int64_t got =
                Stream_.Read(reinterpret_cast<unsigned char*>(values), 4 * std::min(count, Block_));
            Moved(Shared_, Offset_, got);
            At_ = Have_ = 0;
            if (got <= 0 || got % 4 != 0) {
                throw EFileError(TFileOp::Read, Stream_.FullPath(), Stream_.LastError());
            }
            values += got / 4;
            count -= std::size_t(got / 4);
            continue;
        }
        if (At_ == Have_) {
            // Asks for at most count values, so the last call does not read past what is wanted.
            const std::int64_t got = Fetch(std::min(count, Block_));
            if (got <= 0 || got % 4 != 0) {
                throw EFileError(TFileOp::Read, Stream_.FullPath(), Stream_.LastError());
            }
        }
        const std::size_t take = std::min(count, Have_ - At_);
        for (std::size_t i = 0; i < take; ++i) {
            values[i] = DecodeValue(&Buffer_[4 * (At_ + i)]);
        }
        At_ += take;
        values += take;
        count -= take;
    }
}

void TBlockReader::CopyTo(TBlockWriter& writer, std::uint64_t count) {
    if (Block_ == 1 || writer.Block_ == 1 || !FileOrderInMemory) {
        for (; count > 0; --count) {
            writer.Put(Next());
        }
        return;
    }
    while (count > 0) {
        if (At_ == Have_) {
            // Next()'s read of a whole block: the first value it gives is still wanted.
            const std::int64_t got = Fetch(Block_);
            if (got <= 0 || got % 4 != 0) {
                throw EFileError(TFileOp::Read, Stream_.FullPath(), Stream_.LastError());
            }
        }
        const std::size_t take = std::size_t(std::min<std::uint64_t>(count, Have_ - At_));
        // A whole block here is the buffer's whole (At_ is 0): aligned as the buffer, for
        // a file past the page cache too.
        if (writer.Have_ == 0 && take == writer.Block_) {
            writer.Out(&Buffer_[4 * At_], 4 * take);  // the block Put would fill, from here
        } else {
            // Otherwise copies as many values as fit in the writer's buffer and flushes it when
            // full. For example, with writer Block 8, Have 5 and take 6: fits is 3, the writer
            // flushes, and the loop copies the other 3.
            const std::size_t fits = std::min(take, writer.Block_ - writer.Have_);
            std::memcpy(&writer.Buffer_[4 * writer.Have_], &Buffer_[4 * At_], 4 * fits);
            writer.Have_ += fits;
            At_ += fits;
            count -= fits;
            if (writer.Have_ == writer.Block_) {
                writer.Flush();
            }
            continue;
        }
        At_ += take;
        count -= take;
    }
}

TBlockWriter::TBlockWriter(TFileStream& stream, std::int32_t block, TSharedPosition* shared)
    : Stream_(stream), Block_(std::size_t(std::max(block, 1))), Shared_(shared), Buffer_(AlignedBlockBuffer(4 * Block_)) {}

void TBlockWriter::Out(std::int32_t value) {
    Reposition(Stream_, Shared_, Offset_);
    WriteValue(Stream_, value);
    Moved(Shared_, Offset_, 4);
}

void TBlockWriter::Out(const unsigned char* bytes, std::size_t size) {
    Reposition(Stream_, Shared_, Offset_);
    const std::int64_t done = Stream_.Write(bytes, size);
    // The offset advances before the check, so the shared position reflects the bytes actually
    // written even when the write fails.
    Moved(Shared_, Offset_, done);
    if (done != std::int64_t(size)) {
        throw EFileError(TFileOp::Write, Stream_.FullPath(), Stream_.LastError());
    }
}

void TBlockWriter::PutValues(const std::int32_t* values, std::size_t count) {
    if (Block_ == 1 || !FileOrderInMemory) {
        for (std::size_t i = 0; i < count; ++i) {
            Put(values[i]);
        }
        return;
    }
    while (count > 0) {
        // An empty buffer and at least a block of input means the block is written directly from
        // values, with the same single call that Put would make.
        if (Have_ == 0 && count >= Block_) {
            Out(reinterpret_cast<const unsigned char*>(values), 4 * Block_);  // the block Put would fill
            values += Block_;
            count -= Block_;
            continue;
        }
        const std::size_t take = std::min(count, Block_ - Have_);
        std::memcpy(&Buffer_[4 * Have_], values, 4 * take);
        Have_ += take;
        values += take;
        count -= take;
        if (Have_ == Block_) {
            Flush();
        }
    }
}

void TBlockWriter::Flush() {
    if (Have_ == 0) {
        return;
    }
    const std::size_t bytes = 4 * Have_;
    // Cleared before the call, so a throwing Out leaves the buffer empty rather than resending the
    // same bytes on a later Flush.
    Have_ = 0;
    Out(Buffer_.get(), bytes);
}

}  // namespace kelvaro
