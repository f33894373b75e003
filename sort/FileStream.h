// An unbuffered, exclusively locked file of bytes on a POSIX descriptor.
#pragma once

#include <cstdint>
#include <string>

namespace kelvaro {

// Which file an open descriptor or a path leads to: its device and inode.
struct TFileId {
    std::uint64_t Device = 0;
    std::uint64_t Inode = 0;
    bool operator==(const TFileId& other) const { return Device == other.Device && Inode == other.Inode; }
};

// The file that path leads to, through any links; false when it leads nowhere.
bool FileIdOf(const std::string& path, TFileId& id);

// One open file: every Read and Write is exactly one completed system call on the
// descriptor (retried on EINTR), with no buffering in between. Move-only; the
// destructor closes the file, which also releases its lock. Every call whose failure
// matters throws EFileError naming the full path and the errno; Read and Write
// return their byte counts instead, and LastError() says why a count fell short.
class TFileStream {
public:
    // Creates the file, or empties an existing one, opened for reading and writing
    // with no sharing. The file is opened without truncating, locked exclusively
    // (non-blocking flock, so another process or another create in this process
    // fails at once), and only then emptied: a failed create never touches the
    // holder's content. Throws EFileError (TFileOp::Create).
    explicit TFileStream(const std::string& path);
    ~TFileStream();

    TFileStream(const TFileStream&) = delete;
    TFileStream& operator=(const TFileStream&) = delete;
    TFileStream(TFileStream&& other) noexcept;
    TFileStream& operator=(TFileStream&& other) noexcept;

    // Moves the position to offset 0 from the beginning. Throws EFileError (Seek).
    void SeekStart();

    // Reads 4 bytes as a little-endian value. Returns the number of bytes read:
    // 4, or 0 at the end of the file or on failure; the value is changed only
    // when all 4 bytes were read.
    int Read(std::int32_t& value);

    // Writes value as 4 little-endian bytes. Returns the number of bytes written,
    // 0 on failure; never throws. A short write is completed once more, so the
    // count is below 4 only when the file can take no more.
    int Write(std::int32_t value);

    // Size of the file in bytes. Throws EFileError (Size).
    std::int64_t Size() const;

    // Current position in bytes. Throws EFileError (Seek).
    std::int64_t Position() const;

    // Cuts the file to 0 bytes (the position stays where it was). Throws EFileError
    // (Truncate).
    void Truncate();

    // Whether path leads to this open file (the same device and inode, through any
    // links); false when it leads nowhere or elsewhere.
    bool IsFile(const std::string& path) const;

    // The device and inode of the open file. Throws EFileError (Size).
    TFileId Id() const;

    // Whether the path the file was created under still leads to it: false once it
    // has been removed or replaced from outside.
    bool StillAtPath() const { return IsFile(FullPath_); }

    // Closes the file now; the destructor does nothing more. Idempotent.
    void Close() noexcept;

    // Absolute path of the file, for messages.
    const std::string& FullPath() const { return FullPath_; }

    // errno of the last Read or Write when it fell short; 0 when it moved its
    // 4 bytes, or when it fell short without an error (the end of the file).
    int LastError() const { return LastError_; }

    // The open descriptor, -1 after a move or Close().
    int Handle() const { return Fd_; }

    // Read and write system calls this stream has made, and the bytes they moved.
    std::uint64_t Calls() const { return Calls_; }
    std::uint64_t Bytes() const { return Bytes_; }

private:
    int Fd_ = -1;
    int LastError_ = 0;
    std::uint64_t Calls_ = 0;
    std::uint64_t Bytes_ = 0;
    std::string FullPath_;
};

// Writes one value; a value not written whole throws EFileError (Write) with the
// stream's errno, never a silent loss.
void WriteValue(TFileStream& stream, std::int32_t value);

// Reads one value into value and returns whether all 4 bytes came. When the file must
// still hold a value (expected), anything short of that throws EFileError (Read);
// otherwise a read at the end of the file leaves value as it was.
bool ReadValue(TFileStream& stream, std::int32_t& value, bool expected);

// The absolute form of path against the current directory (no symlinks resolved);
// path itself when there is no current directory to name.
std::string AbsolutePath(const std::string& path);

// Bytes that an unprivileged process may still write on the file system holding
// path (statvfs); -1 when that can't be told.
std::int64_t FreeSpaceBytes(const std::string& path);

// The system's error text for an errno value.
std::string SystemErrorText(int error);

}  // namespace kelvaro
