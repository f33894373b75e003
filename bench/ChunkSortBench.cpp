// Benchmark of the sort of a chunk in memory, run by hand (not by CTest): std::sort,
// an LSD radix sort (four passes of 8 bits) and SortChunk (Highway's VQSort) on the
// same values, for chunks of 2^10 ... 2^24 values, uniformly random in 0 ... 10n - 1
// as the program's random fill has them and over the whole 32-bit range. The sides
// alternate, each run on a fresh copy of the same values; the minimum of five is
// quoted, in nanoseconds a value.
// Usage: chunk_sort_bench [--max-log2 N]
#include "ChunkSort.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
using Values = std::vector<std::int32_t>;

// Least significant digit first, 8 bits a pass, the sign bit flipped so that the
// unsigned order of the keys is the values' order.
void RadixSort(std::int32_t* values, std::size_t count, std::int32_t* scratch) {
    std::array<std::array<std::size_t, 256>, 4> counts{};
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint32_t key = std::uint32_t(values[i]) ^ 0x80000000u;
        for (int d = 0; d < 4; ++d) ++counts[std::size_t(d)][key >> (8 * d) & 0xff];
    }
    std::int32_t* from = values;
    std::int32_t* to = scratch;
    for (int d = 0; d < 4; ++d) {
        std::array<std::size_t, 256>& c = counts[std::size_t(d)];
        if (c[(std::uint32_t(from[0]) ^ 0x80000000u) >> (8 * d) & 0xff] == count) continue;  // one digit: no move
        std::size_t sum = 0;
        for (std::size_t& n : c) {
            const std::size_t here = n;
            n = sum;
            sum += here;
        }
        for (std::size_t i = 0; i < count; ++i) {
            const std::uint32_t key = std::uint32_t(from[i]) ^ 0x80000000u;
            to[c[key >> (8 * d) & 0xff]++] = from[i];
        }
        std::swap(from, to);
    }
    if (from != values) std::memcpy(values, from, count * sizeof(std::int32_t));
}

}  // namespace

int main(int argc, char** argv) {
    int maxLog2 = 24;
    if (argc == 3 && std::strcmp(argv[1], "--max-log2") == 0) {
        maxLog2 = std::atoi(argv[2]);
    } else if (argc != 1) {
        std::fprintf(stderr, "usage: %s [--max-log2 N]\n", argv[0]);
        return 2;
    }
    std::printf("%-10s %-8s %12s %12s %12s   (ns a value, minimum of 5)\n", "n", "values", "std::sort", "radix",
                "SortChunk");
    for (int log2 = 10; log2 <= maxLog2; log2 += 2) {
        const std::size_t n = std::size_t(1) << log2;
        for (const bool wide : {false, true}) {
            std::mt19937 engine(42);
            Values source(n);
            for (std::int32_t& v : source) v = wide ? std::int32_t(engine()) : std::int32_t(engine() % (10 * n));
            Values work(n), scratch(n), expected = source;
            std::sort(expected.begin(), expected.end());
            double best[3] = {1e30, 1e30, 1e30};
            const int repeats = n <= (1u << 16) ? 50 : 5;
            for (int round = 0; round < repeats; ++round) {
                for (int side = 0; side < 3; ++side) {
                    work = source;
                    const auto start = Clock::now();
                    switch (side) {
                    case 0: std::sort(work.begin(), work.end()); break;
                    case 1: RadixSort(work.data(), n, scratch.data()); break;
                    default: kelvaro::SortChunk(work.data(), n); break;
                    }
                    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
                    if (work != expected) {
                        std::fprintf(stderr, "side %d sorted %zu values wrongly\n", side, n);
                        return 1;
                    }
                    best[side] = std::min(best[side], seconds);
                }
            }
            std::printf("2^%-8d %-8s %12.2f %12.2f %12.2f\n", log2, wide ? "32-bit" : "0..10n", best[0] * 1e9 / double(n),
                        best[1] * 1e9 / double(n), best[2] * 1e9 / double(n));
        }
    }
    return 0;
}
