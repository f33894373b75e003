// Small POSIX helpers for the file layer and the window: the EINTR retry, the system's
// error text, the absolute form of a path, which file a path leads to, free disk space.
//
// Threading: every function here keeps no state and may be called from any thread.
#pragma once

#include <cerrno>
#include <cstdint>
#include <string>

namespace kelvaro {

// Calls call() again for as long as it fails with EINTR (a signal arrived before it
// transferred anything) and returns its last result. For calls that return -1 and set
// errno on failure; not for close(2), whose descriptor is gone even after EINTR.
template <class Call>
auto RetryOnInterrupt(Call call) -> decltype(call()) {
    decltype(call()) result;
    do {
        result = call();
    } while (result == -1 && errno == EINTR);
    return result;
}

// The system's error text for an errno value, in the current locale's language.
std::string SystemErrorText(int error);

// The absolute form of path against the current directory (no symlinks resolved);
// path itself when there is no current directory to name.
std::string AbsolutePath(const std::string& path);

// Which file an open descriptor or a path leads to: its device and inode.
struct TFileId {
    std::uint64_t Device = 0;
    std::uint64_t Inode = 0;
    bool operator==(const TFileId& other) const { return Device == other.Device && Inode == other.Inode; }
};

// The file that path leads to, through any links; false when it leads nowhere.
bool FileIdOf(const std::string& path, TFileId& id);

// The room left on the file system holding path (statvfs): the bytes an unprivileged
// process may still write, -1 when that can't be told, and the block that every
// file's size is rounded up to on the disk (1 when it can't be told).
struct TFreeSpace {
    std::int64_t Bytes = -1;
    std::int64_t BlockBytes = 1;
};
TFreeSpace FreeSpace(const std::string& path);

// Ignores SIGXFSZ in the whole process, so that a write past a file size limit
// (RLIMIT_FSIZE) fails with EFBIG, to be reported like any other write error,
// instead of killing the program. The program calls it once, before any thread starts.
void IgnoreFileSizeSignal();

// The memory this process can still have in bytes: the system's available memory
// (MemAvailable), within the address space limit (RLIMIT_AS) when one is set; -1 when
// that can't be told.
std::int64_t AvailableMemoryBytes();

}  // namespace kelvaro
