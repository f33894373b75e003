// The worker that runs the tests away from the window: a thread of its own that owns
// the data file from start-up on.
//
// Threading contract:
// - The object lives in the thread that created it (the UI thread); every public
//   method is called from there.
// - The worker thread alone opens, reads, writes and closes the data file and the
//   temp files. It runs on a descriptor table of its own (unshare(CLONE_FILES) before
//   it opens anything), so those descriptors are invisible to the other threads, and
//   the kernel serves each of its reads and writes on its single-owner fast path. The
//   data file's device and inode, which the window needs to refuse saves over it, are
//   recorded under a lock when the file is created.
// - Values shared between the threads: the requests (a data file to open, a run to
//   start, the quit) and the data file's identity (under Mutex_), the stop request and
//   the worst-case flag (atomics). A run's settings are copied into its request.
// - The signals are emitted on the worker thread: connect them queued, to receivers
//   in the UI thread. They arrive in the order they were sent: every TestDone and
//   Progress of a run before its RunEnded.
// - The destructor asks any run to stop and waits for the thread to end, which
//   closes the data file and so releases its lock.
#pragma once

#include "FileStream.h"
#include "RunSettings.h"
#include "SortMethod.h"
#include "TestRun.h"

#include <QMetaType>
#include <QObject>
#include <QString>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

class TRunThread : public QObject {
    Q_OBJECT
public:
    // Starts the worker thread (see StartThread).
    explicit TRunThread(QObject* parent = nullptr);
    // Asks any run to stop and waits for the thread to end.
    ~TRunThread() override;

    TRunThread(const TRunThread&) = delete;
    TRunThread& operator=(const TRunThread&) = delete;

    // Creates the data file on the worker and waits for it: always (onlyIfGone false),
    // or only when there is none or its name no longer leads to it (removed or
    // replaced from outside). The stream is replaced only once the new one is open.
    // Returns the error's message for the user, empty on success. Not during a run.
    QString CreateDataFile(bool onlyIfGone);
    // Whether path leads to the open data file (the same device and inode, through
    // any links).
    bool IsDataFile(const std::string& path) const;

    // Starts a run of settings on the worker and returns at once: a TestDone per test,
    // Progress at most once per settings.Progress.Interval (none before the first
    // interval has passed: the window shows the run's start itself), and RunEnded once
    // it is over. settings are ones CheckRun passed (so that every test's n = Step * i
    // fits and the method is one the engine takes). Not during a run.
    void StartRun(const TRunSettings& settings);
    // Asks the current run to stop: it ends within a few thousand values moved, its
    // stopped test leaving no row. Does nothing when no run goes.
    void Stop();
    // The data of the tests from the next one on: worst case (n, n - 1, ..., 1) or the
    // settings' data, as TestShape (RunSettings.h) resolves them; each row names its own.
    void SetWorstData(bool on) { WorstData_.store(on, std::memory_order_relaxed); }

signals:
    // A test's initial runs, just before its TestDone.
    void RunLengths(const kelvaro::TRunHistogram& runs);
    // A test's phases (RunTest's), just before its TestDone.
    void TestPhases(const kelvaro::TSortPhases& phases);
    // A test is done, with its figures.
    void TestDone(const kelvaro::TTestRow& row);
    // Test test of tests has made the run's callsSoFar calls of runCalls in all.
    void Progress(int test, int tests, quint64 callsSoFar, quint64 runCalls);
    // The run is over: whole or stopped on request (error empty), or ended by error,
    // the message for the user.
    void RunEnded(const QString& error);

private:
    // Starts the worker thread unless it runs; returns the error's message, empty on
    // success. A thread that couldn't start is tried again by the next call.
    QString StartThread();
    // The worker's loop: the data file to open or the run asked for, until the quit.
    void ThreadMain();
    // On the worker: opens the data file as CreateDataFile asks; the error's message,
    // empty on success.
    QString OpenDataFile(bool onlyIfGone);
    // On the worker: the run of settings, to its end.
    void Run(const TRunSettings& settings);

    // The data file asked for, and the worker's answer once Done.
    struct TCreateRequest {
        bool OnlyIfGone = false;
        bool Done = false;
        QString Error;
    };

    std::thread Thread_;
    mutable std::mutex Mutex_;
    std::condition_variable Wake_;      // the worker waits for a request or the quit
    std::condition_variable Answered_;  // CreateDataFile waits for the worker's answer
    std::optional<TCreateRequest> Create_;        // under Mutex_
    std::optional<TRunSettings> Run_;             // under Mutex_: the run to start
    bool Quit_ = false;                           // under Mutex_
    std::optional<kelvaro::TFileId> DataFileId_;  // under Mutex_
    std::atomic<bool> StopRequested_{false};
    std::atomic<bool> WorstData_{false};

    // The worker thread's alone.
    std::unique_ptr<kelvaro::TFileStream> FileStreamData;
};

Q_DECLARE_METATYPE(kelvaro::TTestRow)
Q_DECLARE_METATYPE(kelvaro::TRunHistogram)
Q_DECLARE_METATYPE(kelvaro::TSortPhases)
