// The program's fastest method beside the field's references, run by hand (not by
// CTest), on one data file in one folder on one disk:
//   a. SortWithMethod: 16 ways, runs sorted in memory, blocks of 65536 values, its temp
//      files in the same folder: M = 2^20 and 2^24 values on one thread (Threads = 1),
//      and M = 2^24 with Threads = MaxThreads();
//   b. STXXL's stxxl::sort of a vector mapped onto the data file, with the same memory
//      (4M bytes) and block (256 KiB), its disk a file in the same folder (the sorted
//      values stay in that disk file, read back through the vector for the check): on
//      one OpenMP thread at M = 2^20 and 2^24, and at 2^24 on every core (STXXL's
//      parallel mode: __gnu_parallel's sort of the runs and multiway merge);
//   c. the data file read whole into memory allocated as the program's chunk is (on a
//      page, huge pages asked for, not zeroed first), sorted there, written back: std::sort and
//      SortChunk (Highway's VQSort, the one thread's in-memory limit) on one thread,
//      __gnu_parallel::sort on every core (the cores' in-memory limit).
// Before each side the data file is refilled with the same values (a fixed seed,
// uniformly random in 0 ... 10n - 1 as the program's random fill); the sides
// alternate, round after round, and each side's time is its minimum over the rounds.
// Every side's output is checked: ascending, and the same values as the input. The
// load average is printed before and after.
// OpenMP's threads wait passively (OMP_WAIT_POLICY=passive): the benchmark starts itself
// again with it set when it isn't, so that spinning workers of one side don't take the
// cores of the next (the program's own sides don't use OpenMP).
// Usage: peer_bench [--size 7|8|9] [--values N] [--rounds R] [--folder DIR] [--only NAME]
//   (10^8 values, 3 rounds, the current directory by default; --size 7, 8, 9 for 10^7,
//   10^8, 10^9 values, --values for any other count; a run that needs more free disk
//   than the folder has, 8 GB at the least for 10^9, is skipped with a message; --only
//   runs the sides whose names begin with NAME, e.g. "program" or "stxxl", for a profile)
#include "BlockFile.h"
#include "ChunkSort.h"
#include "SortEngine.h"

#include "SortMethod.h"

#include <stxxl/io>
#include <stxxl/sort>
#include <stxxl/vector>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <limits>
#include <random>
#include <stdexcept>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <sys/statvfs.h>
#include <vector>

#ifdef KELVARO_BENCH_OPENMP
#include <omp.h>
#include <parallel/algorithm>
#endif

namespace {

using Clock = std::chrono::steady_clock;
using Values = std::vector<std::int32_t>;

constexpr std::int32_t Block = 65536;
constexpr unsigned BlockBytes = 4 * Block;

double Seconds(Clock::time_point from) { return std::chrono::duration<double>(Clock::now() - from).count(); }

[[noreturn]] void Fail(const std::string& what) {
    throw std::runtime_error(what + ": " + std::strerror(errno));
}

// An order-free digest of a multiset of values, and whether they came in ascending order.
struct TDigest {
    std::uint64_t Sum = 0, Mixed = 0, Count = 0;
    bool Ascending = true;
    std::int32_t Last = std::numeric_limits<std::int32_t>::min();
    void Add(std::int32_t v) {
        std::uint64_t x = std::uint32_t(v) + 0x9E3779B97F4A7C15ull;
        x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
        x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
        Sum += std::uint32_t(v);
        Mixed += x ^ (x >> 31);
        ++Count;
        Ascending = Ascending && v >= Last;
        Last = v;
    }
    bool SameValues(const TDigest& o) const { return Sum == o.Sum && Mixed == o.Mixed && Count == o.Count; }
};

void WriteAll(int fd, const std::int32_t* values, std::size_t count) {
    const char* bytes = reinterpret_cast<const char*>(values);
    std::size_t left = 4 * count;
    std::int64_t at = 0;
    while (left > 0) {
        const ssize_t done = ::pwrite(fd, bytes, std::min<std::size_t>(left, 1 << 26), at);
        if (done <= 0) Fail("write");
        bytes += done;
        at += done;
        left -= std::size_t(done);
    }
}

void ReadAll(int fd, std::int32_t* values, std::size_t count) {
    char* bytes = reinterpret_cast<char*>(values);
    std::size_t left = 4 * count;
    std::int64_t at = 0;
    while (left > 0) {
        const ssize_t done = ::pread(fd, bytes, std::min<std::size_t>(left, 1 << 26), at);
        if (done <= 0) Fail("read");
        bytes += done;
        at += done;
        left -= std::size_t(done);
    }
}

class TFd {
public:
    explicit TFd(const std::string& path, int flags = O_RDWR) : Fd_(::open(path.c_str(), flags | O_CLOEXEC, 0644)) {
        if (Fd_ < 0) Fail("open " + path);
    }
    ~TFd() { ::close(Fd_); }
    TFd(const TFd&) = delete;
    TFd& operator=(const TFd&) = delete;
    int Get() const { return Fd_; }

private:
    int Fd_;
};

// The data file, refilled with the same values before each side.
void Refill(const std::string& path, const Values& input) {
    const TFd fd(path, O_RDWR | O_CREAT);
    if (::ftruncate(fd.Get(), 0) != 0) Fail("truncate " + path);
    WriteAll(fd.Get(), input.data(), input.size());
}

TDigest DigestOfFile(const std::string& path, std::size_t n) {
    const TFd fd(path, O_RDONLY);
    struct stat st {};
    if (::fstat(fd.Get(), &st) != 0) Fail("stat " + path);
    TDigest digest;
    if (std::uint64_t(st.st_size) != 4 * std::uint64_t(n)) {
        digest.Ascending = false;
        return digest;
    }
    Values piece(1 << 20);
    for (std::size_t at = 0; at < n; at += piece.size()) {
        const std::size_t count = std::min(piece.size(), n - at);
        if (::pread(fd.Get(), piece.data(), 4 * count, std::int64_t(4 * at)) != std::int64_t(4 * count)) Fail("read");
        for (std::size_t i = 0; i < count; ++i) digest.Add(piece[i]);
    }
    return digest;
}

struct TIntLess {
    bool operator()(std::int32_t a, std::int32_t b) const { return a < b; }
    static std::int32_t min_value() { return std::numeric_limits<std::int32_t>::min(); }
    static std::int32_t max_value() { return std::numeric_limits<std::int32_t>::max(); }
};

// A vector of 32-bit values in blocks of 65536 values, 8 blocks in its cache.
using TStxxlVector = stxxl::VECTOR_GENERATOR<std::int32_t, 1, 8, BlockBytes>::result;

// The threads OpenMP runs a parallel region on: one, or every core.
void UseOpenMpThreads(int threads) {
#ifdef KELVARO_BENCH_OPENMP
    omp_set_num_threads(threads);
#else
    (void)threads;
#endif
}

// The load average over the last 1, 5 and 15 minutes, as a line.
std::string LoadAverage() {
    double load[3] = {0, 0, 0};
    if (::getloadavg(load, 3) != 3) {
        return "load average unknown";
    }
    char line[96];
    std::snprintf(line, sizeof line, "load average %.2f, %.2f, %.2f (%d cores)", load[0], load[1], load[2],
                  kelvaro::MaxThreads());
    return line;
}

struct TSide {
    std::string Name;
    // Sorts the data file, returns the seconds it took and the digest of its output.
    std::function<double(TDigest&)> Run;
    double Best = std::numeric_limits<double>::infinity();
    bool Chosen = true;  // by --only
};

}  // namespace

int main(int argc, char** argv) {
    // OpenMP reads its settings as its library loads: set, and start again.
    if (std::getenv("OMP_WAIT_POLICY") == nullptr) {
        ::setenv("OMP_WAIT_POLICY", "passive", 1);
        ::execv("/proc/self/exe", argv);
        std::perror("peer_bench: exec with OMP_WAIT_POLICY=passive");  // goes on, spinning
    }
    std::size_t n = 100000000;
    int rounds = 3;
    std::string parent = ".";
    std::string only;  // the sides whose names start so (for a profile of one of them)
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--values" && i + 1 < argc) {
            n = std::size_t(std::strtoull(argv[++i], nullptr, 10));
        } else if (arg == "--size" && i + 1 < argc) {
            const std::string power = argv[++i];
            if (power != "7" && power != "8" && power != "9") {
                std::fprintf(stderr, "--size takes 7, 8 or 9 (10^7, 10^8 or 10^9 values)\n");
                return 2;
            }
            n = power == "7" ? 10000000 : power == "8" ? 100000000 : 1000000000;
        } else if (arg == "--rounds" && i + 1 < argc) {
            rounds = std::atoi(argv[++i]);
        } else if (arg == "--folder" && i + 1 < argc) {
            parent = argv[++i];
        } else if (arg == "--only" && i + 1 < argc) {
            only = argv[++i];
        } else {
            std::fprintf(stderr,
                         "usage: %s [--size 7|8|9] [--values N] [--rounds R] [--folder DIR] [--only NAME]\n",
                         argv[0]);
            return 2;
        }
    }
    if (n < 2 || n > std::size_t(std::numeric_limits<std::int32_t>::max()) || rounds < 1) {
        std::fprintf(stderr, "need 2 <= N <= 2^31 - 1 values and at least one round\n");
        return 2;
    }
    const int cores = kelvaro::MaxThreads();
    // The disk the run needs: the data file, the program's temp files (n values in all),
    // STXXL's disk: the runs of one sort and the output each of its sorts leaves there.
    constexpr int StxxlSides = 3;
    const std::uint64_t stxxlBytes = 4 * std::uint64_t(n) * std::uint64_t(StxxlSides * rounds + 2) + (64u << 20);
    const std::uint64_t needed = std::max<std::uint64_t>(8 * std::uint64_t(n) + stxxlBytes,
                                                         n >= 1000000000 ? 8000000000ull : 0);
    struct statvfs disk {};
    if (::statvfs(parent.c_str(), &disk) != 0) {
        std::perror(("peer_bench: statvfs " + parent).c_str());
        return 1;
    }
    const std::uint64_t available = std::uint64_t(disk.f_bavail) * disk.f_frsize;
    if (available < needed) {
        std::printf("%zu values skipped: they need %.1f GB free in %s, which has %.1f GB\n", n, 1e-9 * double(needed),
                    parent.c_str(), 1e-9 * double(available));
        return 0;
    }
    std::string folderTemplate = parent + "/peer_bench.XXXXXX";
    if (::mkdtemp(folderTemplate.data()) == nullptr) {
        std::perror("mkdtemp");
        return 1;
    }
    const std::string folder = folderTemplate;
    const std::string dataPath = folder + "/" + kelvaro::DataFileName;
    const std::string stxxlDisk = folder + "/stxxl.disk";
    // STXXL's logs and disk in the run's folder; its disk through the page cache, as
    // the program's files are, removed at the end.
    ::setenv("STXXLLOGFILE", (folder + "/stxxl.log").c_str(), 1);
    ::setenv("STXXLERRLOGFILE", (folder + "/stxxl.errlog").c_str(), 1);
    // Room for every STXXL sort of the run: a sort of the vector mapped onto the data
    // file leaves its output in blocks of the disk, which that vector doesn't free.
    stxxl::disk_config stxxlConfig(stxxlDisk, stxxlBytes, "syscall direct=off unlink");
    stxxlConfig.autogrow = true;
    stxxl::config::get_instance()->add_disk(stxxlConfig);
#ifdef KELVARO_BENCH_OPENMP
    // STXXL's parallel mode: its runs sorted by __gnu_parallel::sort, merged by
    // __gnu_parallel::multiway_merge on as many threads as OpenMP is given (one thread:
    // the same merge, sequential).
    stxxl::SETTINGS::native_merge = false;
#else
    // No OpenMP here: STXXL's own sequential merge (a tree of losers).
    stxxl::SETTINGS::native_merge = true;
#endif

    int status = 0;
    try {
        Values input(n);
        std::mt19937 engine(20260101);
        const std::uint32_t range = std::uint32_t(10 * n);
        TDigest inputDigest;
        for (std::int32_t& v : input) {
            v = std::int32_t(engine() % range);
            inputDigest.Add(v);
        }
        std::vector<TSide> sides;
        const auto program = [&](std::int32_t memory, int threads) {
            const std::string log2 = memory == 1 << 20 ? "20" : "24";
            sides.push_back({"program, Threads = " + std::to_string(threads) + ", M = 2^" + log2,
                             [=, &input](TDigest& out) {
                                 kelvaro::TSortMethod method{16, kelvaro::TInitialRuns::InMemory, memory, Block};
                                 method.Threads = threads;
                                 double seconds = 0;
                                 {
                                     // The program's stream empties the file it opens: the
                                     // same values again, through it, in pieces of 64 MiB.
                                     kelvaro::TFileStream stream(dataPath);
                                     for (std::size_t at = 0; at < n; at += 1 << 24) {
                                         const std::size_t count = std::min<std::size_t>(n - at, 1 << 24);
                                         if (stream.Write(reinterpret_cast<const unsigned char*>(&input[at]),
                                                          4 * count) != std::int64_t(4 * count)) {
                                             Fail("write " + dataPath);
                                         }
                                     }
                                     stream.SeekStart();
                                     const auto start = Clock::now();
                                     kelvaro::SortWithMethod(stream, method, nullptr, folder);
                                     seconds = Seconds(start);
                                 }
                                 out = DigestOfFile(dataPath, n);
                                 return seconds;
                             }});
        };
        const auto stxxlSort = [&](int log2, int threads) {
            sides.push_back({"stxxl::sort, " + std::string(threads == 1 ? "one thread" : "every core") + ", M = 2^" +
                                 std::to_string(log2),
                             [=](TDigest& out) {
                                 UseOpenMpThreads(threads);
                                 stxxl::syscall_file file(dataPath, stxxl::file::RDWR);
                                 TStxxlVector vector(&file, n);
                                 const auto start = Clock::now();
                                 stxxl::sort(vector.begin(), vector.end(), TIntLess(), std::size_t(4) << log2);
                                 const double seconds = Seconds(start);
                                 UseOpenMpThreads(cores);
                                 for (TStxxlVector::const_iterator it = vector.cbegin(); it != vector.cend(); ++it) {
                                     out.Add(*it);
                                 }
                                 return seconds;
                             }});
        };
        enum class TInMemory { Std, VQSort, Parallel };
        const auto inMemory = [&](TInMemory sort, const std::string& name) {
            sides.push_back({name, [=](TDigest& out) {
                                 const auto start = Clock::now();
                                 {
                                     const TFd fd(dataPath);
                                     // The memory the program's chunk has: on a page (a huge
                                     // one where the system gives them), not zeroed first.
                                     std::vector<std::int32_t, kelvaro::TBufferAllocator<std::int32_t>> values(n);
                                     ReadAll(fd.Get(), values.data(), n);
                                     switch (sort) {
                                     case TInMemory::Std: std::sort(values.begin(), values.end()); break;
                                     case TInMemory::VQSort: kelvaro::SortChunk(values.data(), n); break;
                                     case TInMemory::Parallel:
#ifdef KELVARO_BENCH_OPENMP
                                         __gnu_parallel::sort(values.begin(), values.end());
#endif
                                         break;
                                     }
                                     WriteAll(fd.Get(), values.data(), n);
                                 }
                                 const double seconds = Seconds(start);
                                 out = DigestOfFile(dataPath, n);
                                 return seconds;
                             }});
        };
        program(1 << 20, 1);
        program(1 << 24, 1);
        program(1 << 24, cores);
        stxxlSort(20, 1);
        stxxlSort(24, 1);
        const std::size_t stxxlOne = sides.size() - 1;
        std::size_t stxxlAll = SIZE_MAX;
#ifdef KELVARO_BENCH_OPENMP
        stxxlSort(24, cores);
        stxxlAll = sides.size() - 1;
#endif
        inMemory(TInMemory::Std, "read whole + std::sort + write, one thread");
        inMemory(TInMemory::VQSort, "read whole + VQSort (SortChunk) + write, one thread");
        const std::size_t limitOne = sides.size() - 1;
        std::size_t limitAll = SIZE_MAX;
#ifdef KELVARO_BENCH_OPENMP
        inMemory(TInMemory::Parallel, "read whole + __gnu_parallel::sort + write, every core");
        limitAll = sides.size() - 1;
#endif
        for (TSide& side : sides) {
            side.Chosen = side.Name.compare(0, only.size(), only) == 0;
        }
        std::printf("%zu values (%.0f MB), folder %s, %d rounds, sides alternated, OMP_WAIT_POLICY=%s\n", n,
                    4e-6 * double(n), folder.c_str(), rounds, std::getenv("OMP_WAIT_POLICY"));
        std::printf("before: %s\n", LoadAverage().c_str());
        for (int round = 1; round <= rounds; ++round) {
            // Every other round backwards: no side always runs right after the same one.
            for (std::size_t k = 0; k < sides.size(); ++k) {
                TSide& side = sides[round % 2 == 1 ? k : sides.size() - 1 - k];
                if (!side.Chosen) {
                    continue;
                }
                Refill(dataPath, input);
                TDigest out;
                const double seconds = side.Run(out);
                if (!out.Ascending || !out.SameValues(inputDigest)) {
                    throw std::runtime_error(side.Name + ": the output is not the input sorted");
                }
                side.Best = std::min(side.Best, seconds);
                std::printf("  round %d: %-56s %8.3f s\n", round, side.Name.c_str(), seconds);
                std::fflush(stdout);
            }
        }
        const auto best = [&sides](std::size_t i) {
            return i < sides.size() && sides[i].Chosen ? sides[i].Best : std::numeric_limits<double>::infinity();
        };
        std::printf("\nminimum of %d, every output checked sorted, %s\n", rounds, LoadAverage().c_str());
        std::printf("  %-56s %8s  %-9s %-9s %-9s %-9s\n", "side", "seconds", "/ VQSort", "/ stxxl 1", "/ par.sort",
                    "/ stxxl N");
        const auto ratio = [](double side, double to) {
            char text[16] = "-";
            if (to < std::numeric_limits<double>::infinity()) {
                std::snprintf(text, sizeof text, "%.2f", side / to);
            }
            return std::string(text);
        };
        for (const TSide& side : sides) {
            if (!side.Chosen) {
                continue;
            }
            std::printf("  %-56s %8.3f  %-9s %-9s %-9s %-9s\n", side.Name.c_str(), side.Best,
                        ratio(side.Best, best(limitOne)).c_str(), ratio(side.Best, best(stxxlOne)).c_str(),
                        ratio(side.Best, best(limitAll)).c_str(), ratio(side.Best, best(stxxlAll)).c_str());
        }
    } catch (const std::exception& error) {
        std::fprintf(stderr, "peer_bench: %s\n", error.what());
        status = 1;
    }
    for (int i = 1; i <= kelvaro::MaxWays; ++i) {
        ::unlink((folder + "/" + kelvaro::TempFileName(i)).c_str());
    }
    for (const char* name : {kelvaro::DataFileName, "stxxl.log", "stxxl.errlog"}) {
        ::unlink((folder + "/" + name).c_str());
    }
    ::rmdir(folder.c_str());
    return status;
}
