// Blocks of values read and written: the calls that move many values at once are the
// calls of as many single values, byte for byte, and the block buffers are aligned.
#include "BlockFile.h"
#include "Errors.h"
#include "SortFixture.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace kelvaro::test {
namespace {


// Every call a stream makes: its kind, position and the bytes it moved.
struct TCallLog : TFileCallObserver {
    using Call = std::tuple<int, std::int64_t, std::vector<unsigned char>>;
    // The file's number in the high bits of the kind (0 for the tests' one file).
    void FileCall(int file, TFileCall call, std::int64_t position, std::int32_t value, int bytes) override {
        std::vector<unsigned char> moved(std::size_t(bytes > 0 ? 4 : 0));
        if (bytes > 0) EncodeValue(value, moved.data());
        Calls.emplace_back(file << 16 | int(call), position, moved);
    }
    void FileBlock(int file, TFileCall call, std::int64_t position, const unsigned char* bytes, int count) override {
        Calls.emplace_back(file << 16 | int(call) | 0x100, position, std::vector<unsigned char>(bytes, bytes + count));
    }
    std::vector<Call> Calls;
};

Values Sequence(std::size_t n) {
    Values values(n);
    for (std::size_t i = 0; i < n; ++i) values[i] = std::int32_t(i * 2654435761u) - 7;
    return values;
}

class BlockFileTest : public DataFileTest {
protected:
    BlockFileTest() : DataFileTest("blocks.bin") {}
    // The file holds values, its position at their start.
    void Load(const Values& values) {
        DataFileTest::Load(values);
        Data.SeekStart();
    }
};

// pre values one by one, then count of them at once, against all one by one.
TEST_F(BlockFileTest, ManyValuesAtOnceMakeTheCallsOfOneAtATime) {
    const std::size_t total = 1100;
    const Values file = Sequence(total);
    for (const std::int32_t block : {1, 2, 3, 64, 1000}) {
        for (const std::size_t pre : {std::size_t(0), std::size_t(1), std::size_t(5)}) {
            for (const std::size_t count : {0, 1, 2, 63, 64, 65, 1000, 1095}) {
                const std::string what =
                    "block " + std::to_string(block) + ", " + std::to_string(pre) + " + " + std::to_string(count);
                TCallLog one, many;
                Values byOne, byMany(count);
                Load(file);
                Data.SetCallObserver(&one, 0);
                {
                    TBlockReader reader(Data, block);
                    for (std::size_t i = 0; i < pre + count; ++i) byOne.push_back(reader.Next());
                }
                Data.SetCallObserver(nullptr, 0);
                Load(file);
                Data.SetCallObserver(&many, 0);
                {
                    TBlockReader reader(Data, block);
                    for (std::size_t i = 0; i < pre; ++i) ASSERT_EQ(reader.Next(), file[i]);
                    reader.NextValues(byMany.data(), count);
                }
                Data.SetCallObserver(nullptr, 0);
                EXPECT_EQ(Values(byOne.begin() + std::ptrdiff_t(pre), byOne.end()), byMany) << what;
                // The reads: a block for the values taken one by one, then what it still
                // holds, then a block a call, the last as short as the values still wanted.
                std::vector<TCallLog::Call> reads;
                const auto read = [&](std::size_t from, std::size_t values) {
                    const auto* bytes = reinterpret_cast<const unsigned char*>(file.data() + from);
                    if (block == 1) {
                        reads.emplace_back(int(TFileCall::Read), std::int64_t(4 * from),
                                           std::vector<unsigned char>(bytes, bytes + 4));
                    } else {
                        reads.emplace_back(int(TFileCall::Read) | 0x100, std::int64_t(4 * from),
                                           std::vector<unsigned char>(bytes, bytes + 4 * values));
                    }
                };
                const auto b = std::size_t(block);
                std::size_t at = 0;
                if (pre > 0) {
                    for (; at < pre; at += b) read(at, b);
                }
                for (; at < pre + count; at += std::min(b, pre + count - at)) read(at, std::min(b, pre + count - at));
                EXPECT_EQ(many.Calls, reads) << what;

                // And written: pre values one by one, count at once, the rest one by one.
                for (const bool atOnce : {false, true}) {
                    TCallLog& log = atOnce ? many : one;
                    log.Calls.clear();
                    Data.Truncate();
                    Data.SeekStart();
                    Data.SetCallObserver(&log, 0);
                    {
                        TBlockWriter writer(Data, block);
                        for (std::size_t i = 0; i < pre; ++i) writer.Put(file[i]);
                        if (atOnce) {
                            writer.PutValues(file.data() + pre, count);
                        } else {
                            for (std::size_t i = pre; i < pre + count; ++i) writer.Put(file[i]);
                        }
                        writer.Put(42);
                        writer.Flush();
                    }
                    Data.SetCallObserver(nullptr, 0);
                    Values expected(file.begin(), file.begin() + std::ptrdiff_t(pre + count));
                    expected.push_back(42);
                    EXPECT_EQ(ReadValues("blocks.bin"), expected) << what;
                }
                EXPECT_EQ(many.Calls, one.Calls) << what << ", written";
            }
        }
    }
}

// A reader and a writer taking turns on one stream, as the formations that write their
// runs back over the data file have them (chunks of whole blocks, which Next() reads
// alike).
TEST_F(BlockFileTest, TurnsOnASharedPositionAreTheSameAtOnce) {
    const Values file = Sequence(300);
    for (const std::int32_t block : {1, 7, 49}) {
        TCallLog logs[2];
        for (const bool atOnce : {false, true}) {
            Load(file);
            Data.SetCallObserver(&logs[atOnce], 0);
            {
                TSharedPosition position;
                TBlockReader reader(Data, block, &position);
                TBlockWriter writer(Data, block, &position);
                Values chunk(98);
                for (int turn = 0; turn < 3; ++turn) {
                    if (atOnce) {
                        reader.NextValues(chunk.data(), chunk.size());
                        for (std::int32_t& v : chunk) v = -v;
                        writer.PutValues(chunk.data(), chunk.size());
                    } else {
                        for (std::int32_t& v : chunk) v = -reader.Next();
                        for (const std::int32_t v : chunk) writer.Put(v);
                    }
                }
                writer.Flush();
            }
            Data.SetCallObserver(nullptr, 0);
            Values expected(file);
            for (std::size_t i = 0; i < 3 * 98; ++i) expected[i] = -expected[i];
            EXPECT_EQ(ReadValues("blocks.bin"), expected) << block;
        }
        EXPECT_EQ(logs[1].Calls, logs[0].Calls) << block;
    }
}

// Values moved from one file to another in parts, as the distribution deals runs out.
TEST_F(BlockFileTest, CopyMakesTheCallsOfPutNext) {
    const Values file = Sequence(1000);
    const std::size_t parts[] = {1, 63, 64, 64, 200, 7, 128, 1, 400};  // 928 values
    for (const auto& [from, to] : {std::pair{1, 64}, {64, 1}, {64, 64}, {3, 7}, {128, 64}, {64, 128}}) {
        TCallLog logs[2];
        for (const bool atOnce : {false, true}) {
            Load(file);
            TFileStream target("target.bin");
            Data.SetCallObserver(&logs[atOnce], 0);
            target.SetCallObserver(&logs[atOnce], 1);
            {
                TBlockReader reader(Data, from);
                TBlockWriter writer(target, to);
                for (const std::size_t part : parts) {
                    if (atOnce) {
                        reader.CopyTo(writer, part);
                    } else {
                        for (std::size_t i = 0; i < part; ++i) writer.Put(reader.Next());
                    }
                }
                writer.Flush();
            }
            Data.SetCallObserver(nullptr, 0);
            target.SetCallObserver(nullptr, 1);
            EXPECT_EQ(ReadValues("target.bin"), Values(file.begin(), file.begin() + 928)) << from << " to " << to;
        }
        EXPECT_EQ(logs[1].Calls, logs[0].Calls) << from << " to " << to;
    }
}

// A loop over the buffers' windows (the merge's) makes the calls of Next() and Put():
// values taken and put in stretches that end inside blocks and on their ends, Next()
// and Put() going on where the windows left off, the end found by the refill's read.
TEST_F(BlockFileTest, WindowsMakeTheCallsOfNextAndPut) {
    if (!FileOrderInMemory) GTEST_SKIP() << "the windows are for a machine whose values are the file's";
    const Values file = Sequence(500);
    const std::size_t stretches[] = {1, 63, 64, 7, 200, 64, 100};  // 499 values
    for (const std::int32_t block : {2, 3, 64, 1000}) {
        TCallLog logs[2];
        for (const bool windows : {false, true}) {
            Load(file);
            TFileStream target("target.bin");
            Data.SetCallObserver(&logs[windows], 0);
            target.SetCallObserver(&logs[windows], 1);
            {
                TBlockReader reader(Data, block);
                TBlockWriter writer(target, block);
                bool even = false;
                for (const std::size_t stretch : stretches) {
                    even = !even;
                    if (!windows || !even) {
                        for (std::size_t i = 0; i < stretch; ++i) writer.Put(reader.Next() ^ 1);
                        continue;
                    }
                    const std::int32_t* next = reader.WindowBegin();
                    const std::int32_t* end = reader.WindowEnd();
                    std::int32_t* put = writer.WindowBegin();
                    std::int32_t* putEnd = writer.WindowEnd();
                    for (std::size_t i = 0; i < stretch; ++i) {
                        if (next == end) {
                            reader.RefillWindow();
                            next = reader.WindowBegin();
                            end = reader.WindowEnd();
                        }
                        *put++ = *next++ ^ 1;
                        if (put == putEnd) {
                            writer.PutUpTo(put);
                            put = writer.WindowBegin();
                        }
                    }
                    reader.GivenUpTo(next);
                    writer.PutUpTo(put);
                }
                ASSERT_EQ(reader.Next(), file[499]);
                EXPECT_THROW(reader.RefillWindow(), EFileError);
                writer.Flush();
            }
            Data.SetCallObserver(nullptr, 0);
            target.SetCallObserver(nullptr, 1);
            Values expected(file.begin(), file.begin() + 499);
            for (std::int32_t& v : expected) v ^= 1;
            EXPECT_EQ(ReadValues("target.bin"), expected) << block << (windows ? ", windows" : "");
        }
        EXPECT_EQ(logs[1].Calls, logs[0].Calls) << block;
    }
}

TEST_F(BlockFileTest, ReadingPastTheEndIsAnError) {
    Load(Sequence(10));
    TBlockReader reader(Data, 4);
    Values values(11);
    try {
        reader.NextValues(values.data(), values.size());
        FAIL() << "read 11 values of 10";
    } catch (const EFileError& error) {
        EXPECT_EQ(error.Operation(), TFileOp::Read);
        EXPECT_EQ(error.Error(), 0);
    }
    EXPECT_EQ(Values(values.begin(), values.begin() + 10), Sequence(10));
}

TEST(BlockBuffer, IsOnACacheLine) {
    for (const std::size_t bytes : {std::size_t(1), std::size_t(4), std::size_t(100), std::size_t(4 * 65536)}) {
        const TBlockBuffer buffer = AlignedBlockBuffer(bytes);
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(buffer.get()) % 64, 0u) << bytes;
    }
}

// A block's buffer and the values read straight from a file sit on a page, where a
// file past the page cache (O_DIRECT) can read and write them as they are.
TEST(BlockBuffer, AndTheChunksAllocatorAreOnAPage) {
    static_assert(BufferAlign == 4096);
    for (const std::size_t bytes : {std::size_t(1), std::size_t(512), std::size_t(4 * 65536)}) {
        const TBlockBuffer buffer = AlignedBlockBuffer(bytes);
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(buffer.get()) % BufferAlign, 0u) << bytes;
        std::vector<std::int32_t, TBufferAllocator<std::int32_t>> values(bytes);
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(values.data()) % BufferAlign, 0u) << bytes;
    }
}

}  // namespace
}  // namespace kelvaro::test
