#include "Posix.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <climits>
#include <cstring>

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
    EXPECT_GE(FreeSpaceBytes("."), 0);
    EXPECT_EQ(FreeSpaceBytes("missing/folder"), -1);
}

}  // namespace
}  // namespace kelvaro
