// Benchmark of the sort engine, run by hand (not by CTest):
//   1. exactness and peak resident memory of sorting 10^3 and 10^6 values, each in a
//      child process of its own;
//   2. the system calls of a test of N = 2^16 values, its fill and its sort, counted
//      from /proc/self/io against the cost model, and those of the bare loop;
//   3. the time of that sort against a bare loop that makes exactly its system calls
//      (replayed from a trace of the same data), alternated, minimum of five runs each.
// Usage: sort_bench [--skip-million]
#include "Floor.h"
#include "Posix.h"
#include "RunTime.h"
#include "SortEngine.h"
#include "MethodModels.h"
#include "RunCost.h"
#include "TestRun.h"
#include "TestSupport.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace kelvaro;
using kelvaro::bench::BareFill;
using kelvaro::bench::BareLoop;
using kelvaro::bench::CallTrace;
using kelvaro::bench::FillValues;
using Clock = std::chrono::steady_clock;

namespace {

double Seconds(Clock::time_point from) { return std::chrono::duration<double>(Clock::now() - from).count(); }

std::uint64_t Mix(std::uint64_t x) {  // splitmix64 finaliser, for an order-free checksum
    x += 0x9E3779B97F4A7C15ull;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
    return x ^ (x >> 31);
}

struct Digest {
    std::uint64_t sum = 0, mixed = 0, count = 0;
    bool sorted = true;
    bool operator==(const Digest& o) const { return sum == o.sum && mixed == o.mixed && count == o.count; }
};

// Streams the file once with a small buffer: memory stays flat.
Digest DigestOf(const char* path) {
    Digest d;
    std::FILE* f = std::fopen(path, "rb");
    std::int32_t v, last = INT32_MIN;
    while (std::fread(&v, 4, 1, f) == 1) {
        d.sum += std::uint64_t(std::int64_t(v));
        d.mixed += Mix(std::uint64_t(std::uint32_t(v)));
        ++d.count;
        d.sorted = d.sorted && v >= last;
        last = v;
    }
    std::fclose(f);
    return d;
}

// In a child process of its own, so that the peak resident memory is the sort's alone:
// fill n random values, sort, print peak memory and whether the result is the sorted
// permutation of the input.
void SortInChild(std::int32_t n) {
    std::fflush(stdout);  // nothing buffered for the child to print twice
    const pid_t child = fork();
    if (child < 0) {
        std::perror("fork");
        return;
    }
    if (child == 0) {
        int status = 0;
        try {
            TFileStream data(DataFileName);
            FillRandomData(data, n);
            const Digest before = DigestOf(DataFileName);
            const auto start = Clock::now();
            const std::int32_t passes = SortKelvaro(data, 2);
            const double took = Seconds(start);
            rusage usage{};
            getrusage(RUSAGE_SELF, &usage);
            const Digest after = DigestOf(DataFileName);
            std::printf("N = %9d: %2d passes, %7.2f s, peak RSS %6ld KiB, %s\n", n, passes, took, usage.ru_maxrss,
                        after == before && after.sorted ? "sorted permutation: yes" : "SORT WRONG");
        } catch (const std::exception& error) {
            std::printf("N = %9d: %s\n", n, error.what());
            status = 1;
        }
        std::fflush(stdout);
        _exit(status);  // no destructors, no atexit handlers of the parent's objects
    }
    int status = 0;
    RetryOnInterrupt([&] { return waitpid(child, &status, 0); });
    if (!WIFEXITED(status)) {
        std::printf("N = %9d: the child crashed, status %d\n", n, status);
    }
}

}  // namespace

int main(int argc, char** argv) {
    const bool skipMillion = argc > 1 && std::strcmp(argv[1], "--skip-million") == 0;
    const auto dir = std::filesystem::temp_directory_path() / ("kelvaro-bench-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    std::filesystem::current_path(dir);
    // Memory first: the children must not inherit the timing's traces.
    SortInChild(1000);
    if (!skipMillion) {
        SortInChild(1000000);
    }
    {
        const std::int32_t n = 65536;
        TFileStream data(DataFileName);
        // The bare side's own descriptor on the same file: the same calls on the same
        // bytes, the stream's lock left as it is.
        const test::TOpenFile bare(DataFileName, O_RDWR);
        if (bare.Fd() < 0) {
            std::perror(DataFileName);
            return 1;
        }
        const test::TIoCounters before = test::ReadIoCounters();
        FillRandomData(data, n);
        const test::TIoCounters filled = test::ReadIoCounters();
        const std::int32_t passes = SortKelvaro(data, 2);
        const test::TIoCounters after = test::ReadIoCounters();
        // Each reading's own read shows in the next one.
        const long long fill = filled.Reads - before.Reads - 1 + filled.Writes - before.Writes;
        const long long reads = after.Reads - filled.Reads - 1;
        const long long writes = after.Writes - filled.Writes;
        const auto expected = static_cast<long long>(TestCost(std::int64_t(n), TSortMethod{}, std::uint64_t(n)).Calls);
        std::printf("N = 2^16: fill %lld calls, sort %d passes, %lld reads + %lld writes = %lld calls; "
                    "test %lld calls, model = %lld: %s\n",
                    fill, passes, reads, writes, reads + writes, fill + reads + writes, expected,
                    fill + reads + writes == expected ? "match" : "MISMATCH");

        {
            const std::vector<std::int32_t> values = FillValues(n, false, ClockSeed());
            const auto trace = CallTrace(values, passes);
            const test::TIoCounters bareBefore = test::ReadIoCounters();
            BareFill(bare.Fd(), values);
            BareLoop(bare.Fd(), n, passes, trace);
            const test::TIoCounters bareAfter = test::ReadIoCounters();
            const long long bare = bareAfter.Reads - bareBefore.Reads - 1 + bareAfter.Writes - bareBefore.Writes;
            std::printf("bare fill and loop: %lld calls: %s\n", bare, bare == expected ? "the same" : "MISMATCH");
        }

        double bestSort = 1e9, bestBare = 1e9;
        for (int round = 0; round < 5; ++round) {
            FillRandomData(data, n);
            const auto trace = CallTrace(test::ReadValues(DataFileName), passes);
            for (int side = 0; side < 2; ++side) {  // which goes first alternates with the round
                const auto start = Clock::now();
                if ((side + round) % 2 == 0) {
                    SortKelvaro(data, 2);
                    bestSort = std::min(bestSort, Seconds(start));
                } else {
                    BareLoop(bare.Fd(), n, passes, trace);
                    bestBare = std::min(bestBare, Seconds(start));
                }
            }
        }
        std::printf("sort (counting its calls) %.3f s, bare loop %.3f s (min of 5, alternated): ratio %.3f "
                    "(goal <= 1.05), %.2f us a call\n",
                    bestSort, bestBare, bestSort / bestBare, bestSort / double(reads + writes) * 1e6);
        std::fflush(stdout);
    }
    std::filesystem::current_path("/");
    std::filesystem::remove_all(dir);
    return 0;
}
