/*
 * Answers the program's questions of the system through Linux calls: statvfs for free space,
 * /proc/meminfo, /proc/self/status and RLIMIT_AS for memory, stat for a file's size and identity,
 * and mkdtemp for a temporary folder. A TTempFolder owns the folder it is given and removes it,
 * with everything inside, when it is destroyed or assigned over. A move leaves the source with an
 * empty path, so only one object ever removes a folder. Failures come back as -1, false, an empty
 * TFreeSpace or an errno kept in the folder; only RefuseUnwritableFile throws.
 */
#include "System.h"

#include "Errors.h"
#include "Posix.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <limits>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <system_error>
#include <unistd.h>
#include <vector>

namespace kelvaro {

TTempFolder::TTempFolder(TTempFolder&& other) noexcept
    : Path_(std::exchange(other.Path_, std::string())), Error_(other.Error_) {}

std::string TTempFolder::Error() const { return Error_ != 0 ? SystemErrorText(Error_) : std::string(); }

TTempFolder& TTempFolder::operator=(TTempFolder&& other) noexcept {
    if (this != &other) {
        // The folder this object held is deleted before it takes the other's; overwriting Path_
        // first would leave it on disk.
        Remove();
        Path_ = std::exchange(other.Path_, std::string());
        Error_ = other.Error_;
    }
    return *this;
}

TTempFolder::~TTempFolder() { Remove(); }

void RefuseUnwritableFile(const std::string& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) {
        // With no file at path there is nothing to refuse.
        return;
    }
    int error = 0;
    if (S_ISDIR(info.st_mode)) {
        error = EISDIR;
    } else if (S_ISFIFO(info.st_mode) || S_ISSOCK(info.st_mode)) {
        error = ESPIPE;
    } else if (!S_ISREG(info.st_mode)) {
        error = ENOTSUP;
    } else {
        // Opened without waiting or writing, only to read the flags (which need no
        // write permission).
        const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
        int flags = 0;
        // A file that can't be opened for reading has its flags unread and is not refused here.
        if (fd >= 0) {
            if (::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0 && (flags & (FS_IMMUTABLE_FL | FS_APPEND_FL)) != 0) {
                error = EPERM;
            }
            ::close(fd);
        }
    }
    if (error != 0) {
        throw EFileError(TFileOp::Create, AbsolutePath(path), error);
    }
}

void TTempFolder::Remove() noexcept {
    if (!Path_.empty()) {
        std::error_code error;
        // The error_code overload keeps this noexcept. Failures are dropped, and the path is
        // cleared anyway, so a second Remove does nothing.
        std::filesystem::remove_all(Path_, error);  // links inside are removed, not followed
        Path_.clear();
    }
}

TFreeSpace TSystem::FreeSpace(const std::string& path) const {
    struct statvfs info;
    if (::statvfs(path.c_str(), &info) != 0) {
        return {};
    }
    // f_bavail counts the blocks an unprivileged process may use, so 1000 blocks of 4096 bytes
    // give 4,096,000 bytes. The max keeps the block size at least 1 if f_frsize is 0.
    return {std::int64_t(info.f_bavail) * std::int64_t(info.f_frsize), std::max<std::int64_t>(1, info.f_frsize)};
}

std::int64_t TSystem::AvailableMemoryBytes() const {
    std::int64_t available = -1;
    std::ifstream info("/proc/meminfo");
    std::string name;
    long long kib = 0;
    // Each line gives a name, then a number; the rest of the line is skipped. Without a
    // MemAvailable line the result stays -1.
    while (info >> name >> kib) {  // "MemAvailable: 1234 kB", a line each
        if (name == "MemAvailable:") {
            available = std::int64_t(kib) * 1024;
            break;
        }
        info.ignore(std::numeric_limits<std::streamsize>::max(), '\n');
    }
    rlimit limit{};
    if (::getrlimit(RLIMIT_AS, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY) {
        // The limit holds the address space in use already (the program, its libraries,
        // its threads' stacks): what is left of it is what a run can still have.
        std::int64_t used = 0;
        std::ifstream status("/proc/self/status");
        while (status >> name) {  // "VmSize:   1234 kB", a line each
            if (name == "VmSize:" && status >> kib) {
                used = std::int64_t(kib) * 1024;
                break;
            }
            status.ignore(std::numeric_limits<std::streamsize>::max(), '\n');
        }
        // With a limit of 8 GiB and 1 GiB in use, the cap is 7 GiB, and the smaller of that and
        // MemAvailable is returned. A negative remainder becomes 0.
        const std::int64_t cap = std::max<std::int64_t>(0, std::int64_t(limit.rlim_cur) - used);
        available = available < 0 ? cap : std::min(available, cap);
    }
    return available;
}

std::int64_t TSystem::FileSize(const std::string& path) const {
    struct stat info;
    if (::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) {
        return -1;
    }
    return std::int64_t(info.st_size);
}

bool TSystem::FileIdOf(const std::string& path, TFileId& id) const {
    struct stat info;
    if (::stat(path.c_str(), &info) != 0) {
        return false;
    }
    id = TFileId{std::uint64_t(info.st_dev), std::uint64_t(info.st_ino)};
    return true;
}

TTempFolder TSystem::MakeTempFolder(const std::string& prefix) const {
    const char* base = std::getenv("TMPDIR");
    std::string place = base != nullptr && *base != '\0' ? base : "/tmp";
    // Trailing slashes go, but a lone "/" stays, so "/tmp//" becomes "/tmp" and the template
    // becomes "/tmp/<prefix>XXXXXX".
    while (place.size() > 1 && place.back() == '/') {
        place.pop_back();
    }
    // mkdtemp rewrites the XXXXXX in place, so it needs a writable, NUL-terminated buffer.
    std::vector<char> name(place.begin(), place.end());
    const std::string tail = "/" + prefix + "XXXXXX";
    name.insert(name.end(), tail.begin(), tail.end());
    name.push_back('\0');
    if (::mkdtemp(name.data()) == nullptr) {
        return TTempFolder(std::string(), errno);
    }
    return TTempFolder(AbsolutePath(name.data()), 0);
}

const TSystem& MachineSystem() {
    // A function-local static is built once, on first use, and its initialization is thread-safe.
    static const TSystem machine;
    return machine;
}

}  // namespace kelvaro
