#include "Errors.h"
#include "FileStream.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <functional>
#include <unistd.h>
#include <utility>
#include <vector>

namespace kelvaro {
namespace {

using test::ReadBytes;
using test::TTempDir;

class FileStreamTest : public ::testing::Test {
protected:
    TTempDir Dir;
};

TEST_F(FileStreamTest, WritesLittleEndianAndReadsBackUntilTheEnd) {
    TFileStream stream("f.bin");
    EXPECT_EQ(stream.Write(5), 4);
    EXPECT_EQ(stream.Write(-2), 4);
    EXPECT_EQ(stream.Write(0x01020304), 4);
    EXPECT_EQ(stream.Size(), 12);
    EXPECT_EQ(stream.Position(), 12);
    EXPECT_EQ(ReadBytes("f.bin"), (std::vector<unsigned char>{5, 0, 0, 0, 0xFE, 0xFF, 0xFF, 0xFF, 4, 3, 2, 1}));

    stream.SeekStart();
    EXPECT_EQ(stream.Position(), 0);
    std::int32_t value = 0;
    ASSERT_EQ(stream.Read(value), 4);
    EXPECT_EQ(value, 5);
    ASSERT_EQ(stream.Read(value), 4);
    EXPECT_EQ(value, -2);
    ASSERT_EQ(stream.Read(value), 4);
    EXPECT_EQ(value, 0x01020304);
    // At the end a read transfers nothing and leaves the value alone.
    EXPECT_EQ(stream.Read(value), 0);
    EXPECT_EQ(value, 0x01020304);

    stream.Truncate();
    EXPECT_EQ(stream.Size(), 0);
}

// A file that ends inside a value: Read gives the bytes that came and leaves the value
// alone; ReadValue calls that a file shorter than expected.
TEST_F(FileStreamTest, ATailShorterThanAValueIsReadAsItsBytes) {
    TFileStream stream("f.bin");
    ASSERT_EQ(stream.Write(7), 4);
    {
        const test::TOpenFile tail("f.bin", O_WRONLY | O_APPEND);
        ASSERT_EQ(::write(tail.Fd(), "\x01\x02", 2), 2);
    }
    stream.SeekStart();
    EXPECT_EQ(ReadValue(stream), 7);
    std::int32_t value = 3;
    EXPECT_EQ(stream.Read(value), 2);
    EXPECT_EQ(stream.LastError(), 0);
    EXPECT_EQ(value, 3);
    EXPECT_EQ(stream.Read(value), 0);
    stream.SeekStart();
    (void)ReadValue(stream);
    try {
        (void)ReadValue(stream);
        FAIL() << "read a whole value from a 2-byte tail";
    } catch (const EFileError& error) {
        EXPECT_EQ(error.Operation(), TFileOp::Read);
        EXPECT_EQ(error.Error(), 0);
    }
}

// The path a stream was created under leads to it, as do other names of the same
// file; once the name leads elsewhere, or nowhere, the stream says so.
TEST_F(FileStreamTest, KnowsWhetherAPathStillLeadsToIt) {
    TFileStream stream("f.bin");
    ASSERT_EQ(::symlink("f.bin", "link"), 0);
    ASSERT_EQ(::link("f.bin", "hard"), 0);
    test::WriteBytes("other", "x");
    EXPECT_TRUE(stream.StillAtPath());
    EXPECT_TRUE(stream.IsAtPath("f.bin"));
    EXPECT_TRUE(stream.IsAtPath("link"));
    EXPECT_TRUE(stream.IsAtPath(Dir.Path() + "/hard"));
    EXPECT_FALSE(stream.IsAtPath("other"));
    EXPECT_FALSE(stream.IsAtPath("missing"));
    TFileId there;
    ASSERT_TRUE(MachineSystem().FileIdOf("link", there));
    EXPECT_EQ(stream.Id(), there);
    EXPECT_FALSE(MachineSystem().FileIdOf("missing", there));

    ASSERT_EQ(::rename("other", "f.bin"), 0);  // replaced from outside
    EXPECT_FALSE(stream.StillAtPath());
    EXPECT_TRUE(stream.IsAtPath("hard"));
    ASSERT_EQ(::unlink("hard"), 0);
    ASSERT_EQ(::unlink("f.bin"), 0);
    EXPECT_FALSE(stream.StillAtPath());
}

// A symbolic link where the stream's file goes is refused, not followed: the file it
// leads to keeps its bytes, and so does a link that leads nowhere (no file is made).
TEST_F(FileStreamTest, LinkInTheFilesPlaceIsRefused) {
    test::WriteBytes("precious", "keep me");
    ASSERT_EQ(::symlink("precious", "link"), 0);
    ASSERT_EQ(::symlink("nowhere", "dangling"), 0);
    for (const char* name : {"link", "dangling"}) {
        try {
            TFileStream stream(name);
            FAIL() << "opened through " << name;
        } catch (const EFileError& error) {
            EXPECT_EQ(error.Operation(), TFileOp::Create);
            EXPECT_EQ(error.Error(), ELOOP);
            EXPECT_EQ(error.Path(), Dir.Path() + "/" + name);
            EXPECT_STREQ(error.what(), ("Не удалось создать файл \"" + Dir.Path() + "/" + name +
                                        "\": на месте файла программы символическая ссылка, программа не пишет по ней")
                                           .c_str());
        }
    }
    EXPECT_EQ(test::ReadBytes("precious"), (std::vector<unsigned char>{'k', 'e', 'e', 'p', ' ', 'm', 'e'}));
    EXPECT_FALSE(std::ifstream("nowhere").good());
}

TEST_F(FileStreamTest, CreateEmptiesAnExistingFile) {
    test::WriteBytes("f.bin", "old content");
    TFileStream stream("f.bin");
    EXPECT_EQ(stream.Size(), 0);
    EXPECT_EQ(stream.FullPath(), Dir.Path() + "/f.bin");
}

TEST_F(FileStreamTest, FailedCreateNamesTheFullPathAndTheReason) {
    try {
        TFileStream stream("missing/f.bin");
        FAIL() << "created a file in a missing folder";
    } catch (const EFileError& error) {
        EXPECT_EQ(error.Operation(), TFileOp::Create);
        EXPECT_EQ(error.Path(), Dir.Path() + "/missing/f.bin");
        EXPECT_EQ(error.Error(), ENOENT);
        EXPECT_STREQ(error.what(), ("Не удалось создать файл \"" + Dir.Path() +
                                    "/missing/f.bin\": " + std::strerror(ENOENT))
                                       .c_str());
    }
}

// Every call that can fail throws the one error type, with the path and the errno.
TEST_F(FileStreamTest, FailedCallsThrowWithTheirOperationPathAndErrno) {
    TFileStream stream("f.bin");
    stream.Close();  // the descriptor is gone: every call on it fails with EBADF
    const std::string path = Dir.Path() + "/f.bin";
    const struct {
        TFileOp op;
        std::function<void()> call;
        std::string message;
    } cases[] = {
        {TFileOp::Seek, [&] { stream.SeekStart(); }, "Ошибка перемещения по файлу"},
        {TFileOp::Seek, [&] { (void)stream.Position(); }, "Ошибка перемещения по файлу"},
        {TFileOp::Size, [&] { (void)stream.Size(); }, "Не удалось узнать размер файла"},
        {TFileOp::Truncate, [&] { stream.Truncate(); }, "Не удалось изменить размер файла"},
        {TFileOp::Write, [&] { WriteValue(stream, 1); }, "Ошибка записи в файл"},
        {TFileOp::Read, [&] { (void)ReadValue(stream); }, "Ошибка чтения файла"},
    };
    for (const auto& c : cases) {
        try {
            c.call();
            ADD_FAILURE() << c.message << ": no error";
        } catch (const EFileError& error) {
            EXPECT_EQ(error.Operation(), c.op) << c.message;
            EXPECT_EQ(error.Path(), path) << c.message;
            EXPECT_EQ(error.Error(), EBADF) << c.message;
            EXPECT_EQ(error.what(), c.message + " \"" + path + "\": " + std::strerror(EBADF));
        }
    }
    // Read and Write themselves only report: a count of 0 and the reason.
    std::int32_t value = 7;
    EXPECT_EQ(stream.Read(value), 0);
    EXPECT_EQ(stream.LastError(), EBADF);
    EXPECT_EQ(value, 7);
    EXPECT_EQ(stream.Write(1), 0);
    EXPECT_EQ(stream.LastError(), EBADF);
}

// A call reports its own outcome, never an earlier call's errno.
TEST_F(FileStreamTest, EachReadAndWriteReportsItsOwnError) {
    TFileStream stream("f.bin");
    {
        test::TFileSizeLimit limit(0);  // a real short write: EFBIG
        EXPECT_EQ(stream.Write(1), 0);
        EXPECT_EQ(stream.LastError(), EFBIG);
    }
    std::int32_t value = 0;
    EXPECT_EQ(stream.Read(value), 0);  // the end of the (empty) file: no error
    EXPECT_EQ(stream.LastError(), 0);
    try {
        (void)ReadValue(stream);
        FAIL() << "read a value from an empty file";
    } catch (const EFileError& error) {
        EXPECT_EQ(error.Error(), 0);
        EXPECT_EQ(error.what(), "Ошибка чтения файла \"" + Dir.Path() + "/f.bin\": файл оказался короче, чем ожидалось");
    }
    {
        test::TFileSizeLimit limit(0);
        EXPECT_EQ(stream.Write(1), 0);
    }
    EXPECT_EQ(stream.Write(2), 4);
    EXPECT_EQ(stream.LastError(), 0);
}

TEST_F(FileStreamTest, SecondCreateInTheSameProcessFailsAndKeepsTheContent) {
    TFileStream holder("f.bin");
    ASSERT_EQ(holder.Write(42), 4);
    EXPECT_THROW(TFileStream("f.bin"), EFileError);
    EXPECT_EQ(holder.Size(), 4);
    // The failed create closed its descriptor and didn't disturb the holder's lock.
    EXPECT_THROW(TFileStream("f.bin"), EFileError);
}

TEST_F(FileStreamTest, FileHeldByAnotherProcessIsReportedAsInUse) {
    const int descriptors = test::OpenDescriptorCount();
    {
        test::TLockHolder holder("f.bin", "held");
        try {
            TFileStream stream("f.bin");
            FAIL() << "opened a file that another process holds";
        } catch (const EFileError& error) {
            EXPECT_EQ(error.Error(), EWOULDBLOCK);
            EXPECT_STREQ(error.what(),
                         ("Не удалось создать файл \"" + Dir.Path() + "/f.bin\": файл используется другим процессом")
                             .c_str());
        }
        EXPECT_EQ(ReadBytes("f.bin"), (std::vector<unsigned char>{'h', 'e', 'l', 'd'}));
    }
    EXPECT_EQ(test::OpenDescriptorCount(), descriptors);
    TFileStream stream("f.bin");  // free again once the holder has gone
    EXPECT_EQ(stream.Size(), 0);
}

TEST_F(FileStreamTest, MoveHandsTheFileOver) {
    std::vector<int> held;
    {
        TFileStream first("f.bin");
        held = test::DescriptorsOf("f.bin");
        ASSERT_EQ(held.size(), 1u);
        TFileStream second(std::move(first));
        // The same descriptor, now the second stream's: none closed, none opened.
        EXPECT_EQ(test::DescriptorsOf("f.bin"), held);
        EXPECT_EQ(second.Write(1), 4);
        EXPECT_EQ(first.Write(1), 0);  // a moved-from stream writes nothing and doesn't throw
        first.Close();                 // and holds no descriptor to close
        EXPECT_EQ(test::DescriptorsOf("f.bin"), held);
        EXPECT_EQ(second.Write(2), 4);
    }
    EXPECT_TRUE(test::DescriptorsOf("f.bin").empty());  // the second stream closed it
    EXPECT_EQ(test::ReadValues("f.bin"), (std::vector<std::int32_t>{1, 2}));
}

// Every call an observed stream makes, as it reported it.
struct TCallLog : TFileCallObserver {
    struct TEntry {
        int File;
        TFileCall Call;
        std::int64_t Position;
        std::int32_t Value;
        int Bytes;
        bool operator==(const TEntry& o) const {
            return File == o.File && Call == o.Call && Position == o.Position && Value == o.Value && Bytes == o.Bytes;
        }
    };
    void FileCall(int file, TFileCall call, std::int64_t position, std::int32_t value, int bytes) override {
        Entries.push_back({file, call, position, value, bytes});
    }
    std::vector<TEntry> Entries;
};

TEST_F(FileStreamTest, CallObserverHearsEachCallAtItsPositionAndCostsNoCall) {
    TFileStream stream("f.bin");
    ASSERT_EQ(stream.Write(10), 4);
    ASSERT_EQ(stream.Write(20), 4);
    TCallLog log;
    stream.SetCallObserver(&log, 3);  // attached at byte 8
    const std::uint64_t calls = stream.Calls();
    std::int32_t value = 0;
    EXPECT_EQ(stream.Read(value), 0);  // the end of the file
    ASSERT_EQ(stream.Write(30), 4);
    stream.SeekStart();
    ASSERT_EQ(stream.Read(value), 4);
    stream.Truncate();
    EXPECT_EQ(stream.Calls() - calls, 3u);  // the reports made no call of their own
    using E = TCallLog::TEntry;
    EXPECT_TRUE((log.Entries == std::vector<E>{{3, TFileCall::Read, 8, 0, 0},
                                               {3, TFileCall::Write, 8, 30, 4},
                                               {3, TFileCall::SeekStart, 0, 0, 0},
                                               {3, TFileCall::Read, 0, 10, 4},
                                               {3, TFileCall::Truncate, 4, 0, 0}}));
    TFileStream moved(std::move(stream));  // the observer goes with the file
    ASSERT_EQ(moved.Write(40), 4);
    EXPECT_EQ(log.Entries.size(), 6u);
    EXPECT_EQ(log.Entries.back().Position, 4);
    moved.SetCallObserver(nullptr, 0);
    ASSERT_EQ(moved.Write(50), 4);
    EXPECT_EQ(log.Entries.size(), 6u);
}

}  // namespace
}  // namespace kelvaro
