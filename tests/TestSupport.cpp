/*
 * Implements the test helpers with POSIX calls and Linux's /proc files. The directory, size-limit
 * and lock-holder guards change process-wide state (working directory, RLIMIT_FSIZE and SIGXFSZ
 * action, a child process) and put it back in their destructors, so each must outlive the code
 * that relies on it. TLockHolder talks to its child over two pipes: its constructor blocks until
 * the child answers, and Release closes the child's input, then waits for it to exit.
 */
#include "TestSupport.h"

#include "FileStream.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <spawn.h>
#include <stdexcept>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

// posix_spawn needs this to hand the test's own environment to the child.
extern char** environ;

namespace kelvaro::test {

TTempDir::TTempDir(const std::string& base) {
    // mkdtemp rewrites the trailing XXXXXX in place, so the pattern must be a writable buffer and
    // not a temporary.
    std::string pattern =
        ((base.empty() ? std::filesystem::temp_directory_path() : std::filesystem::path(base)) / "kelvaro-test-XXXXXX")
            .string();
    if (mkdtemp(pattern.data()) == nullptr) {
        throw std::runtime_error("mkdtemp failed");
    }
    Path_ = pattern;
    // The old directory is saved before entering the new one, so the destructor can go back.
    Previous_ = std::filesystem::current_path().string();
    std::filesystem::current_path(Path_);
}

TTempDir::~TTempDir() {
    // Errors are swallowed so the destructor never throws. Going back first means the process
    // never stays inside the tree being removed.
    std::error_code ignored;
    std::filesystem::current_path(Previous_, ignored);
    std::filesystem::remove_all(Path_, ignored);
}

std::vector<unsigned char> ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<std::int32_t> ReadValues(const std::string& path) {
    const std::vector<unsigned char> bytes = ReadBytes(path);
    std::vector<std::int32_t> values;
    // Trailing bytes short of a whole value are dropped: a 10-byte file gives 2 values.
    for (std::size_t at = 0; at + 4 <= bytes.size(); at += 4) {
        values.push_back(DecodeValue(&bytes[at]));
    }
    return values;
}

void WriteBytes(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

int OpenDescriptorCount() {
    int count = 0;
    if (DIR* dir = opendir("/proc/self/fd")) {
        while (dirent* entry = readdir(dir)) {
            // Skips the "." and ".." entries.
            if (entry->d_name[0] != '.') {
                ++count;
            }
        }
        closedir(dir);
        // If opendir fails, the count stays 0.
        --count;  // the descriptor of the listing itself
    }
    return count;
}

std::vector<int> DescriptorsOf(const std::string& path) {
    std::vector<int> descriptors;
    struct stat file {};
    if (stat(path.c_str(), &file) != 0) {
        return descriptors;
    }
    if (DIR* dir = opendir("/proc/self/fd")) {
        const int listing = dirfd(dir);
        while (dirent* entry = readdir(dir)) {
            if (entry->d_name[0] == '.') {
                continue;
            }
            // Entry names are descriptor numbers. The listing's own descriptor is left out of the
            // match.
            const int fd = std::atoi(entry->d_name);
            struct stat held {};
            // Matching device and inode also catches descriptors opened through another name for
            // the same file.
            if (fd != listing && fstat(fd, &held) == 0 && held.st_dev == file.st_dev && held.st_ino == file.st_ino) {
                descriptors.push_back(fd);
            }
        }
        closedir(dir);
    }
    std::sort(descriptors.begin(), descriptors.end());
    return descriptors;
}

// O_CLOEXEC keeps this descriptor out of spawned children such as the lock holder.
TOpenFile::TOpenFile(const std::string& path, int flags) : Fd_(::open(path.c_str(), flags | O_CLOEXEC)) {}

TOpenFile::~TOpenFile() {
    if (Fd_ >= 0) {
        ::close(Fd_);
    }
}

TIoCounters ReadIoCounters() {
    TIoCounters counters;
    const int fd = open("/proc/self/io", O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return counters;
    }
    // Reading one byte less than the buffer keeps a terminating zero for strstr.
    char text[1024] = {};
    const ssize_t got = read(fd, text, sizeof text - 1);
    close(fd);
    if (got > 0) {
        const char* reads = std::strstr(text, "syscr:");
        const char* writes = std::strstr(text, "syscw:");
        // The 6 skips the label, and atoll skips the spaces before the number. A missing field
        // reads as 0.
        counters.Reads = reads != nullptr ? std::atoll(reads + 6) : 0;
        counters.Writes = writes != nullptr ? std::atoll(writes + 6) : 0;
    }
    return counters;
}

TFileSizeLimit::TFileSizeLimit(rlim_t bytes) {
    // Ignoring SIGXFSZ first means a write past the limit fails with EFBIG instead of ending the
    // process.
    OldHandler_ = std::signal(SIGXFSZ, SIG_IGN);
    if (getrlimit(RLIMIT_FSIZE, &Original_) != 0) {
        throw std::runtime_error("getrlimit failed");
    }
    rlimit limited = Original_;
    limited.rlim_cur = bytes;
    if (setrlimit(RLIMIT_FSIZE, &limited) != 0) {
        throw std::runtime_error("setrlimit failed");
    }
}

TFileSizeLimit::~TFileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &Original_);
    std::signal(SIGXFSZ, OldHandler_);
}

TLockHolder::TLockHolder(const std::string& path, const std::string& content) {
    int toChild[2];
    int fromChild[2];
    // The pipes are close-on-exec, so the child keeps only the copies placed on its stdin and
    // stdout.
    if (pipe2(toChild, O_CLOEXEC) != 0 || pipe2(fromChild, O_CLOEXEC) != 0) {
        throw std::runtime_error("pipe failed");
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, toChild[0], STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, fromChild[1], STDOUT_FILENO);
    std::string program = KELVARO_LOCK_HOLDER;
    char* argv[] = {program.data(), const_cast<char*>(path.c_str()), const_cast<char*>(content.c_str()), nullptr};
    const int spawned = posix_spawn(&Pid_, program.c_str(), &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent closes the child's ends, so the read below sees end of file if the child exits
    // without answering.
    close(toChild[0]);
    close(fromChild[1]);
    ToChild_ = toChild[1];
    if (spawned != 0) {
        close(fromChild[0]);
        Pid_ = -1;
        throw std::runtime_error("cannot start " + program);
    }
    // The child answers one line once it holds the lock.
    char reply[64] = {};
    const ssize_t got = RetryOnInterrupt([&] { return read(fromChild[0], reply, sizeof reply - 1); });
    close(fromChild[0]);
    // A read of zero bytes means the child ended first. Any reply not starting with "ready" fails
    // too.
    if (got <= 0 || std::string(reply).rfind("ready", 0) != 0) {
        Release();
        throw std::runtime_error("lock holder failed: " + std::string(reply));
    }
}

TLockHolder::~TLockHolder() { Release(); }

void TLockHolder::Release() {
    if (ToChild_ >= 0) {
        close(ToChild_);
        ToChild_ = -1;
    }
    // waitpid reaps the child, so no zombie is left. Resetting the pid makes a second Release do
    // nothing.
    if (Pid_ > 0) {
        int status = 0;
        RetryOnInterrupt([&] { return waitpid(Pid_, &status, 0); });
        Pid_ = -1;
    }
}

}  // namespace kelvaro::test
