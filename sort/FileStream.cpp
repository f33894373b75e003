#include "FileStream.h"

#include "Errors.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>
#include <utility>

namespace kelvaro {

namespace {

// read(2) and write(2) straight to the kernel. The C library's read and write are
// thread cancellation points: in a process with more than one thread (the window's)
// each call pays for switching cancellation on and off around it, a fifth of the
// cost of a 4-byte read here. The program never cancels a thread, so the plain
// system call does the same work.
ssize_t ReadCall(int fd, void* buffer, std::size_t count) { return ::syscall(SYS_read, fd, buffer, count); }
ssize_t WriteCall(int fd, const void* buffer, std::size_t count) { return ::syscall(SYS_write, fd, buffer, count); }

}  // namespace

TFileStream::TFileStream(const std::string& path) : FullPath_(AbsolutePath(path)) {
    // O_NOFOLLOW: a symbolic link in the file's place is refused (ELOOP), so that the
    // file it points to, wherever that is, is never emptied or written.
    Fd_ = RetryOnInterrupt([&] { return ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0666); });
    if (Fd_ < 0) {
        throw EFileError(TFileOp::Create, FullPath_, errno);
    }
    // The lock comes before emptying the file, so that a create that loses the race
    // leaves the holder's data alone. flock locks belong to the open file description:
    // they exclude a second open in this same process too, and closing an unrelated
    // descriptor of the file doesn't drop them.
    if (RetryOnInterrupt([&] { return ::flock(Fd_, LOCK_EX | LOCK_NB); }) != 0 ||
        RetryOnInterrupt([&] { return ::ftruncate(Fd_, 0); }) != 0) {
        const int error = errno;
        Close();
        throw EFileError(TFileOp::Create, FullPath_, error);
    }
}

TFileStream::~TFileStream() { Close(); }

TFileStream::TFileStream(TFileStream&& other) noexcept
    : Fd_(std::exchange(other.Fd_, -1)),
      LastError_(other.LastError_),
      Calls_(other.Calls_),
      Bytes_(other.Bytes_),
      FullPath_(std::move(other.FullPath_)),
      CallObserver_(std::exchange(other.CallObserver_, nullptr)),
      ObservedFile_(other.ObservedFile_),
      ObservedPosition_(other.ObservedPosition_),
      Counter_(std::exchange(other.Counter_, nullptr)),
      CountedFile_(other.CountedFile_),
      CountedPosition_(other.CountedPosition_) {}

TFileStream& TFileStream::operator=(TFileStream&& other) noexcept {
    if (this != &other) {
        Close();
        Fd_ = std::exchange(other.Fd_, -1);
        LastError_ = other.LastError_;
        Calls_ = other.Calls_;
        Bytes_ = other.Bytes_;
        FullPath_ = std::move(other.FullPath_);
        CallObserver_ = std::exchange(other.CallObserver_, nullptr);
        ObservedFile_ = other.ObservedFile_;
        ObservedPosition_ = other.ObservedPosition_;
        Counter_ = std::exchange(other.Counter_, nullptr);
        CountedFile_ = other.CountedFile_;
        CountedPosition_ = other.CountedPosition_;
    }
    return *this;
}

void TFileStream::Close() noexcept {
    if (Fd_ >= 0) {
        ::close(Fd_);  // not retried: on Linux the descriptor is gone even after EINTR
        Fd_ = -1;
    }
}

void TFileStream::SetCallObserver(TFileCallObserver* observer, int file) {
    if (observer != nullptr) {
        ObservedPosition_ = Position();
    }
    CallObserver_ = observer;
    ObservedFile_ = file;
}

void TFileStream::CountTransfers(TTransferCounter* counter, int file) {
    if (counter != nullptr) {
        CountedPosition_ = Position();
    }
    Counter_ = counter;
    CountedFile_ = file;
}

void TFileStream::CountTransfer(bool write, std::int64_t bytes) {
    Counter_->Moved(CountedFile_, write, CountedPosition_, bytes);
    CountedPosition_ += bytes;
}

void TFileStream::ReportBlock(TFileCall call, const unsigned char* bytes, std::int64_t count) {
    const std::int64_t at = ObservedPosition_;
    if (count > 0) {
        ObservedPosition_ += count;
    }
    CallObserver_->FileBlock(ObservedFile_, call, at, bytes, count > 0 ? static_cast<int>(count) : 0);
}

void TFileStream::ReportCall(TFileCall call, std::int32_t value, std::int64_t bytes) {
    const std::int64_t at = ObservedPosition_;
    if (bytes > 0) {
        ObservedPosition_ += bytes;
    }
    CallObserver_->FileCall(ObservedFile_, call, at, value, bytes > 0 ? static_cast<int>(bytes) : 0);
}

void TFileStream::SeekStart() {
    if (::lseek(Fd_, 0, SEEK_SET) < 0) {
        throw EFileError(TFileOp::Seek, FullPath_, errno);
    }
    CountedPosition_ = 0;
    if (__builtin_expect(CallObserver_ != nullptr, 0)) {
        ObservedPosition_ = 0;
        ReportCall(TFileCall::SeekStart, 0, 0);
    }
}

template <class Call>
ssize_t TFileStream::Counted(Call call) {
    const ssize_t result = RetryOnInterrupt([&] {
        ++Calls_;
        return call();
    });
    if (result < 0) {
        LastError_ = errno;
        return -1;
    }
    Bytes_ += std::uint64_t(result);
    return result;
}

ssize_t TFileStream::ReadOnce(unsigned char* bytes, std::size_t size) {
    LastError_ = 0;
    const ssize_t got = Counted([&] { return ReadCall(Fd_, bytes, size); });
    if (__builtin_expect(Counter_ != nullptr, 0) && got > 0) {
        CountTransfer(false, got);
    }
    return got;
}

int TFileStream::Read(std::int32_t& value) {
    unsigned char bytes[4];
    const ssize_t got = ReadOnce(bytes, sizeof bytes);
    if (got == 4) {
        value = DecodeValue(bytes);
    }
    if (__builtin_expect(CallObserver_ != nullptr, 0)) {
        ReportCall(TFileCall::Read, got == 4 ? value : 0, std::max<ssize_t>(got, 0));
    }
    return static_cast<int>(std::max<ssize_t>(got, 0));
}

ssize_t TFileStream::WriteWhole(const unsigned char* bytes, std::size_t size) {
    LastError_ = 0;
    ssize_t done = Counted([&] { return WriteCall(Fd_, bytes, size); });
    if (__builtin_expect(Counter_ != nullptr, 0) && done > 0) {
        CountTransfer(true, done);
    }
    if (done >= 0 && std::size_t(done) < size) {
        // A short write: the file reached a size limit or the disk filled up. Asking
        // for the rest once more either completes the bytes or yields the reason.
        const ssize_t more = Counted([&] { return WriteCall(Fd_, bytes + done, size - std::size_t(done)); });
        if (__builtin_expect(Counter_ != nullptr, 0) && more > 0) {
            CountTransfer(true, more);
        }
        done += std::max<ssize_t>(more, 0);
    }
    return done;
}

int TFileStream::Write(std::int32_t value) {
    unsigned char bytes[4];
    EncodeValue(value, bytes);
    const ssize_t done = std::max<ssize_t>(WriteWhole(bytes, sizeof bytes), 0);
    if (__builtin_expect(CallObserver_ != nullptr, 0)) {
        ReportCall(TFileCall::Write, value, done);
    }
    return static_cast<int>(done);
}

std::int64_t TFileStream::Read(unsigned char* bytes, std::size_t size) {
    const ssize_t got = std::max<ssize_t>(ReadOnce(bytes, size), 0);
    if (__builtin_expect(CallObserver_ != nullptr, 0)) {
        ReportBlock(TFileCall::Read, bytes, got);
    }
    return got;
}

std::int64_t TFileStream::Write(const unsigned char* bytes, std::size_t size) {
    const ssize_t done = WriteWhole(bytes, size);
    if (done < 0) {
        return 0;  // no call moved anything: nothing to tell the observer
    }
    if (__builtin_expect(CallObserver_ != nullptr, 0)) {
        ReportBlock(TFileCall::Write, bytes, done);
    }
    return done;
}

void TFileStream::Seek(std::int64_t offset) {
    if (::lseek(Fd_, off_t(offset), SEEK_SET) < 0) {
        throw EFileError(TFileOp::Seek, FullPath_, errno);
    }
    CountedPosition_ = offset;
    if (__builtin_expect(CallObserver_ != nullptr, 0)) {
        ObservedPosition_ = offset;
        ReportCall(TFileCall::Seek, 0, 0);
    }
}

bool TFileStream::HasHoleBefore(std::int64_t end) const {
    const std::int64_t at = Position();
    const off_t hole = ::lseek(Fd_, 0, SEEK_HOLE);
    const int error = errno;
    if (::lseek(Fd_, off_t(at), SEEK_SET) < 0) {
        throw EFileError(TFileOp::Seek, FullPath_, errno);
    }
    if (hole < 0) {
        if (error == EINVAL || error == ENXIO || error == EOPNOTSUPP) {
            return false;  // no holes kept here, or an empty file
        }
        throw EFileError(TFileOp::Seek, FullPath_, error);
    }
    return hole < end;
}

std::int64_t TFileStream::Size() const {
    struct stat info;
    if (::fstat(Fd_, &info) != 0) {
        throw EFileError(TFileOp::Size, FullPath_, errno);
    }
    return info.st_size;
}

std::int64_t TFileStream::Position() const {
    const off_t at = ::lseek(Fd_, 0, SEEK_CUR);
    if (at < 0) {
        throw EFileError(TFileOp::Seek, FullPath_, errno);
    }
    return at;
}

bool TFileStream::IsAtPath(const std::string& path) const {
    struct stat mine;
    struct stat there;
    return ::fstat(Fd_, &mine) == 0 && ::stat(path.c_str(), &there) == 0 && mine.st_dev == there.st_dev &&
           mine.st_ino == there.st_ino;
}

TFileId TFileStream::Id() const {
    struct stat info;
    if (::fstat(Fd_, &info) != 0) {
        throw EFileError(TFileOp::Size, FullPath_, errno);
    }
    return TFileId{std::uint64_t(info.st_dev), std::uint64_t(info.st_ino)};
}

void TFileStream::Truncate() {
    if (RetryOnInterrupt([&] { return ::ftruncate(Fd_, 0); }) != 0) {
        throw EFileError(TFileOp::Truncate, FullPath_, errno);
    }
    if (__builtin_expect(CallObserver_ != nullptr, 0)) {
        ReportCall(TFileCall::Truncate, 0, 0);
    }
}

void WriteValue(TFileStream& stream, std::int32_t value) {
    if (stream.Write(value) != 4) {
        throw EFileError(TFileOp::Write, stream.FullPath(), stream.LastError());
    }
}

std::int32_t ReadValue(TFileStream& stream) {
    std::int32_t value = 0;
    if (stream.Read(value) != 4) {
        throw EFileError(TFileOp::Read, stream.FullPath(), stream.LastError());
    }
    return value;
}

}  // namespace kelvaro
