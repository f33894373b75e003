// Small POSIX helpers for the file layer and the worker: the EINTR retry, the system's
// error text, the absolute form of a path, the file size signal, a thread's own
// descriptor table. What the program asks of the system beyond them is System.h.
//
// Threading: every function here keeps no state and may be called from any thread;
// UnshareDescriptorTable changes the calling thread's table alone.
#pragma once

#include <cerrno>
#include <string>

namespace kelvaro {

// Calls call() again for as long as it fails with EINTR (a signal arrived before it
// transferred anything) and returns its last result. For calls that return -1 and set
// errno on failure; not for close(2), whose descriptor is gone even after EINTR.
template <class Call>
auto RetryOnInterrupt(Call call) -> decltype(call()) {
    decltype(call()) result;
    do {
        result = call();
    } while (result == -1 && errno == EINTR);
    return result;
}

// The system's error text for an errno value, in the current locale's language.
std::string SystemErrorText(int error);

// The absolute form of path against the current directory (no symlinks resolved);
// path itself when there is no current directory to name.
std::string AbsolutePath(const std::string& path);

// Ignores SIGXFSZ in the whole process, so that a write past a file size limit
// (RLIMIT_FSIZE) fails with EFBIG, to be reported like any other write error,
// instead of killing the program. The program calls it once, before any thread starts.
void IgnoreFileSizeSignal();

// Gives the calling thread a descriptor table of its own (unshare(CLONE_FILES)), so
// that its reads and writes take the kernel's path for a table with one owner, and
// closes in it the copies of what the other threads had open, which would otherwise
// live on as long as this thread (a pipe's write end that never gives its reader the
// end of file, a lock that outlives its file's close). Returns false, and leaves the
// thread on the shared table, when unshare fails.
//
// The invariant, from the call on: the thread's table holds the standard streams, the
// eventfds open at the call, and what the thread opens itself, nothing else; what it
// opens no other thread sees, and what they open later it doesn't.
//
// The eventfds stay because a queued Qt signal sent from this thread wakes the
// receiving thread's event loop by writing to that thread's eventfd, by its number, in
// this table. That is the one risk of the call: a descriptor that a library opened on
// another thread and keeps by number, used from this thread, is closed here, and the
// next file this thread opens (the data file, a temp file) may take that number, so
// that the library's write would land in it. What keeps it from happening: the thread
// calls this first, before it opens anything; it runs only the engine's code, which
// uses no descriptor it didn't open; and the only foreign descriptors it touches are
// those eventfds, of receivers whose event loop ran before the call (the UI thread's),
// which are kept. A receiver thread started after the call has an eventfd this table
// lacks: signals from the thread must not go to one.
bool UnshareDescriptorTable();

}  // namespace kelvaro
