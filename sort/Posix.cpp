#include "Posix.h"

#include <algorithm>
#include <csignal>
#include <filesystem>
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

}  // namespace kelvaro
