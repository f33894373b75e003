#include "FileStream.h"

#include "Errors.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/syscall.h>
#include <sys/vfs.h>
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
// The same for the positioned calls of the parallel sort's threads.
ssize_t PreadCall(int fd, void* buffer, std::size_t count, off_t offset) {
    return ::syscall(SYS_pread64, fd, buffer, count, offset);
}
ssize_t PwriteCall(int fd, const void* buffer, std::size_t count, off_t offset) {
    return ::syscall(SYS_pwrite64, fd, buffer, count, offset);
}

// The alignment fd's file takes O_DIRECT calls at: offsets and lengths (the file
// system's logical block) and buffer addresses; {0, 0} when it takes no O_DIRECT.
struct TDirectAlignment {
    std::uint32_t Offset = 0;
    std::uint32_t Memory = 0;
};
TDirectAlignment DirectAlignmentOf(int fd, int flags) {
    // A tmpfs (or ramfs) holds its files in the page cache: its O_DIRECT is accepted and
    // passes nothing by, unaligned calls included.
    constexpr long TmpfsMagic = 0x01021994;
    constexpr long RamfsMagic = 0x858458f6;
    struct statfs fileSystem {};
    if (::fstatfs(fd, &fileSystem) == 0 && (long(fileSystem.f_type) == TmpfsMagic || long(fileSystem.f_type) == RamfsMagic)) {
        return {};
    }
#ifdef STATX_DIOALIGN
    struct statx info {};
    if (::statx(fd, "", AT_EMPTY_PATH, STATX_DIOALIGN, &info) == 0 && (info.stx_mask & STATX_DIOALIGN) != 0) {
        // The file system's own answer; 0 when it takes no O_DIRECT for this file.
        if (info.stx_dio_offset_align == 0) {
            return {};
        }
        return {info.stx_dio_offset_align, std::max<std::uint32_t>(info.stx_dio_mem_align, 1)};
    }
#endif
    // No answer (an older kernel, a file system that doesn't tell): whether it takes the
    // flag at all, by setting it once (EINVAL where it doesn't), and for the alignment
    // the file system's block, which a device's logical block never exceeds; 512 when
    // that isn't told. A guess on the safe side: a block of 512 bytes may then go
    // through the page cache where the file system would have taken it directly.
    if (::fcntl(fd, F_SETFL, flags | O_DIRECT) != 0) {
        return {};
    }
    ::fcntl(fd, F_SETFL, flags);
    struct statvfs volume {};
    std::uint32_t block = 512;
    if (::fstatvfs(fd, &volume) == 0 && volume.f_bsize >= 512 && volume.f_bsize <= 65536 &&
        (volume.f_bsize & (volume.f_bsize - 1)) == 0) {
        block = std::uint32_t(volume.f_bsize);
    }
    return {block, block};
}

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
      CountedPosition_(other.CountedPosition_),
      Direct_(std::exchange(other.Direct_, TDirectState{})) {}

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
        Direct_ = std::exchange(other.Direct_, TDirectState{});
    }
    return *this;
}

void TFileStream::Close() noexcept {
    if (Fd_ >= 0) {
        ::close(Fd_);  // not retried: on Linux the descriptor is gone even after EINTR
        Fd_ = -1;
    }
    Direct_ = TDirectState{};
}

TDirectMode TFileStream::PassPageCache(std::size_t blockBytes) {
    UsePageCache();
    const int flags = ::fcntl(Fd_, F_GETFL);
    const TDirectAlignment align = flags < 0 ? TDirectAlignment{} : DirectAlignmentOf(Fd_, flags & ~O_DIRECT);
    Direct_.Flags = flags & ~O_DIRECT;
    Direct_.Written = true;  // what was written before may still wait in the cache
    if (align.Offset > 0 && blockBytes > 0 && blockBytes % align.Offset == 0) {
        Direct_.Mode = TDirectMode::Direct;
        Direct_.OffsetAlign = align.Offset;
        Direct_.MemoryAlign = align.Memory;
    } else {
        Direct_.Mode = TDirectMode::DroppedPages;
    }
    return Direct_.Mode;
}

void TFileStream::UsePageCache() noexcept {
    if (Direct_.On) {
        SetDirectFlag(false);
    }
    Direct_ = TDirectState{};
}

void TFileStream::DropPages() {
    if (Direct_.Mode != TDirectMode::DroppedPages) {
        return;
    }
    if (Direct_.Written) {
        if (RetryOnInterrupt([&] { return ::fdatasync(Fd_); }) != 0) {
            throw EFileError(TFileOp::Write, FullPath_, errno);
        }
        Direct_.Written = false;
    }
    // Fails only for a descriptor of no regular file (EBADF, ESPIPE) or an advice the
    // kernel doesn't know (EINVAL), neither the case here; and pages left in the cache
    // would cost the next read time, never a value. Ignored.
    (void)::posix_fadvise(Fd_, 0, 0, POSIX_FADV_DONTNEED);
}

void TFileStream::SetDirectFlag(bool on) noexcept {
    // A flag that can't be changed leaves the descriptor as it was: an aligned call then
    // goes through the page cache, an unaligned one with O_DIRECT fails and says why.
    if (::fcntl(Fd_, F_SETFL, Direct_.Flags | (on ? O_DIRECT : 0)) == 0) {
        Direct_.On = on;
    }
}

void TFileStream::SteerDirect(const unsigned char* bytes, std::size_t size, bool write) {
    Direct_.Written = Direct_.Written || write;
    if (Direct_.Mode != TDirectMode::Direct) {
        return;
    }
    if (Direct_.Offset < 0) {
        const off_t at = ::lseek(Fd_, 0, SEEK_CUR);
        if (at < 0) {
            return;  // the call itself will fail the same way and say so
        }
        Direct_.Offset = at;
    }
    const bool aligned = std::uint64_t(Direct_.Offset) % Direct_.OffsetAlign == 0 && size % Direct_.OffsetAlign == 0 &&
                         reinterpret_cast<std::uintptr_t>(bytes) % Direct_.MemoryAlign == 0;
    if (aligned != Direct_.On) {
        SetDirectFlag(aligned);
    }
}

void TFileStream::LeaveDirect(bool write) {
    Direct_.Written = Direct_.Written || write;
    if (Direct_.On) {
        SetDirectFlag(false);
    }
    Direct_.Offset = -1;  // asked again by the next block's call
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
    Direct_.Offset = 0;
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
    if (__builtin_expect(Direct_.Mode != TDirectMode::None, 0)) {
        LeaveDirect(false);
    }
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
    if (__builtin_expect(Direct_.Mode != TDirectMode::None, 0)) {
        LeaveDirect(true);
    }
    unsigned char bytes[4];
    EncodeValue(value, bytes);
    const ssize_t done = std::max<ssize_t>(WriteWhole(bytes, sizeof bytes), 0);
    if (__builtin_expect(CallObserver_ != nullptr, 0)) {
        ReportCall(TFileCall::Write, value, done);
    }
    return static_cast<int>(done);
}

std::int64_t TFileStream::Read(unsigned char* bytes, std::size_t size) {
    if (__builtin_expect(Direct_.Mode != TDirectMode::None, 0)) {
        SteerDirect(bytes, size, false);
    }
    const ssize_t got = std::max<ssize_t>(ReadOnce(bytes, size), 0);
    if (Direct_.Offset >= 0) {
        Direct_.Offset += got;
    }
    if (__builtin_expect(CallObserver_ != nullptr, 0)) {
        ReportBlock(TFileCall::Read, bytes, got);
    }
    return got;
}

std::int64_t TFileStream::Write(const unsigned char* bytes, std::size_t size) {
    if (__builtin_expect(Direct_.Mode != TDirectMode::None, 0)) {
        SteerDirect(bytes, size, true);
    }
    const ssize_t done = WriteWhole(bytes, size);
    if (Direct_.Offset >= 0 && done > 0) {
        Direct_.Offset += done;
    }
    if (done < 0) {
        return 0;  // no call moved anything: nothing to tell the observer
    }
    if (__builtin_expect(CallObserver_ != nullptr, 0)) {
        ReportBlock(TFileCall::Write, bytes, done);
    }
    return done;
}

std::int64_t TFileStream::ReadAt(unsigned char* bytes, std::size_t size, std::int64_t offset, int& error) const {
    ssize_t got;
    do {
        got = PreadCall(Fd_, bytes, size, off_t(offset));
    } while (got < 0 && errno == EINTR);
    error = got < 0 ? errno : 0;
    return got;
}

std::int64_t TFileStream::WriteAt(const unsigned char* bytes, std::size_t size, std::int64_t offset,
                                  int& error) const {
    const auto once = [&](std::size_t from) {
        ssize_t done;
        do {
            done = PwriteCall(Fd_, bytes + from, size - from, off_t(offset) + off_t(from));
        } while (done < 0 && errno == EINTR);
        error = done < 0 ? errno : 0;
        return done;
    };
    ssize_t done = once(0);
    if (done >= 0 && std::size_t(done) < size) {
        // A short write: the rest asked for once more gives it or the reason.
        const ssize_t more = once(std::size_t(done));
        done += std::max<ssize_t>(more, 0);
    }
    return done;
}

void TFileStream::Seek(std::int64_t offset) {
    if (::lseek(Fd_, off_t(offset), SEEK_SET) < 0) {
        throw EFileError(TFileOp::Seek, FullPath_, errno);
    }
    CountedPosition_ = offset;
    Direct_.Offset = offset;
    if (__builtin_expect(CallObserver_ != nullptr, 0)) {
        ObservedPosition_ = offset;
        ReportCall(TFileCall::Seek, 0, 0);
    }
}

bool TFileStream::HasHoleBefore(std::int64_t end) const {
    if (end <= HoleFreeBytes) {
        return false;  // within one block of the file system: no hole to see
    }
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
