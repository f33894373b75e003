// An unbuffered, exclusively locked file of bytes on a POSIX descriptor.
#pragma once

#include <cstdint>
#include <string>

namespace kelvaro {

// One open file: every Read and Write is exactly one completed system call on the
// descriptor (retried on EINTR), with no buffering in between. Move-only; the
// destructor closes the file, which also releases its lock.
class TFileStream {
public:
    // Creates the file, or empties an existing one, opened for reading and writing
    // with no sharing. The file is opened without truncating, locked exclusively
    // (non-blocking flock, so another process or another create in this process
    // fails at once), and only then emptied: a failed create never touches the
    // holder's content. Throws EFCreateError naming the absolute path and the reason.
    explicit TFileStream(const std::string& path);
    ~TFileStream();

    TFileStream(const TFileStream&) = delete;
    TFileStream& operator=(const TFileStream&) = delete;
    TFileStream(TFileStream&& other) noexcept;
    TFileStream& operator=(TFileStream&& other) noexcept;

    // Moves the position to offset 0 from the beginning.
    void SeekStart();

    // Reads 4 bytes as a little-endian value. Returns the number of bytes read:
    // 4, or 0 at the end of the file or on failure; the value is changed only
    // when all 4 bytes were read.
    int Read(std::int32_t& value);

    // Writes value as 4 little-endian bytes. Returns the number of bytes written,
    // 0 on failure; never throws. A short write is completed once more, so the
    // count is below 4 only when the file can take no more; LastError() says why.
    int Write(std::int32_t value);

    // Size of the file in bytes; -1 on failure.
    std::int64_t Size() const;

    // Current position in bytes; -1 on failure.
    std::int64_t Position() const;

    // Cuts the file to 0 bytes (the position stays where it was).
    void Truncate();

    // Absolute path of the file, for messages.
    const std::string& FullPath() const { return FullPath_; }

    // errno of the last failed or short Read or Write; 0 when there was none.
    int LastError() const { return LastError_; }

    // The open descriptor, -1 after a move.
    int Handle() const { return Fd_; }

private:
    void Close() noexcept;

    int Fd_ = -1;
    int LastError_ = 0;
    std::string FullPath_;
};

// The absolute form of path against the current directory (no symlinks resolved).
std::string AbsolutePath(const std::string& path);

// The system's error text for an errno value.
std::string SystemErrorText(int error);

}  // namespace kelvaro
