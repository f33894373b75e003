// Benchmark of the sort on threads, run by hand (not by CTest): n random values (10^8
// unless given) sorted by 16 ways, two-phase, runs sorted in memory with M = 2^24,
// B = 65536, with 1 thread and with T (8 unless given), alternated, minimum of three
// each; every output checked sorted. Prints the load average before and after, since
// the machine may be shared. The temp folder is the system's (TMPDIR).
// Usage: thread_bench [--n N] [--threads T] [--rounds R] [--skip-one 1]
#include "SortEngine.h"
#include "TestSupport.h"

#include <ios>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

using namespace kelvaro;
using Clock = std::chrono::steady_clock;

namespace {

std::string LoadAverage() {
    std::ifstream file("/proc/loadavg");
    std::string one, five, fifteen;
    file >> one >> five >> fifteen;
    return one + " " + five + " " + fifteen;
}

// Whether the file holds n values in ascending order (read whole; the host little-endian
// as the file is).
bool SortedFile(const std::string& path, std::int64_t n) {
    std::ifstream file(path, std::ios::binary | std::ios::ate);
    if (std::int64_t(file.tellg()) != 4 * n) {
        return false;
    }
    std::vector<std::int32_t> values(static_cast<std::size_t>(n));
    file.seekg(0);
    file.read(reinterpret_cast<char*>(values.data()), std::streamsize(4 * n));
    return bool(file) && std::is_sorted(values.begin(), values.end());
}

// When the runs were formed and each pass ended, from the sort's start.
struct TPhaseClock : TSortObserver {
    TPhaseClock() : TSortObserver(1u << 20), Start(Clock::now()) {}
    void RunsFormed(const TRunLengths&) override { Formed = Since(); }
    void PassDone(std::int32_t) override { Merged = Since(); }
    double Since() const { return std::chrono::duration<double>(Clock::now() - Start).count(); }
    Clock::time_point Start;
    double Formed = 0, Merged = 0;
};

}  // namespace

int main(int argc, char** argv) {
    std::int32_t n = 100'000'000;
    int threads = 8;
    int rounds = 3;
    bool skipOne = false;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (std::strcmp(argv[i], "--n") == 0) {
            n = std::int32_t(std::atol(argv[i + 1]));
        } else if (std::strcmp(argv[i], "--threads") == 0) {
            threads = std::atoi(argv[i + 1]);
        } else if (std::strcmp(argv[i], "--skip-one") == 0) {
            skipOne = std::atoi(argv[i + 1]) != 0;
        } else if (std::strcmp(argv[i], "--rounds") == 0) {
            rounds = std::atoi(argv[i + 1]);
        }
    }
    test::TTempDir dir;
    TFileStream data(DataFileName);
    TSortMethod method;
    method.Ways = 16;
    method.Runs = TInitialRuns::InMemory;
    method.Memory = 1 << 24;
    method.Block = 65536;
    std::printf("n = %d, 16 ways, two-phase, in memory M = 2^24, B = 65536; load average %s\n", n,
                LoadAverage().c_str());
    const int counts[] = {1, threads};
    double best[2] = {1e30, 1e30};
    for (int round = 0; round < rounds; ++round) {
        for (int which = skipOne ? 1 : 0; which < 2; ++which) {
            FillData(data, n, TDataShape::Random, 65536, nullptr, std::uint32_t(round + 1));
            method.Threads = counts[which];
            const auto start = Clock::now();
            TPhaseClock phases;
            const TSortResult result = SortWithMethod(data, method, &phases);
            const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
            best[which] = std::min(best[which], seconds);
            const bool sorted = SortedFile(dir.Path() + "/" + DataFileName, n);
            std::printf("round %d, threads %2d: %.3f s (runs formed at %.3f, merged at %.3f), %llu comparisons, %llu moves, %llu calls%s\n", round,
                        counts[which], seconds, phases.Formed, phases.Merged, (unsigned long long)result.Comparisons,
                        (unsigned long long)result.Written,
                        (unsigned long long)(result.Transfers.Reads + result.Transfers.Writes),
                        sorted ? "" : "  NOT SORTED");
            std::fflush(stdout);
            if (!sorted) {
                return 1;
            }
        }
    }
    std::printf("min of %d: threads 1 %.3f s, threads %d %.3f s (%.2fx); load average %s\n", rounds, best[0],
                threads, best[1], best[0] / best[1], LoadAverage().c_str());
    return 0;
}
