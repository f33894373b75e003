// What the program asks the system beside reading and writing its own files: the room
// on a file system, the memory it can still have, a file's size and which file a path
// leads to, and a temporary folder of its own. Every such question goes through a
// TSystem, the machine's (MachineSystem) in the program; a test gives its own figures
// by overriding what it needs.
//
// Threading: the machine's TSystem keeps no state and may be asked from any thread.
#pragma once

#include <cstdint>
#include <string>
#include <utility>

namespace kelvaro {

// Which file an open descriptor or a path leads to: its device and inode.
struct TFileId {
    std::uint64_t Device = 0;
    std::uint64_t Inode = 0;
    bool operator==(const TFileId& other) const { return Device == other.Device && Inode == other.Inode; }
};

// The room left on a file system: the bytes an unprivileged process may still write,
// -1 when that can't be told, and the block that every file's size is rounded up to on
// the disk (1 when it can't be told).
struct TFreeSpace {
    std::int64_t Bytes = -1;
    std::int64_t BlockBytes = 1;
};

// A folder made for the program alone (mode 0700), removed with all it holds when the
// object goes; one that could not be made has no path and says why. Move-only.
class TTempFolder {
public:
    TTempFolder() = default;
    // Owns the folder at path (absolute), or, with an empty path, says why there is none
    // (errno error).
    TTempFolder(std::string path, int error) : Path_(std::move(path)), Error_(error) {}
    TTempFolder(TTempFolder&& other) noexcept;
    TTempFolder& operator=(TTempFolder&& other) noexcept;
    TTempFolder(const TTempFolder&) = delete;
    TTempFolder& operator=(const TTempFolder&) = delete;
    ~TTempFolder();

    // The folder's absolute path; empty for none.
    const std::string& Path() const { return Path_; }
    // Why there is no folder: the errno, 0 when there is one, and its text (the C
    // library's; empty when there is a folder).
    int ErrorNumber() const { return Error_; }
    std::string Error() const;

private:
    void Remove() noexcept;
    std::string Path_;
    int Error_ = 0;
};

class TSystem {
public:
    virtual ~TSystem() = default;

    // The room left on the file system holding path (statvfs).
    virtual TFreeSpace FreeSpace(const std::string& path) const;
    // The memory this process can still have in bytes: the system's available memory
    // (MemAvailable), within what is left of the address space limit (RLIMIT_AS, less
    // the address space in use, VmSize) when one is set; -1
    // when that can't be told.
    virtual std::int64_t AvailableMemoryBytes() const;
    // The size in bytes of the regular file path leads to, through any links; -1 when
    // it leads to none.
    virtual std::int64_t FileSize(const std::string& path) const;
    // The file that path leads to, through any links; false when it leads nowhere.
    virtual bool FileIdOf(const std::string& path, TFileId& id) const;
    // A new folder of the program's own under the system's folder for temporary files
    // ($TMPDIR, else /tmp), its name prefix and six random characters.
    virtual TTempFolder MakeTempFolder(const std::string& prefix) const;
};

// Refuses a file at path (a temp file of the sort, which it rewrites and seeks in)
// that no sort could write: a directory (EISDIR), a named pipe or a socket, which
// can't be sought in (ESPIPE), a device node (ENOTSUP), a file the system keeps from
// being changed, immutable or append-only (EPERM). Throws EFileError (TFileOp::Create,
// its full path, that errno); returns when there is no file at path or it is a
// regular file that may change. Nothing is opened but a regular file, to read its
// flags.
void RefuseUnwritableFile(const std::string& path);

// The machine the program runs on: each question asks the system at once.
const TSystem& MachineSystem();

}  // namespace kelvaro
