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
// - Values shared between the threads: the job queue and the data file's identity
//   (under Mutex_), the stop request and the worst-case flag (atomics). A run's
//   settings are copied into its job.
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
#include <deque>
#include <functional>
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
    // Whether the data file is open: its identity is recorded from its creation until
    // the worker closes it as it ends.
    bool HasDataFile() const;
    // Whether path leads to the open data file (the same device and inode, through
    // any links).
    bool IsDataFile(const std::string& path) const;

    // Starts a run of settings on the worker and returns at once: a TestDone per test,
    // Progress at most once per settings.Progress.Interval (none before the first
    // interval has passed: the window shows the run's start itself), and RunEnded once
    // it is over. The worker checks the settings first (kelvaro::CheckRunSettings, so
    // that every test's n = Step * i fits, and kelvaro::CheckSortMethod): a run they
    // refuse ends at once in RunEnded with the refusal's message, no file touched. Not
    // during a run.
    void StartRun(const TRunSettings& settings);
    // Asks the current run to stop: it ends within a few thousand values moved, its
    // stopped test leaving no row. Does nothing when no run goes.
    void Stop();
    // The data of the tests from the next one on: worst case (n, n - 1, ..., 1) or random.
    void SetWorstData(bool on) { WorstData_.store(on, std::memory_order_relaxed); }

    // The Linux thread id of the worker, 0 when it doesn't run.
    long WorkerThreadId() const { return WorkerTid_.load(); }

signals:
    // A test's initial runs, just before its TestDone.
    void RunLengths(const kelvaro::TRunHistogram& runs);
    // A test is done, with its figures.
    void TestDone(const kelvaro::TTestRow& row);
    // Test test of tests has made the run's callsSoFar calls of runCalls in all.
    void Progress(int test, int tests, quint64 callsSoFar, quint64 runCalls);
    // The run is over: whole (error empty, stopped false), stopped on request, or
    // ended by error, the message for the user.
    void RunEnded(const QString& error, bool stopped);

private:
    // Starts the worker thread unless it runs; returns the error's message, empty on
    // success. A thread that couldn't start is tried again by the next call.
    QString StartThread();
    // Queues job for the worker.
    void Post(std::function<void()> job);
    void ThreadMain();
    // On the worker: the run of settings, to its end.
    void Run(const TRunSettings& settings);
    void RecordDataFile();

    std::thread Thread_;
    mutable std::mutex Mutex_;
    std::condition_variable Wake_;
    std::deque<std::function<void()>> Jobs_;  // under Mutex_
    bool Quit_ = false;                       // under Mutex_
    std::optional<kelvaro::TFileId> DataFileId_;  // under Mutex_
    std::atomic<bool> StopRequested_{false};
    std::atomic<bool> WorstData_{false};
    std::atomic<long> WorkerTid_{0};

    // The worker thread's alone.
    std::unique_ptr<kelvaro::TFileStream> FileStreamData;
};

Q_DECLARE_METATYPE(kelvaro::TTestRow)
Q_DECLARE_METATYPE(kelvaro::TRunHistogram)
