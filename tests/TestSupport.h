// Helpers shared by the tests: a per-test temp directory, raw file access, a child
// process that holds a file's lock, a count of open descriptors, and a machine with
// the disk and memory figures a test gives.
#pragma once

#include "System.h"

#include <cstdint>
#include <functional>
#include <string>
#include <sys/resource.h>
#include <sys/types.h>
#include <vector>

namespace kelvaro::test {

// Makes a fresh directory under the system's temp folder and enters it; on
// destruction goes back to the previous directory and removes the tree.
// The machine, but with the free disk space and the memory a test gives: each answers
// from its function when set, else from the machine.
class TGivenSystem : public kelvaro::TSystem {
public:
    std::function<kelvaro::TFreeSpace(const std::string& path)> Free;
    std::function<std::int64_t()> Memory;

    kelvaro::TFreeSpace FreeSpace(const std::string& path) const override {
        return Free ? Free(path) : TSystem::FreeSpace(path);
    }
    std::int64_t AvailableMemoryBytes() const override { return Memory ? Memory() : TSystem::AvailableMemoryBytes(); }
};

class TTempDir {
public:
    // Made in the system's folder for temporary files, or in base when one is given.
    explicit TTempDir(const std::string& base = std::string());
    ~TTempDir();
    TTempDir(const TTempDir&) = delete;
    TTempDir& operator=(const TTempDir&) = delete;
    const std::string& Path() const { return Path_; }

private:
    std::string Path_;
    std::string Previous_;
};

// The whole content of a file as bytes, and as little-endian 32-bit values.
std::vector<unsigned char> ReadBytes(const std::string& path);
std::vector<std::int32_t> ReadValues(const std::string& path);
void WriteBytes(const std::string& path, const std::string& bytes);

// Number of descriptors this process has open.
int OpenDescriptorCount();

// The descriptors this process has open on the file at path (the same device and
// inode), as /proc/self/fd lists them, in ascending order.
std::vector<int> DescriptorsOf(const std::string& path);

// A descriptor of the test's own on the file at path, beside any the file layer has,
// for what the layer doesn't do (a few bytes, the inode's flags); closed on
// destruction. Fd() is -1 when the open failed.
class TOpenFile {
public:
    explicit TOpenFile(const std::string& path, int flags);
    ~TOpenFile();
    TOpenFile(const TOpenFile&) = delete;
    TOpenFile& operator=(const TOpenFile&) = delete;
    int Fd() const { return Fd_; }

private:
    int Fd_;
};

// This process's read and write system calls so far (syscr, syscw of /proc/self/io).
// Taking them costs exactly one read call, which the next reading includes.
struct TIoCounters {
    long long Reads = 0;
    long long Writes = 0;
};
TIoCounters ReadIoCounters();

// A real file size limit (RLIMIT_FSIZE) for this process, with SIGXFSZ ignored, so
// that a write past it transfers what fits and then fails with EFBIG. The old limit
// and signal action come back on destruction.
class TFileSizeLimit {
public:
    explicit TFileSizeLimit(rlim_t bytes);
    ~TFileSizeLimit();
    TFileSizeLimit(const TFileSizeLimit&) = delete;
    TFileSizeLimit& operator=(const TFileSizeLimit&) = delete;

private:
    rlimit Original_{};
    void (*OldHandler_)(int) = nullptr;
};

// A real child process (tests/lock_holder) that creates path through the file layer,
// writes content into it and keeps it open and locked until Release().
class TLockHolder {
public:
    TLockHolder(const std::string& path, const std::string& content);
    ~TLockHolder();
    TLockHolder(const TLockHolder&) = delete;
    TLockHolder& operator=(const TLockHolder&) = delete;
    // Tells the child to close the file and waits for it to end.
    void Release();

private:
    pid_t Pid_ = -1;
    int ToChild_ = -1;
};

}  // namespace kelvaro::test
