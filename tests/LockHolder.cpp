// Test helper: holds a file open and locked through the file layer until its standard
// input closes. Usage: lock_holder PATH CONTENT
#include "FileStream.h"

#include <cstdio>
#include <exception>
#include <fcntl.h>
#include <unistd.h>

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fputs("usage: lock_holder PATH CONTENT\n", stderr);
        return 2;
    }
    try {
        kelvaro::TFileStream stream(argv[1]);
        // The content through a descriptor of its own (the lock is the stream's), a
        // byte a call.
        const int content = open(argv[1], O_WRONLY | O_CLOEXEC);
        if (content < 0) {
            return 1;
        }
        for (const char* c = argv[2]; *c != '\0'; ++c) {
            if (write(content, c, 1) != 1) {
                return 1;
            }
        }
        close(content);
        std::fputs("ready\n", stdout);
        std::fflush(stdout);
        char ignored;
        while (read(STDIN_FILENO, &ignored, 1) > 0) {
        }
    } catch (const std::exception& error) {
        std::printf("failed: %s\n", error.what());
        return 1;
    }
    return 0;
}
