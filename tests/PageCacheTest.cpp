// Files past the page cache (TSortMethod::Direct): O_DIRECT on a disk where the block
// is aligned, pages dropped elsewhere, the calls and the sorted file as without it.
#include "BlockFile.h"
#include "FileStream.h"
#include "PageCache.h"
#include "SortEngine.h"
#include "SortMethod.h"
#include "TestRun.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <functional>
#include <iostream>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>
#include <vector>

namespace kelvaro::test {
namespace {

constexpr int DirectFlag = 040000;  // O_DIRECT in /proc/self/fdinfo's flags (octal)
constexpr long TmpfsMagic = 0x01021994;

// The status flags of descriptor fd, as /proc/self/fdinfo shows them; -1 when unknown.
int FlagsOf(int fd) {
    std::ifstream info("/proc/self/fdinfo/" + std::to_string(fd));
    std::string key;
    while (info >> key) {
        if (key == "flags:") {
            std::string octal;
            info >> octal;
            return int(std::strtol(octal.c_str(), nullptr, 8));
        }
    }
    return -1;
}

// The one descriptor open on path (the stream's), -1 when there isn't exactly one.
int OnlyDescriptorOf(const std::string& path) {
    const std::vector<int> fds = DescriptorsOf(path);
    return fds.size() == 1 ? fds.front() : -1;
}

struct TFreeBytes {
    void operator()(void* bytes) const { std::free(bytes); }
};

// A folder whose file system does O_DIRECT for real: an aligned write passes, an
// unaligned one is refused (EINVAL), unlike a tmpfs's. Its logical block in Align.
struct TDirectFolder {
    std::string Path;
    std::int32_t Align = 0;
};
std::optional<TDirectFolder> FindDirectFolder() {
    std::vector<std::string> candidates = {KELVARO_BUILD_DIR, "/var/tmp", KELVARO_SOURCE_DIR};
    void* memory = nullptr;
    if (::posix_memalign(&memory, 4096, 8192) != 0) {
        return std::nullopt;
    }
    const std::unique_ptr<void, TFreeBytes> buffer(memory);
    std::memset(memory, 7, 8192);
    for (const std::string& folder : candidates) {
        const std::string probe = folder + "/kelvaro-direct-probe-" + std::to_string(::getpid());
        const int fd = ::open(probe.c_str(), O_RDWR | O_CREAT | O_EXCL | O_DIRECT | O_CLOEXEC, 0600);
        if (fd < 0) {
            continue;
        }
        std::int32_t align = 0;
        if (::pwrite(fd, memory, 100, 0) < 0 && errno == EINVAL) {
            for (const std::int32_t size : {512, 1024, 2048, 4096}) {
                if (::pwrite(fd, memory, std::size_t(size), 0) == size) {
                    align = size;
                    break;
                }
            }
        }
        ::close(fd);
        ::unlink(probe.c_str());
        if (align > 0) {
            return TDirectFolder{folder, align};
        }
    }
    return std::nullopt;
}

// A tmpfs folder to write in: /dev/shm, or /tmp when it is one.
std::optional<std::string> FindTmpfsFolder() {
    for (const std::string folder : {"/dev/shm", "/tmp"}) {
        struct statfs info {};
        if (::statfs(folder.c_str(), &info) == 0 && long(info.f_type) == TmpfsMagic &&
            ::access(folder.c_str(), W_OK) == 0) {
            return folder;
        }
    }
    return std::nullopt;
}

// The pages of the file at path that are in the page cache.
std::size_t ResidentPages(const std::string& path) {
    const TOpenFile file(path, O_RDONLY);
    struct stat info {};
    if (file.Fd() < 0 || ::fstat(file.Fd(), &info) != 0 || info.st_size == 0) {
        return 0;
    }
    const auto size = std::size_t(info.st_size);
    void* map = ::mmap(nullptr, size, PROT_READ, MAP_SHARED, file.Fd(), 0);
    if (map == MAP_FAILED) {
        ADD_FAILURE() << "mmap " << path << ": " << std::strerror(errno);
        return 0;
    }
    const std::size_t page = std::size_t(::sysconf(_SC_PAGESIZE));
    std::vector<unsigned char> resident((size + page - 1) / page);
    const int result = ::mincore(map, size, resident.data());
    ::munmap(map, size);
    EXPECT_EQ(result, 0) << std::strerror(errno);
    return std::size_t(std::count_if(resident.begin(), resident.end(), [](unsigned char r) { return r & 1; }));
}

// One call a stream reported.
struct TCall {
    int File;
    TFileCall Call;
    std::int64_t Position;
    std::int32_t Value;
    int Bytes;
    bool operator==(const TCall& o) const {
        return File == o.File && Call == o.Call && Position == o.Position && Value == o.Value && Bytes == o.Bytes;
    }
};

// Every call of a fill and a sort; with Align, also whether each whole block's read or
// write at an aligned place went with O_DIRECT on its descriptor, as it should.
class TCallLog : public TSortObserver, public TFileCallObserver {
public:
    explicit TCallLog(std::int32_t blockBytes = 0, std::int32_t align = 0) : BlockBytes_(blockBytes), Align_(align) {}

    TFileCallObserver* CallObserver() override { return this; }
    void FileCall(int file, TFileCall call, std::int64_t position, std::int32_t value, int bytes) override {
        Calls.push_back({file, call, position, value, bytes});
        if (Align_ == 0 || (call != TFileCall::Read && call != TFileCall::Write)) {
            return;
        }
        const bool aligned = bytes == BlockBytes_ && position % Align_ == 0;
        // A write moves what it was given (a short one ends the sort), a read may come
        // short at the end of the file: an aligned read of fewer bytes is either.
        const bool unaligned = position % Align_ != 0 || (call == TFileCall::Write && bytes % Align_ != 0);
        if (!aligned && !unaligned) {
            return;  // an aligned place, a short count: a tail read either way
        }
        auto fd = Fds_.find(file);
        if (fd == Fds_.end()) {
            fd = Fds_.emplace(file, OnlyDescriptorOf(file == 0 ? DataFileName : TempFileName(file))).first;
        }
        const int flags = FlagsOf(fd->second);
        if (flags < 0) {
            Wrong.push_back("no flags for file " + std::to_string(file));
        } else if (aligned != ((flags & DirectFlag) != 0)) {
            std::ostringstream what;
            what << "file " << file << (call == TFileCall::Read ? " read " : " write ") << bytes << " at "
                 << position << (aligned ? " without" : " with") << " O_DIRECT";
            Wrong.push_back(what.str());
        }
        (aligned ? DirectCalls : OtherCalls) += 1;
    }

    std::vector<TCall> Calls;
    std::vector<std::string> Wrong;  // the calls whose flag was not as their alignment
    int DirectCalls = 0;             // the aligned blocks' calls, each with O_DIRECT
    int OtherCalls = 0;              // the calls at unaligned places or of unaligned writes, each without

private:
    std::int32_t BlockBytes_;
    std::int32_t Align_;
    std::map<int, int> Fds_;
};

// What a fill and a sort made of the data file, and how.
struct TOutcome {
    TDirectMode Filled = TDirectMode::None;
    TSortResult Sorted;
    std::vector<std::int32_t> Values;
    std::vector<TCall> Calls;
};

// Fills the data file in the current folder from seed and sorts it by method, log
// hearing of every call.
TOutcome FillAndSort(const TSortMethod& method, std::int32_t n, TCallLog& log, std::uint32_t seed = 38) {
    TOutcome outcome;
    TFileStream data(DataFileName);
    data.SetCallObserver(&log, 0);
    outcome.Filled = FillData(data, n, TDataShape::Random, method.Block, nullptr, seed, method.Direct);
    outcome.Sorted = SortWithMethod(data, method, &log);
    EXPECT_EQ(FlagsOf(OnlyDescriptorOf(DataFileName)) & DirectFlag, 0) << "the data stream back on the page cache";
    data.Close();
    outcome.Values = ReadValues(DataFileName);
    outcome.Calls = log.Calls;
    return outcome;
}

TSortMethod MethodOf(TMergeScheme scheme, TInitialRuns runs, std::int32_t block, bool direct) {
    TSortMethod method;
    method.Scheme = scheme;
    method.Ways = 3;
    method.Runs = runs;
    method.Block = block;
    method.Memory = 8 * block;
    method.Direct = direct;
    return method;
}

std::string NameOf(const TSortMethod& m, std::int32_t n) {
    return "scheme " + std::to_string(int(m.Scheme)) + ", runs " + std::to_string(int(m.Runs)) + ", B " +
           std::to_string(m.Block) + ", n " + std::to_string(n);
}

constexpr TMergeScheme Schemes[] = {TMergeScheme::TwoPhase, TMergeScheme::Balanced, TMergeScheme::Polyphase,
                                    TMergeScheme::Cascade};
constexpr TInitialRuns Formations[] = {TInitialRuns::Straight, TInitialRuns::Natural, TInitialRuns::InMemory,
                                       TInitialRuns::Replacement};

// On a disk with O_DIRECT and a block of its logical block (512 bytes, B = 128): every
// file's aligned blocks go with O_DIRECT, the rest without; the calls, one by one, and
// the sorted file are those of the same sort through the page cache.
TEST(PageCacheTest, DirectSortsMakeTheSameCallsAndFileWithODirect) {
    const std::optional<TDirectFolder> folder = FindDirectFolder();
    if (!folder) {
        GTEST_SKIP() << "no folder here takes O_DIRECT (tried the build folder, /var/tmp, the sources)";
    }
    const TTempDir dir(folder->Path);
    const std::int32_t block = folder->Align / 4;
    for (const TMergeScheme scheme : Schemes) {
        for (const TInitialRuns runs : Formations) {
            // Whole blocks, a tail of a few values, and fewer values than a chunk.
            for (const std::int32_t n : {40 * block, 40 * block + 77, 5 * block + 3}) {
                const TSortMethod plain = MethodOf(scheme, runs, block, false);
                const TSortMethod direct = MethodOf(scheme, runs, block, true);
                SCOPED_TRACE(NameOf(direct, n));
                TCallLog plainLog;
                const TOutcome through = FillAndSort(plain, n, plainLog);
                TCallLog directLog(4 * block, folder->Align);
                const TOutcome past = FillAndSort(direct, n, directLog);

                EXPECT_EQ(through.Filled, TDirectMode::None);
                EXPECT_EQ(through.Sorted.Direct, TDirectMode::None);
                EXPECT_EQ(past.Filled, TDirectMode::Direct);
                EXPECT_EQ(past.Sorted.Direct, TDirectMode::Direct);
                ASSERT_EQ(past.Values.size(), std::size_t(n));
                EXPECT_TRUE(std::is_sorted(past.Values.begin(), past.Values.end()));
                EXPECT_EQ(past.Values, through.Values);
                EXPECT_EQ(past.Sorted.Passes, through.Sorted.Passes);
                EXPECT_EQ(past.Sorted.Written, through.Sorted.Written);
                EXPECT_EQ(past.Sorted.Comparisons, through.Sorted.Comparisons);
                EXPECT_TRUE(past.Calls == through.Calls) << past.Calls.size() << " calls against " << through.Calls.size();
                EXPECT_GT(directLog.DirectCalls, 0);
                if (n % block != 0) {
                    EXPECT_GT(directLog.OtherCalls, 0) << "the tail";
                }
                for (std::size_t i = 0; i < std::min<std::size_t>(directLog.Wrong.size(), 5); ++i) {
                    ADD_FAILURE() << directLog.Wrong[i];
                }
            }
        }
    }
}

// A block that isn't a multiple of the logical block (B = 7) on the same disk, and any
// block on a tmpfs: no O_DIRECT, the pages dropped after each phase instead, which the
// result and the fill say; the sort and its calls as through the page cache. On the
// disk the files end with none of their pages in the cache.
TEST(PageCacheTest, WithoutODirectThePagesAreDroppedAfterEachPhase) {
    const std::optional<TDirectFolder> disk = FindDirectFolder();
    const std::optional<std::string> tmpfs = FindTmpfsFolder();
    struct TPlace {
        std::optional<std::string> Folder;
        std::int32_t Block;
        bool Resident;  // whether the files' pages are their memory (a tmpfs)
    };
    const TPlace places[] = {{disk ? std::optional<std::string>(disk->Path) : std::nullopt, 7, false},
                             {tmpfs, 128, true},
                             {tmpfs, 7, true}};
    int ran = 0;
    for (const TPlace& place : places) {
        if (!place.Folder) {
            continue;
        }
        ++ran;
        const TTempDir dir(*place.Folder);
        for (const TMergeScheme scheme : Schemes) {
            for (const TInitialRuns runs : {TInitialRuns::Straight, TInitialRuns::InMemory, TInitialRuns::Replacement}) {
                const std::int32_t n = 1001;
                const TSortMethod plain = MethodOf(scheme, runs, place.Block, false);
                const TSortMethod direct = MethodOf(scheme, runs, place.Block, true);
                SCOPED_TRACE(*place.Folder + ", " + NameOf(direct, n));
                TCallLog plainLog;
                const TOutcome through = FillAndSort(plain, n, plainLog);
                TCallLog directLog;
                const TOutcome past = FillAndSort(direct, n, directLog);
                EXPECT_EQ(past.Filled, TDirectMode::DroppedPages);
                EXPECT_EQ(past.Sorted.Direct, TDirectMode::DroppedPages);
                ASSERT_EQ(past.Values.size(), std::size_t(n));
                EXPECT_TRUE(std::is_sorted(past.Values.begin(), past.Values.end()));
                EXPECT_EQ(past.Values, through.Values);
                EXPECT_TRUE(past.Calls == through.Calls) << past.Calls.size() << " calls against " << through.Calls.size();
                if (!place.Resident) {
                    // Read back above through a stream of the test's own: look again after
                    // a sort that leaves the files as it ended.
                    TCallLog again;
                    TFileStream data(DataFileName);
                    FillData(data, n, TDataShape::Random, place.Block, nullptr, 38, true);
                    SortWithMethod(data, direct, &again);
                    EXPECT_EQ(ResidentPages(DataFileName), 0u);
                    for (int i = 1; i <= TempFilesOf(scheme, direct.Ways); ++i) {
                        EXPECT_EQ(ResidentPages(TempFileName(i)), 0u) << TempFileName(i);
                    }
                }
            }
        }
    }
    if (ran == 0) {
        GTEST_SKIP() << "neither a disk with O_DIRECT nor a tmpfs here";
    }
    if (!disk || !tmpfs) {
        std::cout << "[ note ] ran without " << (disk ? "a tmpfs" : "a disk with O_DIRECT") << '\n';
    }
}

// The stream steers each block's call: O_DIRECT on for an aligned offset, length and
// buffer, off for anything else (a value, an unaligned place, length or buffer), and
// off again once it is back on the page cache; what it wrote reads back.
TEST(PageCacheTest, AStreamSetsODirectForAlignedBlocksOnly) {
    const std::optional<TDirectFolder> folder = FindDirectFolder();
    if (!folder) {
        GTEST_SKIP() << "no folder here takes O_DIRECT";
    }
    const TTempDir dir(folder->Path);
    const auto align = std::size_t(folder->Align);
    const TBlockBuffer buffer = AlignedBlockBuffer(4 * align);
    for (std::size_t i = 0; i < 4 * align; ++i) {
        buffer[i] = static_cast<unsigned char>(i * 7);
    }
    TFileStream stream("f.bin");
    const int fd = OnlyDescriptorOf("f.bin");
    ASSERT_GE(fd, 0);
    EXPECT_EQ(stream.DirectMode(), TDirectMode::None);
    EXPECT_EQ(stream.PassPageCache(align), TDirectMode::Direct);
    EXPECT_EQ(stream.PassPageCache(align + 4), TDirectMode::DroppedPages);
    EXPECT_EQ(stream.PassPageCache(2 * align), TDirectMode::Direct);
    struct TStep {
        const char* What;
        std::function<std::int64_t()> Call;
        std::int64_t Moved;
        bool Direct;
    };
    const TStep steps[] = {
        {"a block at 0", [&] { return stream.Write(buffer.get(), align); }, std::int64_t(align), true},
        {"a value", [&] { return std::int64_t(stream.Write(std::int32_t(5))); }, 4, false},
        {"a block at an unaligned place", [&] { return stream.Write(buffer.get(), align); }, std::int64_t(align), false},
        {"seek to an aligned place", [&] { stream.Seek(std::int64_t(2 * align)); return std::int64_t(0); }, 0, false},
        {"two blocks there", [&] { return stream.Write(buffer.get(), 2 * align); }, std::int64_t(2 * align), true},
        {"an unaligned length", [&] { return stream.Write(buffer.get(), align - 4); }, std::int64_t(align - 4), false},
        {"rewound", [&] { stream.SeekStart(); return std::int64_t(0); }, 0, false},
        {"a block read into an unaligned buffer", [&] { return stream.Read(buffer.get() + 4, align); },
         std::int64_t(align), false},
        {"the next block read aligned", [&] { return stream.Read(buffer.get() + align, align); },
         std::int64_t(align), true},
    };
    for (const TStep& step : steps) {
        SCOPED_TRACE(step.What);
        EXPECT_EQ(step.Call(), step.Moved);
        if (step.Moved > 0) {
            EXPECT_EQ((FlagsOf(fd) & DirectFlag) != 0, step.Direct);
        }
    }
    stream.UsePageCache();
    EXPECT_EQ(stream.DirectMode(), TDirectMode::None);
    EXPECT_EQ(FlagsOf(fd) & DirectFlag, 0);
    EXPECT_EQ(stream.Size(), std::int64_t(5 * align - 4));
    stream.Close();
    // What the reads brought: the file's first block, then its second (the value, then
    // the block written after it).
    const auto pattern = [](std::size_t i) { return static_cast<unsigned char>(i * 7); };
    for (std::size_t i = 0; i < align - 4; ++i) {
        ASSERT_EQ(buffer[4 + i], pattern(i)) << i;
        ASSERT_EQ(buffer[align + 4 + i], pattern(i)) << i;
    }
    EXPECT_EQ(buffer[align], 5);
    // The file: a block, the value and align - 4 bytes of the block after it, the two
    // blocks over their end, and the unaligned length.
    const std::vector<unsigned char> bytes = ReadBytes("f.bin");
    ASSERT_EQ(bytes.size(), 5 * align - 4);
    for (std::size_t i = 0; i < align; ++i) {
        ASSERT_EQ(bytes[i], pattern(i)) << i;
    }
    EXPECT_EQ(bytes[align], 5);
    for (std::size_t i = 0; i < align - 4; ++i) {
        ASSERT_EQ(bytes[align + 4 + i], pattern(i)) << i;
        ASSERT_EQ(bytes[4 * align + i], pattern(i)) << i;
    }
    for (std::size_t i = 0; i < 2 * align; ++i) {
        ASSERT_EQ(bytes[2 * align + i], pattern(i)) << i;
    }
}

// A test's row says how its fill and its sort met the page cache.
TEST(PageCacheTest, ATestsRowSaysHowItsFilesMetThePageCache) {
    const std::optional<TDirectFolder> folder = FindDirectFolder();
    if (!folder) {
        GTEST_SKIP() << "no folder here takes O_DIRECT";
    }
    const TTempDir dir(folder->Path);
    struct TCase {
        std::int32_t Block;
        bool Direct;
        TDirectMode Expected;
    };
    for (const TCase& c : {TCase{folder->Align / 4, false, TDirectMode::None},
                           TCase{folder->Align / 4, true, TDirectMode::Direct}, TCase{7, true, TDirectMode::DroppedPages}}) {
        TFileStream data(DataFileName);
        const TSortMethod method = MethodOf(TMergeScheme::Polyphase, TInitialRuns::InMemory, c.Block, c.Direct);
        const TTestRow row = RunTest(data, 3000, TDataShape::Random, method);
        EXPECT_EQ(row.Direct, c.Expected) << c.Block << (c.Direct ? " direct" : "");
        data.Close();
        const std::vector<std::int32_t> values = ReadValues(DataFileName);
        EXPECT_EQ(values.size(), 3000u);
        EXPECT_TRUE(std::is_sorted(values.begin(), values.end()));
    }
    EXPECT_EQ(DirectModeNote(TDirectMode::None), nullptr);
    EXPECT_EQ(DirectModeNote(TDirectMode::Direct), nullptr);
    ASSERT_NE(DirectModeNote(TDirectMode::DroppedPages), nullptr);
    EXPECT_NE(std::string(DirectModeNote(TDirectMode::DroppedPages)).find("O_DIRECT"), std::string::npos);
}

}  // namespace
}  // namespace kelvaro::test
