#include "Errors.h"
#include "FileStream.h"
#include "Posix.h"
#include "System.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <climits>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <sys/eventfd.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <future>
#include <thread>
#include <unistd.h>

namespace kelvaro {
namespace {

// The text of every errno, known or not, is the C library's own, byte for byte: the
// file errors' messages are built from it.
TEST(PosixTest, SystemErrorTextIsTheLibrarysText) {
    for (int error = -2; error <= 200; ++error) {
        char buffer[256];
        const std::string library = strerror_r(error, buffer, sizeof buffer);
        EXPECT_EQ(SystemErrorText(error), library) << error;
    }
    EXPECT_EQ(SystemErrorText(ENOENT), "No such file or directory");
    EXPECT_EQ(SystemErrorText(9999), "Unknown error 9999");
    EXPECT_EQ(SystemErrorText(INT_MIN), "Unknown error " + std::to_string(INT_MIN));
}

// Only a failure with EINTR is retried: a success, or a failure for another reason,
// is returned at once with its errno.
TEST(PosixTest, RetryOnInterruptRepeatsOnlyInterruptedCalls) {
    struct Case {
        int interruptions;
        int lastResult;
        int lastErrno;
    };
    const Case cases[] = {{0, 5, 0}, {3, 5, 0}, {2, -1, EBADF}, {0, -1, ENOSPC}};
    for (const Case& c : cases) {
        int calls = 0;
        errno = 0;
        const int result = RetryOnInterrupt([&] {
            ++calls;
            if (calls <= c.interruptions) {
                errno = EINTR;
                return -1;
            }
            errno = c.lastErrno;
            return c.lastResult;
        });
        EXPECT_EQ(result, c.lastResult) << c.interruptions;
        EXPECT_EQ(calls, c.interruptions + 1);
        EXPECT_EQ(errno, c.lastErrno);
    }
}

TEST(PosixTest, PathsAndFreeSpace) {
    test::TTempDir dir;
    EXPECT_EQ(AbsolutePath("f.bin"), dir.Path() + "/f.bin");
    EXPECT_EQ(AbsolutePath("/a/b"), "/a/b");
    EXPECT_GE(MachineSystem().FreeSpace(".").Bytes, 0);
    EXPECT_GE(MachineSystem().FreeSpace(".").BlockBytes, 512);
    EXPECT_EQ(MachineSystem().FreeSpace("missing/folder").Bytes, -1);
    EXPECT_EQ(MachineSystem().FreeSpace("missing/folder").BlockBytes, 1);
}

// The machine's sizes are of regular files, through links; a temporary folder is the
// program's alone and goes with all it holds, also after a move; one that can't be
// made says why.
TEST(SystemTest, FileSizesAndTempFolders) {
    test::TTempDir dir;
    const TSystem& machine = MachineSystem();
    test::WriteBytes("data", std::string(1234, 'd'));
    ASSERT_EQ(::symlink("data", "link"), 0);
    ASSERT_EQ(::mkdir("folder", 0700), 0);
    EXPECT_EQ(machine.FileSize("data"), 1234);
    EXPECT_EQ(machine.FileSize("link"), 1234);
    EXPECT_EQ(machine.FileSize("folder"), -1);
    EXPECT_EQ(machine.FileSize("missing"), -1);
    TFileId data, link;
    ASSERT_TRUE(machine.FileIdOf("data", data));
    ASSERT_TRUE(machine.FileIdOf("link", link));
    EXPECT_EQ(data, link);

    // TMPDIR as the test found it, again at its end.
    struct TKeptTmpDir {
        const char* was = std::getenv("TMPDIR");
        std::string value = was != nullptr ? was : "";
        ~TKeptTmpDir() { was != nullptr ? ::setenv("TMPDIR", value.c_str(), 1) : ::unsetenv("TMPDIR"); }
    } kept;
    ::setenv("TMPDIR", (dir.Path() + "/folder/").c_str(), 1);
    std::string made;
    {
        TTempFolder first = machine.MakeTempFolder("kelvaro-");
        ASSERT_FALSE(first.Path().empty()) << first.Error();
        made = first.Path();
        EXPECT_EQ(made.rfind(dir.Path() + "/folder/kelvaro-", 0), 0u) << made;
        struct stat info;
        ASSERT_EQ(::stat(made.c_str(), &info), 0);
        EXPECT_EQ(info.st_mode & 0777, 0700u);
        test::WriteBytes(made + "/TestFile.txt", "1234");
        ASSERT_EQ(::symlink((dir.Path() + "/data").c_str(), (made + "/to data").c_str()), 0);
        TTempFolder moved = std::move(first);
        EXPECT_TRUE(first.Path().empty());
        EXPECT_EQ(moved.Path(), made);
    }
    EXPECT_NE(::access(made.c_str(), F_OK), 0);
    EXPECT_EQ(machine.FileSize("data"), 1234);  // what a link inside led to stays

    ::setenv("TMPDIR", (dir.Path() + "/missing").c_str(), 1);
    const TTempFolder none = machine.MakeTempFolder("kelvaro-");
    EXPECT_TRUE(none.Path().empty());
    EXPECT_EQ(none.ErrorNumber(), ENOENT);
    EXPECT_EQ(none.Error(), SystemErrorText(ENOENT));
}

// A write past a real file size limit, in a child that starts with the signal's
// default action (which kills the process): once the program has asked to ignore
// SIGXFSZ, the write fails with EFBIG and the process lives on to report it.
TEST(PosixTest, FileSizeLimitIsAWriteErrorNotADeath) {
    test::TTempDir dir;
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        std::signal(SIGXFSZ, SIG_DFL);
        IgnoreFileSizeSignal();
        const rlimit limit{10, 10};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        int code = 3;  // no error at all
        try {
            TFileStream stream("limited.bin");
            for (int k = 0; k < 4; ++k) {
                WriteValue(stream, k);
            }
        } catch (const EFileError& error) {
            code = error.Error() == EFBIG && error.Operation() == TFileOp::Write ? 0 : 2;
        }
        ::_exit(code);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_FALSE(WIFSIGNALED(status)) << "killed by signal " << WTERMSIG(status);
    EXPECT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "2: another error, 3: no error";
}

// A thread that takes a table of its own keeps the standard streams and the eventfds
// (the event loops' wake-ups) and closes its copies of everything else: a pipe's write
// end closed by its owner gives the reader the end of file at once, while the thread
// still runs; the process's own table is untouched.
TEST(PosixTest, OwnDescriptorTableKeepsOnlyStreamsAndEventfds) {
    int pipeEnds[2];
    ASSERT_EQ(pipe2(pipeEnds, O_NONBLOCK | O_CLOEXEC), 0);  // a live writer reads as EAGAIN
    const int wake = eventfd(0, EFD_CLOEXEC);
    ASSERT_GE(wake, 0);
    struct Seen {
        bool Own = false, Streams = false, EventfdKept = false, PipeClosed = false;
    };
    std::promise<Seen> seen;
    std::promise<void> finish;
    std::thread thread([&] {
        Seen s;
        s.Own = UnshareDescriptorTable();
        s.Streams = fcntl(STDIN_FILENO, F_GETFD) != -1 && fcntl(STDERR_FILENO, F_GETFD) != -1;
        s.EventfdKept = fcntl(wake, F_GETFD) != -1;
        s.PipeClosed = fcntl(pipeEnds[0], F_GETFD) == -1 && fcntl(pipeEnds[1], F_GETFD) == -1;
        seen.set_value(s);
        finish.get_future().wait();  // alive while the reader looks
    });
    const Seen s = seen.get_future().get();
    EXPECT_TRUE(s.Own);
    EXPECT_TRUE(s.Streams);
    EXPECT_TRUE(s.EventfdKept);
    EXPECT_TRUE(s.PipeClosed);
    for (const int fd : {pipeEnds[0], pipeEnds[1], wake}) {
        EXPECT_NE(fcntl(fd, F_GETFD), -1) << fd;  // the process's table holds them still
    }
    close(pipeEnds[1]);
    char byte;
    EXPECT_EQ(read(pipeEnds[0], &byte, 1), 0) << "the thread keeps the pipe's write end alive";
    finish.set_value();
    thread.join();
    close(pipeEnds[0]);
    close(wake);
}

}  // namespace
}  // namespace kelvaro
