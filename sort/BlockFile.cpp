#include "BlockFile.h"

#include "Errors.h"

#include <algorithm>

namespace kelvaro {

namespace {

// Puts the stream where the side of offset left it, when the other side moved it.
void Reposition(TFileStream& stream, TSharedPosition* shared, std::int64_t offset) {
    if (shared != nullptr && shared->At != offset) {
        stream.Seek(offset);
        shared->At = offset;
    }
}

void Moved(TSharedPosition* shared, std::int64_t& offset, std::int64_t bytes) {
    offset += bytes;
    if (shared != nullptr) {
        shared->At = offset;
    }
}

}  // namespace

TBlockReader::TBlockReader(TFileStream& stream, std::int32_t block, TSharedPosition* shared)
    : Stream_(stream), Block_(std::size_t(std::max(block, 1))), Shared_(shared), Buffer_(4 * Block_) {}

std::int64_t TBlockReader::Fetch(std::size_t values) {
    Reposition(Stream_, Shared_, Offset_);
    std::int64_t got = 0;
    if (Block_ == 1) {
        std::int32_t value = 0;
        got = Stream_.Read(value);
        if (got == 4) {
            EncodeValue(value, Buffer_.data());
        }
    } else {
        got = Stream_.Read(Buffer_.data(), 4 * values);
    }
    Moved(Shared_, Offset_, got);
    At_ = 0;
    Have_ = std::size_t(got) / 4;
    return got;
}

std::int32_t TBlockReader::Refill() {
    if (Block_ == 1 && Shared_ == nullptr) {
        return ReadValue(Stream_);  // the file layer's own call, as without blocks
    }
    const std::int64_t got = Fetch(Block_);
    if (got <= 0 || got % 4 != 0) {
        throw EFileError(TFileOp::Read, Stream_.FullPath(), Stream_.LastError());
    }
    return DecodeValue(&Buffer_[4 * At_++]);
}

void TBlockReader::ReadEnd() {
    if (Block_ == 1 && Shared_ == nullptr) {
        std::int32_t ignored = 0;
        Stream_.Read(ignored);
        return;
    }
    Fetch(Block_);
    At_ = Have_ = 0;
}

void TBlockReader::NextValues(std::int32_t* values, std::size_t count) {
    while (count > 0) {
        if (At_ == Have_) {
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

TBlockWriter::TBlockWriter(TFileStream& stream, std::int32_t block, TSharedPosition* shared)
    : Stream_(stream), Block_(std::size_t(std::max(block, 1))), Shared_(shared), Buffer_(4 * Block_) {}

void TBlockWriter::Out(std::int32_t value) {
    Reposition(Stream_, Shared_, Offset_);
    WriteValue(Stream_, value);
    Moved(Shared_, Offset_, 4);
}

void TBlockWriter::Flush() {
    if (Have_ == 0) {
        return;
    }
    Reposition(Stream_, Shared_, Offset_);
    const std::size_t bytes = 4 * Have_;
    const std::int64_t done = Stream_.Write(Buffer_.data(), bytes);
    Moved(Shared_, Offset_, done);
    Have_ = 0;
    if (done != std::int64_t(bytes)) {
        throw EFileError(TFileOp::Write, Stream_.FullPath(), Stream_.LastError());
    }
}

}  // namespace kelvaro
