/*
 * Holds the thin POSIX wrappers the header declares: error text, absolute paths, the SIGXFSZ
 * disposition, and a thread's own descriptor table. UnshareDescriptorTable must unshare before it
 * closes anything, so that the closes touch only the calling thread's copy of the table.
 */
#include "Posix.h"

#include <algorithm>
#include <cstdlib>
#include <dirent.h>
#include <sched.h>
#include <csignal>
#include <filesystem>
#include <string>
#include <system_error>
#include <unistd.h>
#include <vector>

namespace kelvaro {

std::string SystemErrorText(int error) { return std::generic_category().message(error); }

std::string AbsolutePath(const std::string& path) {
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::absolute(path, error);
    // When the current directory can't be named, the path comes back unchanged, not empty.
    return error ? path : absolute.string();
}

void IgnoreFileSizeSignal() {
    struct sigaction ignore = {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    ::sigaction(SIGXFSZ, &ignore, nullptr);
}

namespace {

// In a descriptor table just unshared from the process's: closes every descriptor but
// the standard streams and the eventfds (see UnshareDescriptorTable).
void CloseCopiedDescriptors() {
    DIR* dir = ::opendir("/proc/thread-self/fd");
    if (dir == nullptr) {
        return;
    }
    const int listing = ::dirfd(dir);
    std::vector<int> copies;
    while (const dirent* entry = ::readdir(dir)) {
        char* end = nullptr;
        const long fd = std::strtol(entry->d_name, &end, 10);
        // This skips names that are not whole numbers (such as "." and ".."), the standard streams
        // 0 to 2, and the descriptor of this listing itself.
        if (*end != '\0' || end == entry->d_name || fd <= STDERR_FILENO || fd == listing) {
            continue;
        }
        char link[64];
        const ssize_t size = ::readlinkat(listing, entry->d_name, link, sizeof link - 1);
        // A failed readlinkat gives -1, which is clamped to 0, so the target is empty and that
        // descriptor is closed.
        const std::string target(link, std::size_t(std::max<ssize_t>(size, 0)));
        if (target != "anon_inode:[eventfd]") {
            copies.push_back(int(fd));
        }
    }
    ::closedir(dir);
    // The closes wait until the listing is closed, so the directory being read does not change
    // under readdir.
    for (const int fd : copies) {
        ::close(fd);
    }
}

}  // namespace

bool UnshareDescriptorTable() {
    // On failure nothing has been closed, and the thread keeps the shared table.
    if (::unshare(CLONE_FILES) != 0) {
        return false;
    }
    CloseCopiedDescriptors();
    return true;
}

}  // namespace kelvaro
