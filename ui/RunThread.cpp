#include "RunThread.h"

#include "ErrorBoundary.h"
#include "MethodModels.h"
#include "SortEngine.h"

#include <algorithm>
#include <cstdlib>
#include <dirent.h>
#include <future>
#include <sched.h>
#include <system_error>
#include <unistd.h>
#include <vector>

namespace {

// In a descriptor table just unshared from the process's: closes the copies of what the
// other threads had open, which would otherwise live on as long as this thread (a
// pipe's write end that never gives its reader the end of file, a lock that outlives
// its file's close). The standard streams stay, and so do the eventfds: a queued
// signal sent from this thread wakes the receiving thread's event loop by writing to
// that thread's eventfd, by its number, in this table.
void CloseCopiedDescriptors() {
    DIR* dir = ::opendir("/proc/thread-self/fd");
    if (dir == nullptr) {
        return;
    }
    const int listing = ::dirfd(dir);
    std::vector<int> copies;
    while (const dirent* entry = ::readdir(dir)) {
        char* end = nullptr;
        const long fd = std::strtol(entry->d_name, &end, 10);
        if (*end != '\0' || end == entry->d_name || fd <= STDERR_FILENO || fd == listing) {
            continue;
        }
        char link[64];
        const ssize_t size = ::readlinkat(listing, entry->d_name, link, sizeof link - 1);
        const std::string target(link, std::size_t(std::max<ssize_t>(size, 0)));
        if (target != "anon_inode:[eventfd]") {
            copies.push_back(int(fd));
        }
    }
    ::closedir(dir);
    for (const int fd : copies) {
        ::close(fd);
    }
}

}  // namespace

TRunThread::TRunThread(QObject* parent) : QObject(parent) {
    static const int registered = qRegisterMetaType<kelvaro::TTestRow>();
    (void)registered;
    StartThread();  // a failure shows when the data file is asked for
}

TRunThread::~TRunThread() {
    Stop();
    {
        const std::lock_guard<std::mutex> lock(Mutex_);
        Quit_ = true;
    }
    Wake_.notify_all();
    if (Thread_.joinable()) {
        Thread_.join();
    }
}

QString TRunThread::StartThread() {
    if (Thread_.joinable()) {
        return QString();
    }
    try {
        Thread_ = std::thread([this] { ThreadMain(); });
    } catch (const std::system_error& error) {
        return tr("Не удалось запустить поток испытаний: %1").arg(QString::fromUtf8(error.what()));
    }
    return QString();
}

void TRunThread::Post(std::function<void()> job) {
    {
        const std::lock_guard<std::mutex> lock(Mutex_);
        Jobs_.push_back(std::move(job));
    }
    Wake_.notify_one();
}

void TRunThread::ThreadMain() {
    // A descriptor table of the worker's own, before it opens any file. Should unshare
    // fail, the worker still runs, on the shared table.
    if (::unshare(CLONE_FILES) == 0) {
        CloseCopiedDescriptors();
    }
    WorkerTid_.store(long(::gettid()));
    for (;;) {
        std::function<void()> job;
        {
            std::unique_lock<std::mutex> lock(Mutex_);
            Wake_.wait(lock, [this] { return Quit_ || !Jobs_.empty(); });
            if (Quit_) {
                break;
            }
            job = std::move(Jobs_.front());
            Jobs_.pop_front();
        }
        job();  // every job catches its own errors
    }
    FileStreamData.reset();  // closed here, in the table that holds it
    WorkerTid_.store(0);
}

QString TRunThread::CreateDataFile(bool onlyIfGone) {
    const QString started = StartThread();
    if (!started.isEmpty()) {
        return started;
    }
    // Shared with the job, so that neither side outlives what it touches.
    auto done = std::make_shared<std::promise<QString>>();
    std::future<QString> result = done->get_future();
    Post([this, onlyIfGone, done] {
        QString error;
        try {
            if (!onlyIfGone || !FileStreamData || !FileStreamData->StillAtPath()) {
                auto created = std::make_unique<kelvaro::TFileStream>(kelvaro::DataFileName);
                FileStreamData = std::move(created);
                RecordDataFile();
            }
        } catch (...) {
            error = ErrorMessage(std::current_exception());
        }
        done->set_value(error);
    });
    return result.get();
}

void TRunThread::RecordDataFile() {
    const kelvaro::TFileId id = FileStreamData->Id();
    const std::lock_guard<std::mutex> lock(Mutex_);
    DataFileId_ = id;
}

bool TRunThread::HasDataFile() const {
    const std::lock_guard<std::mutex> lock(Mutex_);
    return DataFileId_.has_value();
}

bool TRunThread::IsDataFile(const std::string& path) const {
    kelvaro::TFileId there;
    if (!kelvaro::FileIdOf(path, there)) {
        return false;
    }
    const std::lock_guard<std::mutex> lock(Mutex_);
    return DataFileId_ && *DataFileId_ == there;
}

void TRunThread::StartRun(const TRunSettings& settings) {
    StopRequested_.store(false);
    const QString started = StartThread();
    if (!started.isEmpty()) {
        emit RunEnded(started, false);
        return;
    }
    Post([this, settings] { Run(settings); });
}

void TRunThread::Stop() { StopRequested_.store(true); }

void TRunThread::Run(const TRunSettings& settings) {
    QString error;
    bool stopped = false;
    try {
        const std::uint64_t runCalls = settings.Method.IsDefault()
                                           ? kelvaro::RunCalls(settings.Step, settings.TestsCount)
                                           : kelvaro::RunCalls(settings.Step, settings.TestsCount, settings.Method);
        using Clock = std::chrono::steady_clock;
        Clock::time_point lastReport;
        std::uint64_t doneBefore = 0;  // calls of the tests done
        for (std::int32_t i = 1; i <= settings.TestsCount; ++i) {
            if (StopRequested_.load()) {
                throw kelvaro::ERunStopped();
            }
            if (settings.ShowProgress && i == 1) {
                lastReport = Clock::now();
                emit Progress(1, settings.TestsCount, 0, runCalls);
            }
            // The stop request is checked where the progress ticks, every few
            // thousand values moved; a report goes out at most once an interval.
            const kelvaro::TTestProgress progress = [&](std::uint64_t done) {
                if (StopRequested_.load(std::memory_order_relaxed)) {
                    throw kelvaro::ERunStopped();
                }
                if (settings.ShowProgress) {
                    const auto now = Clock::now();
                    if (now - lastReport >= settings.ProgressInterval) {
                        lastReport = now;
                        emit Progress(i, settings.TestsCount, doneBefore + done, runCalls);
                    }
                }
            };
            if (!FileStreamData) {
                throw std::runtime_error(tr("Файл данных не открыт").toStdString());
            }
            const std::int32_t n = settings.Step * i;  // the window checked that the product fits
            const bool worst = WorstData_.load(std::memory_order_relaxed);
            const kelvaro::TTestRow row = kelvaro::RunTest(
                *FileStreamData, n, worst ? kelvaro::TDataShape::Descending : settings.Shape, settings.Method, progress);
            doneBefore += row.Calls;
            emit TestDone(row);
        }
    } catch (const kelvaro::ERunStopped&) {
        stopped = true;
    } catch (...) {
        error = ErrorMessage(std::current_exception());
    }
    emit RunEnded(error, stopped);
}
