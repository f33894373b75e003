#include "Posix.h"

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <system_error>

namespace kelvaro {

std::string SystemErrorText(int error) { return std::generic_category().message(error); }

std::string AbsolutePath(const std::string& path) {
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::absolute(path, error);
    return error ? path : absolute.string();
}

bool FileIdOf(const std::string& path, TFileId& id) {
    struct stat info;
    if (::stat(path.c_str(), &info) != 0) {
        return false;
    }
    id = TFileId{std::uint64_t(info.st_dev), std::uint64_t(info.st_ino)};
    return true;
}

TFreeSpace FreeSpace(const std::string& path) {
    struct statvfs info;
    if (::statvfs(path.c_str(), &info) != 0) {
        return {};
    }
    return {std::int64_t(info.f_bavail) * std::int64_t(info.f_frsize), std::max<std::int64_t>(1, info.f_frsize)};
}

void IgnoreFileSizeSignal() {
    struct sigaction ignore = {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    ::sigaction(SIGXFSZ, &ignore, nullptr);
}

std::int64_t AvailableMemoryBytes() {
    std::int64_t available = -1;
    if (std::FILE* info = std::fopen("/proc/meminfo", "re")) {
        char line[128];
        long long kib = 0;
        while (std::fgets(line, sizeof line, info) != nullptr) {
            if (std::sscanf(line, "MemAvailable: %lld kB", &kib) == 1) {
                available = std::int64_t(kib) * 1024;
                break;
            }
        }
        std::fclose(info);
    }
    rlimit limit{};
    if (::getrlimit(RLIMIT_AS, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY) {
        const auto cap = std::int64_t(limit.rlim_cur);
        available = available < 0 ? cap : std::min(available, cap);
    }
    return available;
}

}  // namespace kelvaro
