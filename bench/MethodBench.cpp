// Benchmark of the sort methods, run by hand (not by CTest):
//   1. every method's calls and bytes, counted by the system (/proc/self/io) and by the
//      file layer, against its model (MethodModels.h), for n = 1, 2, 3, 100 ... 1000
//      and 10^6, random and descending data: a table, each line "match" or "MISMATCH";
//   2. the fastest method the program offers (16 ways, sorted in memory with M = 2^20,
//      B = 65536) on n random values (10^8 unless given) against reading the file
//      whole, std::sort of the values in memory and writing them back, on the same
//      disk, alternated, minimum of three each;
//   3. each method's sort of 20,000 random values against the floor: a bare loop making
//      exactly the calls the sort made (traced through the file layer's call
//      observer), in the same order on the same files, alternated, minimum of three.
// Usage: method_bench [--skip-large] [--skip-table] [--skip-floor] [--large N]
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
#include <sys/syscall.h>
#include <unistd.h>
#include <vector>

using namespace kelvaro;
using Clock = std::chrono::steady_clock;

namespace {

double Seconds(Clock::time_point from) { return std::chrono::duration<double>(Clock::now() - from).count(); }

TSortMethod Method(int ways, TInitialRuns runs, std::int32_t memory, std::int32_t block,
                   TMergeScheme scheme = TMergeScheme::TwoPhase) {
    return TSortMethod{ways, runs, memory, block, scheme};
}

const char* SchemeName(TMergeScheme scheme) {
    static const char* const names[] = {"", "balanced, ", "polyphase, ", "cascade, "};
    return names[int(scheme)];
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

std::string MethodLabel(const TSortMethod& method) {
    char name[96];
    std::snprintf(name, sizeof name, "%s%d ways, %s (M = %d), B = %d", SchemeName(method.Scheme), method.Ways,
                  RunsName(method.Runs), method.Memory, method.Block);
    return name;
}

// The methods the benchmark measures: each formation, with and without blocks.
const TSortMethod BenchMethods[] = {
    Method(2, TInitialRuns::Straight, 1024, 1),       Method(4, TInitialRuns::Straight, 1024, 1),
    Method(16, TInitialRuns::Straight, 1024, 64),     Method(3, TInitialRuns::Natural, 1024, 1),
    Method(2, TInitialRuns::Natural, 1024, 100),      Method(2, TInitialRuns::InMemory, 64, 1),
    Method(8, TInitialRuns::InMemory, 1000, 256),     Method(2, TInitialRuns::Replacement, 64, 1),
    Method(4, TInitialRuns::Replacement, 1024, 4096), Method(16, TInitialRuns::InMemory, 1 << 20, 65536),
    // The schemes beside the two-phase one, on straight runs one value a call and on
    // the other formations with blocks.
    Method(2, TInitialRuns::Straight, 1024, 1, TMergeScheme::Balanced),
    Method(8, TInitialRuns::InMemory, 1000, 256, TMergeScheme::Balanced),
    Method(2, TInitialRuns::Straight, 1024, 1, TMergeScheme::Polyphase),
    Method(5, TInitialRuns::Replacement, 64, 7, TMergeScheme::Polyphase),
    Method(3, TInitialRuns::Straight, 1024, 1, TMergeScheme::Cascade),
    Method(6, TInitialRuns::Natural, 1024, 64, TMergeScheme::Cascade),
};

bool ModelTable() {
    const auto& methods = BenchMethods;
    std::vector<std::int32_t> counts = {1, 2, 3};
    for (std::int32_t n = 100; n <= 1000; n += 100) counts.push_back(n);
    counts.push_back(1000000);
    bool all = true;
    int lines = 0;
    std::printf("%-48s %-10s %8s %3s %10s %12s %12s %14s %14s %7s %7s\n", "method", "data", "n", "P", "R", "calls",
                "model", "bytes", "model", "copies", "model");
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
                                   model.Passes == result.Passes && model.Written == result.Written;
                all = all && match;
                const std::string name = MethodLabel(method);
                if (n == 1 || n == 3 || n == 1000 || n == 1000000 || !match) {
                    std::printf("%-48s %-10s %8d %3d %10llu %12llu %12llu %14llu %14llu %7.2f %7.2f %s\n",
                                name.c_str(), shape == TDataShape::Random ? "random" : "descending", n, result.Passes,
                                (unsigned long long)result.InitialRuns, (unsigned long long)calls,
                                (unsigned long long)model.Calls, (unsigned long long)bytes,
                                (unsigned long long)model.Bytes, double(result.Written) / n, double(model.Written) / n,
                                match ? "match" : "MISMATCH");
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

// One call of a sort as its files reported it.
struct TTracedCall {
    int File;
    TFileCall Kind;
    std::int64_t Position;
    int Bytes;
};

// Hears every call of a sort on its files, in order.
class TCallTrace : public TSortObserver, public TFileCallObserver {
public:
    TFileCallObserver* CallObserver() override { return this; }
    void FileCall(int file, TFileCall call, std::int64_t position, std::int32_t, int bytes) override {
        Calls.push_back({file, call, position, bytes});
    }
    std::vector<TTracedCall> Calls;
};

// The floor of a method: a bare loop making exactly the calls traced, in their order,
// on the same files (the data file and the k temp files, opened beforehand): every
// read and write of the same size (a read that found the end of the file asks for
// the block again), every rewind, seek and truncation.
double BareReplay(const std::vector<TTracedCall>& calls, const TSortMethod& method) {
    std::vector<int> fds{open(DataFileName, O_RDWR | O_CLOEXEC)};
    for (int i = 1; i <= TempFilesOf(method.Scheme, method.Ways); ++i) {
        fds.push_back(open(TempFileName(i).c_str(), O_RDWR | O_CLOEXEC));
    }
    std::vector<unsigned char> buffer(std::size_t(method.Block) * 4);
    const std::size_t whole = buffer.size();
    const auto start = Clock::now();
    for (const TTracedCall& call : calls) {
        const int fd = fds[std::size_t(call.File)];
        switch (call.Kind) {
        case TFileCall::Read:
            (void)!::syscall(SYS_read, fd, buffer.data(), call.Bytes > 0 ? std::size_t(call.Bytes) : whole);
            break;
        case TFileCall::Write:
            (void)!::syscall(SYS_write, fd, buffer.data(), std::size_t(call.Bytes));
            break;
        case TFileCall::SeekStart:
            lseek(fd, 0, SEEK_SET);
            break;
        case TFileCall::Seek:
            lseek(fd, off_t(call.Position), SEEK_SET);
            break;
        case TFileCall::Truncate:
            (void)!ftruncate(fd, 0);
            break;
        }
    }
    const double seconds = Seconds(start);
    for (const int fd : fds) close(fd);
    return seconds;
}

// Each method's sort of the same n random values against the bare replay of its own
// calls: alternated, the minimum of several each. The method side sorts with no
// observer, as a run does.
void FloorFigures(std::int32_t n) {
    const auto& methods = BenchMethods;
    constexpr int Rounds = 3;
    TFileStream data(DataFileName);
    FillData(data, n, TDataShape::Random, 1);
    const std::vector<std::int32_t> values = test::ReadValues(DataFileName);
    const auto restore = [&] {  // the same values before every sort, untimed
        std::vector<unsigned char> bytes(values.size() * 4);
        for (std::size_t i = 0; i < values.size(); ++i) EncodeValue(values[i], &bytes[i * 4]);
        data.SeekStart();
        data.Write(bytes.data(), bytes.size());
        data.SeekStart();
    };
    double worst = 0;
    for (const TSortMethod& method : methods) {
        restore();
        TCallTrace trace;
        SortWithMethod(data, method, &trace);
        double sort = 1e9, floor = 1e9;
        for (int round = 0; round < Rounds; ++round) {
            for (int side = 0; side < 2; ++side) {
                if ((side + round) % 2 == 0) {
                    restore();
                    const auto start = Clock::now();
                    SortWithMethod(data, method, nullptr);
                    sort = std::min(sort, Seconds(start));
                } else {
                    floor = std::min(floor, BareReplay(trace.Calls, method));
                }
            }
        }
        worst = std::max(worst, sort / floor);
        std::printf("%-48s n = %d random: sort %.4f s, floor %.4f s (%zu calls, %.3f us a call; min of %d, "
                    "alternated): %.3f x\n",
                    MethodLabel(method).c_str(), n, sort, floor, trace.Calls.size(), floor / trace.Calls.size() * 1e6,
                    Rounds, sort / floor);
    }
    std::printf("every method against the bare replay of its calls: worst %.3f x (goal <= 1.05)\n", worst);
}

int main(int argc, char** argv) {
    std::setvbuf(stdout, nullptr, _IOLBF, 0);  // each line as it is made, into a file too
    bool large = true;
    bool table = true;
    bool floors = true;
    std::int32_t n = 100000000;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--skip-large") == 0) large = false;
        if (std::strcmp(argv[i], "--skip-table") == 0) table = false;
        if (std::strcmp(argv[i], "--skip-floor") == 0) floors = false;
        if (std::strcmp(argv[i], "--large") == 0 && i + 1 < argc) n = std::atoi(argv[++i]);
    }
    const auto dir = std::filesystem::current_path() / ("kelvaro-method-bench-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    std::filesystem::current_path(dir);
    const bool match = !table || ModelTable();
    std::fflush(stdout);
    if (floors) FloorFigures(20000);
    if (large) Largest(n);
    std::filesystem::current_path(dir.parent_path());
    std::filesystem::remove_all(dir);
    return match ? 0 : 1;
}
