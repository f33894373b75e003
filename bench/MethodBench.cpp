// Benchmark of the sort methods, run by hand (not by CTest):
//   1. every method's calls and bytes, counted by the system (/proc/self/io) and by the
//      file layer, against its model (MethodModels.h), for n = 1, 2, 3, 100 ... 1000
//      and 10^6, random and descending data: a table, each line "match" or "MISMATCH";
//   2. the fastest method the program offers (16 ways, sorted in memory with M = 2^20,
//      B = 65536) on n random values (10^8 unless given) against reading the file
//      whole, std::sort of the values in memory and writing them back, on the same
//      disk, alternated, minimum of three each.
// Usage: method_bench [--skip-large] [--skip-table] [--large N]
#include "MethodModels.h"
#include "SortEngine.h"
#include "TestSupport.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <optional>
#include <string>
#include <unistd.h>
#include <vector>

using namespace kelvaro;
using Clock = std::chrono::steady_clock;

namespace {

double Seconds(Clock::time_point from) { return std::chrono::duration<double>(Clock::now() - from).count(); }

TSortMethod Method(int ways, TInitialRuns runs, std::int32_t memory, std::int32_t block) {
    return TSortMethod{ways, runs, memory, block};
}

const char* RunsName(TInitialRuns runs) {
    static const char* const names[] = {"straight", "natural", "in memory", "replacement"};
    return names[int(runs)];
}

struct TWatch : TSortObserver {
    TWatch() : TSortObserver(1ull << 62) {}
    void RunsFormed(const TRunLengths& runs) override { Runs = runs; }
    void TempFilesDone(std::uint64_t calls, std::uint64_t bytes) override {
        TempCalls = calls;
        TempBytes = bytes;
    }
    std::optional<TRunLengths> Runs;
    std::uint64_t TempCalls = 0, TempBytes = 0;
};

bool ModelTable() {
    const TSortMethod methods[] = {
        Method(2, TInitialRuns::Straight, 1024, 1),      Method(4, TInitialRuns::Straight, 1024, 1),
        Method(16, TInitialRuns::Straight, 1024, 64),    Method(3, TInitialRuns::Natural, 1024, 1),
        Method(2, TInitialRuns::Natural, 1024, 100),     Method(2, TInitialRuns::InMemory, 64, 1),
        Method(8, TInitialRuns::InMemory, 1000, 256),    Method(2, TInitialRuns::Replacement, 64, 1),
        Method(4, TInitialRuns::Replacement, 1024, 4096), Method(16, TInitialRuns::InMemory, 1 << 20, 65536),
    };
    std::vector<std::int32_t> counts = {1, 2, 3};
    for (std::int32_t n = 100; n <= 1000; n += 100) counts.push_back(n);
    counts.push_back(1000000);
    bool all = true;
    int lines = 0;
    std::printf("%-36s %-10s %8s %3s %10s %12s %12s %14s %14s\n", "method", "data", "n", "P", "R", "calls",
                "model", "bytes", "model");
    TFileStream data(DataFileName);
    for (const TSortMethod& method : methods) {
        for (const TDataShape shape : {TDataShape::Random, TDataShape::Descending}) {
            for (const std::int32_t n : counts) {
                // 10^6 values one call a value: with 2 or 3 ways, or runs of one value, minutes of calls
                if (n == 1000000 && method.Block == 1 && (method.Ways < 4 || method.Runs != TInitialRuns::InMemory)) {
                    continue;
                }
                const test::TIoCounters before = test::ReadIoCounters();
                const std::uint64_t calls0 = data.Calls(), bytes0 = data.Bytes();
                FillData(data, n, shape, method.Block);
                TWatch watch;
                const TSortResult result = SortWithMethod(data, method, &watch);
                const test::TIoCounters after = test::ReadIoCounters();
                const std::uint64_t calls = data.Calls() - calls0 + watch.TempCalls;
                const std::uint64_t bytes = data.Bytes() - bytes0 + watch.TempBytes;
                const auto system = std::uint64_t(after.Reads - before.Reads - 1 + after.Writes - before.Writes);
                const TMethodCost model = TestCost(std::uint64_t(n), method, *watch.Runs);
                const bool match = system == calls && model.Calls == calls && model.Bytes == bytes &&
                                   model.Passes == result.Passes;
                all = all && match;
                char name[64];
                std::snprintf(name, sizeof name, "%d ways, %s (M = %d), B = %d", method.Ways, RunsName(method.Runs),
                              method.Memory, method.Block);
                if (n == 1 || n == 3 || n == 1000 || n == 1000000 || !match) {
                    std::printf("%-36s %-10s %8d %3d %10llu %12llu %12llu %14llu %14llu %s\n", name,
                                shape == TDataShape::Random ? "random" : "descending", n, result.Passes,
                                (unsigned long long)result.InitialRuns, (unsigned long long)calls,
                                (unsigned long long)model.Calls, (unsigned long long)bytes,
                                (unsigned long long)model.Bytes, match ? "match" : "MISMATCH");
                }
                ++lines;
            }
        }
    }
    std::printf("%d tests of %zu methods: %s\n", lines, std::size(methods), all ? "all match" : "SOME MISMATCH");
    return all;
}

// Reads the data file whole, sorts it with std::sort and writes it back.
void InMemoryLimit(const char* path, std::size_t n) {
    std::vector<std::int32_t> values(n);
    const int fd = open(path, O_RDWR);
    std::size_t got = 0;
    while (got < 4 * n) {
        const ssize_t r = read(fd, reinterpret_cast<char*>(values.data()) + got, 4 * n - got);
        if (r <= 0) break;
        got += std::size_t(r);
    }
    std::sort(values.begin(), values.end());
    lseek(fd, 0, SEEK_SET);
    std::size_t put = 0;
    while (put < 4 * n) {
        const ssize_t w = write(fd, reinterpret_cast<const char*>(values.data()) + put, 4 * n - put);
        if (w <= 0) break;
        put += std::size_t(w);
    }
    close(fd);
}

void Largest(std::int32_t n) {
    const TSortMethod fastest = Method(16, TInitialRuns::InMemory, 1 << 20, 65536);
    double bestSort = 1e30, bestLimit = 1e30;
    for (int round = 0; round < 3; ++round) {
        for (int side = 0; side < 2; ++side) {  // which goes first alternates with the round
            std::optional<TFileStream> data(std::in_place, DataFileName);
            FillData(*data, n, TDataShape::Random, 65536);
            if ((side + round) % 2 == 0) {
                const auto start = Clock::now();
                SortWithMethod(*data, fastest);
                bestSort = std::min(bestSort, Seconds(start));
            } else {
                data.reset();  // the limit's own descriptor, no lock in the way
                const auto start = Clock::now();
                InMemoryLimit(DataFileName, std::size_t(n));
                bestLimit = std::min(bestLimit, Seconds(start));
            }
        }
    }
    std::printf("n = %d random: 16 ways, in memory M = 2^20, B = 65536: %.2f s; read whole + std::sort + write: "
                "%.2f s (min of 3, alternated): ratio %.2f (goal <= 2.5)\n",
                n, bestSort, bestLimit, bestSort / bestLimit);
}

}  // namespace

int main(int argc, char** argv) {
    std::setvbuf(stdout, nullptr, _IOLBF, 0);  // each line as it is made, into a file too
    bool large = true;
    bool table = true;
    std::int32_t n = 100000000;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--skip-large") == 0) large = false;
        if (std::strcmp(argv[i], "--skip-table") == 0) table = false;
        if (std::strcmp(argv[i], "--large") == 0 && i + 1 < argc) n = std::atoi(argv[++i]);
    }
    const auto dir = std::filesystem::current_path() / ("kelvaro-method-bench-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    std::filesystem::current_path(dir);
    const bool match = !table || ModelTable();
    std::fflush(stdout);
    if (large) Largest(n);
    std::filesystem::current_path(dir.parent_path());
    std::filesystem::remove_all(dir);
    return match ? 0 : 1;
}
