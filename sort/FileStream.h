// An unbuffered, locked file of 32-bit values on a POSIX descriptor.
#pragma once

#include "Posix.h"
#include "System.h"

#include <cstddef>
#include <sys/types.h>
#include <cstdint>
#include <string>

namespace kelvaro {

// The 4 bytes of a value in the program's files, little-endian, and back.
inline void EncodeValue(std::int32_t value, unsigned char bytes[4]) {
    const auto raw = static_cast<std::uint32_t>(value);
    bytes[0] = static_cast<unsigned char>(raw);
    bytes[1] = static_cast<unsigned char>(raw >> 8);
    bytes[2] = static_cast<unsigned char>(raw >> 16);
    bytes[3] = static_cast<unsigned char>(raw >> 24);
}
inline std::int32_t DecodeValue(const unsigned char bytes[4]) {
    return static_cast<std::int32_t>(std::uint32_t(bytes[0]) | std::uint32_t(bytes[1]) << 8 |
                                     std::uint32_t(bytes[2]) << 16 | std::uint32_t(bytes[3]) << 24);
}

class TFileStream;

// How a stream's reads and writes meet the page cache.
enum class TDirectMode : std::uint8_t {
    None,          // through the page cache, as the system has it by default
    Direct,        // with O_DIRECT, every call aligned to the file system's block (the rest as None)
    DroppedPages,  // through the page cache, the pages written out and dropped after each phase
};

// The calls a stream can report to its call observer.
enum class TFileCall : std::uint8_t { Read, Write, SeekStart, Truncate, Seek };

// Hears of every call a stream makes on its file, right after the call: the file's
// number as the stream was told it (SetCallObserver), the kind of call, the position
// in bytes where it read or wrote (for SeekStart 0, for Seek where it went, for
// Truncate where the position stays), the value it moved (of a block, its first) and
// how many bytes came or went (a read at the end of the file moves 0 bytes and no
// value; SeekStart, Seek and Truncate move none).
// It runs on the stream's thread; what it throws ends the caller's operation there,
// as a failed call does.
class TFileCallObserver {
public:
    virtual ~TFileCallObserver() = default;
    virtual void FileCall(int file, TFileCall call, std::int64_t position, std::int32_t value, int bytes) = 0;
    // A read or write of a block (TFileStream's Read and Write of bytes): the same, with
    // the bytes that came or went, count of them (0 ... size, a multiple of 4 in the
    // program's files). By default FileCall with the block's first value.
    virtual void FileBlock(int file, TFileCall call, std::int64_t position, const unsigned char* bytes,
                           int count) {
        FileCall(file, call, position, count >= 4 ? DecodeValue(bytes) : 0, count);
    }
};

// The read and write calls on a sort's files that moved bytes, and the positionings
// among them: a call on another file than the call that moved bytes before it, or at
// another offset than where that one ended (the first call is one).
struct TTransfers {
    std::uint64_t Reads = 0;
    std::uint64_t Writes = 0;
    std::uint64_t Positionings = 0;
    std::uint64_t Bytes = 0;  // the bytes those reads and writes moved

    TTransfers operator-(const TTransfers& before) const {
        return {Reads - before.Reads, Writes - before.Writes, Positionings - before.Positionings,
                Bytes - before.Bytes};
    }
};

// Counts the transfers of the streams that report to it (TFileStream::CountTransfers),
// each as its file number.
class TTransferCounter {
public:
    void Moved(int file, bool write, std::int64_t at, std::int64_t bytes) {
        if (file != LastFile_ || at != End_) {
            ++Counts.Positionings;
        }
        ++(write ? Counts.Writes : Counts.Reads);
        Counts.Bytes += std::uint64_t(bytes);
        LastFile_ = file;
        End_ = at + bytes;
    }
    TTransfers Counts;

private:
    int LastFile_ = -1;
    std::int64_t End_ = -1;
};

// One open file: every Read is one read call on the descriptor and every Write one
// write call (a second only to finish a short write), each retried on EINTR, with no
// buffering in between. Calls() and Bytes() count them. Move-only; the
// destructor closes the file, which also releases its lock. Every call whose failure
// matters throws EFileError naming the full path and the errno; Read and Write
// return their byte counts instead, and LastError() says why a count fell short.
//
// Threading: a stream belongs to one thread at a time; no two calls on it may run at
// once. Nothing is shared between streams. The run's worker creates the data file's
// stream and alone uses it: the worker's descriptors live in a table of its own, which
// the other threads can't see (ui/RunThread.h).
class TFileStream {
public:
    // Creates the file, or empties an existing one, opened for reading and writing.
    // The file is opened without truncating, locked exclusively with a non-blocking
    // flock, and only then emptied: a second create of the same file, by another
    // copy of the program or in this process, fails at once and never touches the
    // holder's content. The lock is advisory: it keeps out other TFileStreams, not
    // programs that open the file without asking for it. A symbolic link at path is
    // refused, never followed: the file it leads to stays as it was. Throws EFileError
    // (TFileOp::Create; ELOOP for a link).
    explicit TFileStream(const std::string& path);
    ~TFileStream();

    TFileStream(const TFileStream&) = delete;
    TFileStream& operator=(const TFileStream&) = delete;
    TFileStream(TFileStream&& other) noexcept;
    TFileStream& operator=(TFileStream&& other) noexcept;

    // Moves the position to offset 0 from the beginning. Throws EFileError (Seek).
    void SeekStart();

    // Reads 4 bytes as a little-endian value with one read call. Returns the number
    // of bytes read: 4; 1 to 3 when the file ends inside a value; 0 at the end of
    // the file or on failure. The value is changed only when all 4 bytes came.
    int Read(std::int32_t& value);

    // Writes value as 4 little-endian bytes. Returns the number of bytes written,
    // 0 on failure; never throws. A short write is completed once more, so the
    // count is below 4 only when the file can take no more.
    int Write(std::int32_t value);

    // The same for a block of values: size bytes (a multiple of 4, the values encoded as
    // above) with one read call, or written with one write call and, when it falls
    // short, one more for the rest. Return the bytes moved, 0 at the end of the file or
    // on failure (LastError() says why). The block reader and writer (BlockFile.h) move
    // the values of a sort with a block of more than one value through these.
    std::int64_t Read(unsigned char* bytes, std::size_t size);
    std::int64_t Write(const unsigned char* bytes, std::size_t size);

    // Moves the position to offset bytes from the beginning. Throws EFileError (Seek).
    void Seek(std::int64_t offset);

    // Size of the file in bytes. Throws EFileError (Size).
    std::int64_t Size() const;

    // Current position in bytes. Throws EFileError (Seek).
    std::int64_t Position() const;

    // Cuts the file to 0 bytes (the position stays where it was). Throws EFileError
    // (Truncate).
    void Truncate();

    // Whether the file holds a hole before offset end: a range never written, which
    // reads as zeros (the file cut from outside while it was written, the writes going
    // on past the cut). Asks the file system (SEEK_HOLE) and puts the position back;
    // false where it keeps no holes, and at once for end up to HoleFreeBytes, within
    // which a file system keeps no hole (its blocks are 4 KiB or more where it has any
    // to see). Throws EFileError (Seek).
    static constexpr std::int64_t HoleFreeBytes = 4096;
    bool HasHoleBefore(std::int64_t end) const;

    // Whether path leads to this open file (the same device and inode, through any
    // links); false when it leads nowhere or to another file.
    bool IsAtPath(const std::string& path) const;

    // The device and inode of the open file. Throws EFileError (Size).
    TFileId Id() const;

    // Whether the path the file was created under still leads to it: false once it
    // has been removed or replaced from outside.
    bool StillAtPath() const { return IsAtPath(FullPath_); }

    // Closes the file now; the destructor does nothing more. Idempotent.
    void Close() noexcept;

    // Absolute path of the file, for messages.
    const std::string& FullPath() const { return FullPath_; }

    // errno of the last Read or Write when it fell short; 0 when it moved its
    // 4 bytes, or when it fell short without an error (the end of the file).
    int LastError() const { return LastError_; }

    // Read and write system calls this stream has made, and the bytes they moved.
    std::uint64_t Calls() const { return Calls_; }
    std::uint64_t Bytes() const { return Bytes_; }

    // A read of up to size bytes at offset with one pread call (retried on EINTR), the
    // stream's position, counts and observers untouched: the parallel sort's threads
    // read one file at once through it. The bytes read (0 at the end of the file), -1
    // on failure with its errno in error. Safe on several threads at once.
    std::int64_t ReadAt(unsigned char* bytes, std::size_t size, std::int64_t offset, int& error) const;
    // A write of size bytes at offset as Write makes it (one pwrite and, after a short
    // one, one more for the rest), otherwise as ReadAt: the bytes written, -1 when the
    // first call failed; below size with error set (0 for none) when the file can take
    // no more.
    std::int64_t WriteAt(const unsigned char* bytes, std::size_t size, std::int64_t offset, int& error) const;
    // Adds calls made through ReadAt and WriteAt, and the bytes they moved, to Calls()
    // and Bytes().
    void NoteCalls(std::uint64_t calls, std::uint64_t bytes) {
        Calls_ += calls;
        Bytes_ += bytes;
    }

    // Takes the stream's reads and writes past the page cache, for a sort that moves
    // blockBytes a call: Direct when the file system takes O_DIRECT at offsets and
    // lengths that blockBytes is a multiple of (statx's STATX_DIOALIGN, else a guess
    // from the file system's block, checked by setting the flag once); then each block
    // Read and Write whose offset, length and buffer are aligned goes with O_DIRECT on the
    // descriptor, every other call (a file's tail, a value's read) without it, the flag
    // set and cleared by fcntl only where it changes. Else DroppedPages: the calls go
    // through the page cache, and DropPages writes out and drops what they left there.
    // Either way every call is the one it was, in count, size and order. A tmpfs is
    // DroppedPages: its O_DIRECT is the page cache itself. Returns the mode taken.
    TDirectMode PassPageCache(std::size_t blockBytes);

    // Back to the page cache (None), the descriptor without O_DIRECT. Never throws.
    void UsePageCache() noexcept;

    // The mode PassPageCache took; None before it and after UsePageCache.
    TDirectMode DirectMode() const { return Direct_.Mode; }

    // What the stream wrote since the last drop written out (fdatasync) and the file's
    // pages dropped from the page cache (posix_fadvise POSIX_FADV_DONTNEED), so that the
    // next read of it comes from the device. Nothing when the stream isn't
    // DroppedPages. Throws EFileError (Write) when the data can't be written out.
    void DropPages();

    // Reports every Read, Write, SeekStart and Truncate from now on to observer, as
    // file number file; nullptr stops the reports. Attaching asks the descriptor for
    // its position once (an lseek, no read or write); from then on the stream follows
    // the position by the calls it reports, at no further system call. Unobserved,
    // a call costs one pointer test more. Throws EFileError (Seek); detaching (nullptr)
    // never throws.
    void SetCallObserver(TFileCallObserver* observer, int file);

    // Counts every read and write that moves bytes from now on in counter, as file
    // number file (following the position as SetCallObserver does); nullptr stops it.
    // Throws EFileError (Seek); stopping never throws.
    void CountTransfers(TTransferCounter* counter, int file);

private:
    // One call (a read or a write), retried on EINTR and counted with its bytes: its
    // result, -1 when it failed (its errno in LastError_).
    template <class Call>
    ssize_t Counted(Call call);
    // One read call of up to size bytes: the bytes read, -1 when it failed (its errno
    // in LastError_).
    ssize_t ReadOnce(unsigned char* bytes, std::size_t size);
    // One write call of size bytes and, after a short write, one more for the rest;
    // the bytes written, -1 when the first call failed (its errno in LastError_).
    ssize_t WriteWhole(const unsigned char* bytes, std::size_t size);
    // Tells the call observer of a call that moved bytes (or none) at the position
    // followed since it was attached, and moves that position on. Out of line and
    // cold: the calls of an unobserved stream keep their code as tight as before.
    [[gnu::noinline, gnu::cold]] void ReportCall(TFileCall call, std::int32_t value, std::int64_t bytes);
    // The same for a block's read or write, with its bytes.
    [[gnu::noinline, gnu::cold]] void ReportBlock(TFileCall call, const unsigned char* bytes, std::int64_t count);
    // Tells the transfer counter of a call that moved bytes, and moves its position on.
    [[gnu::noinline]] void CountTransfer(bool write, std::int64_t bytes);
    // Before a block's call of size bytes at bytes when the stream isn't None: notes a
    // write, and when Direct sets or clears O_DIRECT for it as it is aligned or not.
    [[gnu::noinline]] void SteerDirect(const unsigned char* bytes, std::size_t size, bool write);
    // Before a value's call when the stream isn't None: the same for an unaligned call.
    [[gnu::noinline, gnu::cold]] void LeaveDirect(bool write);
    void SetDirectFlag(bool on) noexcept;

    // Where the stream is past the page cache (PassPageCache).
    struct TDirectState {
        TDirectMode Mode = TDirectMode::None;
        bool On = false;            // O_DIRECT set on the descriptor now
        bool Written = false;       // written since the last DropPages
        int Flags = 0;              // the descriptor's status flags, O_DIRECT aside
        std::uint32_t OffsetAlign = 1;  // offsets and lengths of an O_DIRECT call: multiples of it
        std::uint32_t MemoryAlign = 1;  // and its buffer's address
        std::int64_t Offset = -1;   // the descriptor's position as followed, -1 not known
    };

    int Fd_ = -1;
    int LastError_ = 0;
    std::uint64_t Calls_ = 0;
    std::uint64_t Bytes_ = 0;
    std::string FullPath_;
    TFileCallObserver* CallObserver_ = nullptr;
    int ObservedFile_ = 0;
    std::int64_t ObservedPosition_ = 0;
    TTransferCounter* Counter_ = nullptr;
    int CountedFile_ = 0;
    std::int64_t CountedPosition_ = 0;
    TDirectState Direct_;
};

// Writes one value; a value not written whole throws EFileError (Write) with the
// stream's errno, never a silent loss.
void WriteValue(TFileStream& stream, std::int32_t value);

// Reads one value that the file must still hold; anything short of 4 bytes throws
// EFileError (Read) with the stream's errno, 0 when the file ended too soon.
std::int32_t ReadValue(TFileStream& stream);

}  // namespace kelvaro
