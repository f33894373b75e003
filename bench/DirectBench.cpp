// Benchmark of the sort past the page cache, run by hand (not by CTest): n random
// values (10^7 unless given) sorted by the balanced scheme with runs sorted in memory,
// P = 17 buffers of B = 65536 values (M = 17 B, the ways P - 1 as far as the scheme
// goes: 8, through 16 temp files), through the page cache and with Direct (the
// method's TSortMethod::Direct), the two alternated, minimum of three each; beside them
// the device's floor: the data file read whole with O_DIRECT and as much written, in
// calls of a block, and the sort's bytes at those speeds.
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

// The device's speed with O_DIRECT in calls of the sort's block (bytes): the data file
// read whole, and as many bytes written to a file beside it, in bytes a second (the
// best of three each); 0 when the file system takes no O_DIRECT.
struct TDeviceSpeed {
    double Read = 0;
    double Write = 0;
    std::uint64_t FileBytes = 0;
};
TDeviceSpeed DeviceSpeed(std::size_t block) {
    TDeviceSpeed speed;
    void* memory = nullptr;
    if (::posix_memalign(&memory, 4096, block) != 0) {
        return speed;
    }
    std::memset(memory, 1, block);
    const char* const scratch = "DeviceWrite.bin";
    for (int round = 0; round < 3; ++round) {
        const int in = ::open(DataFileName, O_RDONLY | O_DIRECT | O_CLOEXEC);
        if (in < 0) {
            break;
        }
        std::uint64_t total = 0;
        auto start = Clock::now();
        for (ssize_t got; (got = ::read(in, memory, block)) > 0;) {
            total += std::uint64_t(got);
        }
        double seconds = Seconds(start);
        ::close(in);
        speed.FileBytes = total;
        speed.Read = std::max(speed.Read, seconds > 0 ? double(total) / seconds : 0);
        const int out = ::open(scratch, O_WRONLY | O_CREAT | O_TRUNC | O_DIRECT | O_CLOEXEC, 0600);
        if (out < 0) {
            break;
        }
        std::uint64_t written = 0;
        start = Clock::now();
        while (written + block <= total && ::write(out, memory, block) == ssize_t(block)) {
            written += block;
        }
        seconds = Seconds(start);
        ::close(out);
        ::unlink(scratch);
        speed.Write = std::max(speed.Write, seconds > 0 ? double(written) / seconds : 0);
    }
    std::free(memory);
    return speed;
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
    const TDeviceSpeed device = DeviceSpeed(std::size_t(4 * method.Block));

    std::printf("\n%-36s %10s %10s\n", "", "min of 3", "MB moved");
    std::printf("%-36s %8.3f s %10.1f\n", "sort through the page cache", sides[0].Best, sides[0].Bytes / 1e6);
    std::printf("%-36s %8.3f s %10.1f\n", (std::string("sort with Direct (") + ModeName(sides[1].Mode) + ")").c_str(),
                sides[1].Best, sides[1].Bytes / 1e6);
    if (device.Read > 0 && device.Write > 0) {
        std::printf("%-36s %8.3f s %10.1f   (%.0f MB/s, O_DIRECT, %d KiB a call)\n", "device read of the data file",
                    device.FileBytes / device.Read, device.FileBytes / 1e6, device.Read / 1e6, 4 * method.Block / 1024);
        std::printf("%-36s %8.3f s %10.1f   (%.0f MB/s)\n", "device write of as many bytes",
                    device.FileBytes / device.Write, device.FileBytes / 1e6, device.Write / 1e6);
        // Every value the sort reads it writes once: half its bytes each way.
        const double half = sides[1].Bytes / 2.0;
        std::printf("%-36s %8.3f s %10.1f   (the sort's reads and writes at those speeds)\n",
                    "device floor of the sort", half / device.Read + half / device.Write, sides[1].Bytes / 1e6);
    } else {
        std::printf("device speed: the file system takes no O_DIRECT\n");
    }
    std::printf("passes: %d\n", sides[1].Passes);
    std::error_code ignored;
    std::filesystem::current_path(work.parent_path(), ignored);
    std::filesystem::remove_all(work, ignored);
    return 0;
}
