// Benchmark of the sort engine, run by hand (not by CTest):
//   1. exactness and peak resident memory of sorting 10^3 and 10^6 values, each in a
//      child process of its own;
//   2. the system calls of sorting N = 2^16 values, counted from /proc/self/io;
//   3. the time of that sort against a bare loop that makes exactly its system calls
//      (replayed from a trace of the same data), alternated, minimum of five runs each.
// Usage: sort_bench [--skip-million]
#include "SortEngine.h"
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
#include <unistd.h>

using namespace kelvaro;
using Clock = std::chrono::steady_clock;

namespace {

double Seconds(Clock::time_point from) { return std::chrono::duration<double>(Clock::now() - from).count(); }

// Which temp file each value goes to (distribution) and comes back from (merge),
// pass after pass, for the sort of values: the sort's own dealing and merging, done
// in memory. One byte a value and phase: 0 for temp file 1, 1 for temp file 2.
std::vector<std::uint8_t> CallTrace(std::vector<std::int32_t> values, int passes) {
    const std::uint64_t n = values.size();
    std::vector<std::uint8_t> trace;
    trace.reserve(2 * n * std::uint64_t(passes));
    std::vector<std::int32_t> temp[2];
    for (std::uint64_t runLength = 1; passes-- > 0; runLength *= 2) {
        temp[0].clear();
        temp[1].clear();
        for (std::uint64_t k = 0; k < n; ++k) {
            const int target = int((k / runLength) % 2);
            trace.push_back(std::uint8_t(target));
            temp[target].push_back(values[k]);
        }
        std::uint64_t at1 = 0, at2 = 0;
        std::uint64_t count1 = std::min<std::uint64_t>(runLength, temp[0].size());
        std::uint64_t count2 = std::min<std::uint64_t>(runLength, temp[1].size());
        for (std::uint64_t k = 0; k < n; ++k) {
            const bool first = count2 == 0 || (count1 != 0 && temp[0][at1] < temp[1][at2]);
            trace.push_back(first ? 0 : 1);
            values[k] = first ? temp[0][at1++] : temp[1][at2++];
            --(first ? count1 : count2);
            if (count1 == 0 && count2 == 0) {
                count1 = std::min<std::uint64_t>(runLength, temp[0].size() - at1);
                count2 = std::min<std::uint64_t>(runLength, temp[1].size() - at2);
            }
        }
    }
    return trace;
}

// The floor of a sort: exactly its system calls, on the same three files in the same
// order (the temp files' creation with lock and truncation, the size, every seek and
// truncation of every pass, every 4-byte read and write, the closes), with no logic
// but the trace that says which temp file comes next.
void BareLoop(int data, std::uint64_t n, int passes, const std::vector<std::uint8_t>& trace) {
    int temp[2];
    for (int i = 0; i < 2; ++i) {
        temp[i] = open(TempFileName(i + 1).c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
        if (temp[i] < 0 || flock(temp[i], LOCK_EX | LOCK_NB) != 0 || ftruncate(temp[i], 0) != 0) std::perror("bare loop");
    }
    struct stat info;
    fstat(data, &info);
    const std::uint8_t* next = trace.data();
    std::int32_t v = 0;
    std::int32_t hand[2] = {0, 0};
    for (int p = 0; p < passes; ++p) {
        lseek(data, 0, SEEK_SET);
        for (int i = 0; i < 2; ++i) {
            (void)!ftruncate(temp[i], 0);
            lseek(temp[i], 0, SEEK_SET);
        }
        for (std::uint64_t k = 0; k < n; ++k) {
            if (read(data, &v, 4) != 4 || write(temp[*next++], &v, 4) != 4) std::perror("bare loop");
        }
        lseek(data, 0, SEEK_SET);
        lseek(temp[0], 0, SEEK_SET);
        lseek(temp[1], 0, SEEK_SET);
        (void)!read(temp[0], &hand[0], 4);
        (void)!read(temp[1], &hand[1], 4);
        for (std::uint64_t k = 0; k < n; ++k) {
            const int from = *next++;
            if (write(data, &hand[from], 4) != 4) std::perror("bare loop");
            (void)!read(temp[from], &hand[from], 4);
        }
    }
    close(temp[0]);
    close(temp[1]);
}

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

// In a child process of its own: fill n random values, sort, report peak memory and
// whether the result is the sorted permutation of the input.
void SortInChild(std::int32_t n) {
    const std::string line = test::RunInChild([n] {
        char text[256];
        TFileStream data(DataFileName);
        FillRandomData(data, n);
        const Digest before = DigestOf(DataFileName);
        const auto start = Clock::now();
        const std::int32_t passes = SortKelvaro(data, 2);
        const double took = Seconds(start);
        rusage usage{};
        getrusage(RUSAGE_SELF, &usage);
        const Digest after = DigestOf(DataFileName);
        std::snprintf(text, sizeof text, "N = %9d: %2d passes, %7.2f s, peak RSS %6ld KiB, %s\n", n, passes, took,
                      usage.ru_maxrss, after == before && after.sorted ? "sorted permutation: yes" : "SORT WRONG");
        return std::string(text);
    });
    std::fputs(line.c_str(), stdout);
    std::fflush(stdout);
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
        FillRandomData(data, n);
        const test::TIoCounters before = test::ReadIoCounters();
        const std::int32_t passes = SortKelvaro(data, 2);
        const test::TIoCounters after = test::ReadIoCounters();
        const long long reads = after.Reads - before.Reads - 1;  // less the first reading's own read
        const long long writes = after.Writes - before.Writes;
        const long long expected = passes * (4LL * n + 2);
        std::printf("N = 2^16: %d passes, %lld reads + %lld writes = %lld calls; P(4N+2) = %lld: %s\n", passes, reads,
                    writes, reads + writes, expected, reads + writes == expected ? "match" : "MISMATCH");

        {
            FillRandomData(data, n);
            const auto trace = CallTrace(test::ReadValues(DataFileName), passes);
            const test::TIoCounters bareBefore = test::ReadIoCounters();
            BareLoop(data.Handle(), n, passes, trace);
            const test::TIoCounters bareAfter = test::ReadIoCounters();
            const long long bare = bareAfter.Reads - bareBefore.Reads - 1 + bareAfter.Writes - bareBefore.Writes;
            std::printf("bare loop: %lld calls: %s\n", bare, bare == expected ? "the same" : "MISMATCH");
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
                    BareLoop(data.Handle(), n, passes, trace);
                    bestBare = std::min(bestBare, Seconds(start));
                }
            }
        }
        std::printf("sort (counting its calls) %.3f s, bare loop %.3f s (min of 5, alternated): ratio %.3f "
                    "(goal <= 1.05), %.2f us a call\n",
                    bestSort, bestBare, bestSort / bestBare, bestSort / double(expected) * 1e6);
        std::fflush(stdout);
    }
    std::filesystem::current_path("/");
    std::filesystem::remove_all(dir);
    return 0;
}
