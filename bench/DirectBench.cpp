// Benchmark of the sort past the page cache, run by hand (not by CTest): n random
// values (10^7 unless given) sorted by the balanced scheme with runs sorted in memory,
// P = 17 buffers of B = 65536 values (M = 17 B, the ways P - 1 as far as the scheme
// goes: 8, through 16 temp files), through the page cache and with Direct (the
// method's TSortMethod::Direct), the two alternated, minimum of three each; beside them
// the device's floor: the data file read whole with O_DIRECT, and the sort's bytes at
// that speed.
// Usage: direct_bench [FOLDER] [--n N]   (FOLDER: a disk folder, the current one by default;
// the files go into a folder of the benchmark's own inside it, removed at the end)
#include "PageCache.h"
#include "SortEngine.h"
#include "SortMethod.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <string>
#include <unistd.h>

using namespace kelvaro;
using Clock = std::chrono::steady_clock;

namespace {

double Seconds(Clock::time_point from) { return std::chrono::duration<double>(Clock::now() - from).count(); }

const char* ModeName(TDirectMode mode) {
    switch (mode) {
    case TDirectMode::None:
        return "page cache";
    case TDirectMode::Direct:
        return "O_DIRECT";
    case TDirectMode::DroppedPages:
        return "pages dropped";
    }
    return "?";
}

struct TBytes : TSortObserver {
    TBytes() : TSortObserver(1ull << 62) {}
    void TempFilesDone(std::uint64_t, std::uint64_t bytes) override { Temp = bytes; }
    std::uint64_t Temp = 0;
};

struct TSide {
    double Best = 1e300;
    TDirectMode Mode = TDirectMode::None;
    std::uint64_t Bytes = 0;
    std::int32_t Passes = 0;
};

// Fills the data file from a fixed seed and times its sort alone.
void SortOnce(const TSortMethod& method, std::int32_t n, TSide& side) {
    TFileStream data(DataFileName);
    FillData(data, n, TDataShape::Random, method.Block, nullptr, 2024u, method.Direct);
    const std::uint64_t before = data.Bytes();
    TBytes bytes;
    const auto start = Clock::now();
    const TSortResult result = SortWithMethod(data, method, &bytes);
    const double seconds = Seconds(start);
    side.Best = std::min(side.Best, seconds);
    side.Mode = result.Direct;
    side.Bytes = data.Bytes() - before + bytes.Temp;
    side.Passes = result.Passes;
    std::printf("  %-14s %8.3f s  (%s)\n", method.Direct ? "direct" : "page cache", seconds, ModeName(result.Direct));
    std::fflush(stdout);
}

// The data file read whole with O_DIRECT in calls of 1 MiB: the device's read speed,
// in bytes a second (the best of three); 0 when the file system takes no O_DIRECT.
double DeviceReadSpeed(std::uint64_t& fileBytes) {
    constexpr std::size_t chunk = 1 << 20;
    void* memory = nullptr;
    if (::posix_memalign(&memory, 4096, chunk) != 0) {
        return 0;
    }
    double best = 0;
    for (int round = 0; round < 3; ++round) {
        const int fd = ::open(DataFileName, O_RDONLY | O_DIRECT | O_CLOEXEC);
        if (fd < 0) {
            break;
        }
        std::uint64_t total = 0;
        const auto start = Clock::now();
        for (ssize_t got; (got = ::read(fd, memory, chunk)) > 0;) {
            total += std::uint64_t(got);
        }
        const double seconds = Seconds(start);
        ::close(fd);
        fileBytes = total;
        if (seconds > 0) {
            best = std::max(best, double(total) / seconds);
        }
    }
    std::free(memory);
    return best;
}

}  // namespace

int main(int argc, char** argv) {
    std::string folder = ".";
    std::int32_t n = 10000000;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--n") == 0 && i + 1 < argc) {
            n = std::int32_t(std::atol(argv[++i]));
        } else {
            folder = argv[i];
        }
    }
    const std::filesystem::path work = std::filesystem::absolute(folder) / "kelvaro-direct-bench";
    std::filesystem::create_directories(work);
    std::filesystem::current_path(work);

    TSortMethod method;
    method.Scheme = TMergeScheme::Balanced;
    method.Runs = TInitialRuns::InMemory;
    method.Block = 65536;
    method.Buffers = 17;
    method = WithBuffers(method);
    std::printf("direct_bench: %d random values in %s\n", n, work.c_str());
    std::printf("balanced, sorted in memory, %d ways (%d temp files), M = %d, B = %d\n", method.Ways,
                TempFilesOf(method.Scheme, method.Ways), method.Memory, method.Block);

    TSortMethod direct = method;
    direct.Direct = true;
    TSide sides[2];
    try {
        for (int round = 0; round < 3; ++round) {
            // Alternated, the first side changing each round.
            const bool directFirst = round % 2 == 1;
            SortOnce(directFirst ? direct : method, n, sides[directFirst ? 1 : 0]);
            SortOnce(directFirst ? method : direct, n, sides[directFirst ? 0 : 1]);
        }
    } catch (const std::exception& error) {
        std::fprintf(stderr, "direct_bench: %s\n", error.what());
        return 1;
    }
    std::uint64_t fileBytes = 0;
    const double speed = DeviceReadSpeed(fileBytes);

    std::printf("\n%-34s %10s %14s\n", "", "min of 3", "MB moved");
    std::printf("%-34s %8.3f s %14.1f\n", "sort through the page cache", sides[0].Best, sides[0].Bytes / 1e6);
    std::printf("%-34s %8.3f s %14.1f\n", (std::string("sort with Direct (") + ModeName(sides[1].Mode) + ")").c_str(),
                sides[1].Best, sides[1].Bytes / 1e6);
    if (speed > 0) {
        std::printf("%-34s %8.3f s %14.1f   (%.0f MB/s)\n", "device read of the data file", fileBytes / speed,
                    fileBytes / 1e6, speed / 1e6);
        std::printf("%-34s %8.3f s %14.1f   (the sort's bytes at that speed)\n", "device floor of the sort",
                    sides[1].Bytes / speed, sides[1].Bytes / 1e6);
    } else {
        std::printf("device read of the data file: the file system takes no O_DIRECT\n");
    }
    std::printf("passes: %d\n", sides[1].Passes);
    std::error_code ignored;
    std::filesystem::current_path(work.parent_path(), ignored);
    std::filesystem::remove_all(work, ignored);
    return 0;
}
