#include "RunThread.h"

#include "ErrorBoundary.h"
#include "MethodModels.h"
#include "Posix.h"
#include "RunCost.h"
#include "RunTime.h"
#include "SortEngine.h"

#include <future>
#include <system_error>
#include <unistd.h>
#include <vector>

TRunThread::TRunThread(QObject* parent) : QObject(parent) {
    static const int registered = qRegisterMetaType<kelvaro::TTestRow>() + qRegisterMetaType<kelvaro::TRunHistogram>();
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
    // A descriptor table of the worker's own, before it opens any file (see its
    // invariant in Posix.h). Should unshare fail, the worker still runs, on the shared
    // table.
    kelvaro::UnshareDescriptorTable();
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
    {
        const std::lock_guard<std::mutex> lock(Mutex_);
        DataFileId_.reset();
    }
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
        kelvaro::CheckRunSettings(settings.Step, settings.TestsCount);
        kelvaro::CheckSortMethod(settings.Method);
        const std::uint64_t runCalls = kelvaro::RunCalls(settings.Step, settings.TestsCount, settings.Method);
        using Clock = std::chrono::steady_clock;
        Clock::time_point lastReport = Clock::now();
        std::uint64_t doneBefore = 0;  // calls of the tests done
        for (std::int32_t i = 1; i <= settings.TestsCount; ++i) {
            if (StopRequested_.load()) {
                throw kelvaro::ERunStopped();
            }
            // The stop request is checked where the progress ticks, every few
            // thousand values moved; a report goes out at most once an interval.
            const kelvaro::TTestProgress progress = [&](std::uint64_t done) {
                if (StopRequested_.load(std::memory_order_relaxed)) {
                    throw kelvaro::ERunStopped();
                }
                if (settings.Progress.Show) {
                    const auto now = Clock::now();
                    if (now - lastReport >= settings.Progress.Interval) {
                        lastReport = now;
                        emit Progress(i, settings.TestsCount, doneBefore + done, runCalls);
                    }
                }
            };
            if (!FileStreamData) {
                throw std::runtime_error(tr("Файл данных не открыт").toStdString());
            }
            const std::int32_t n = settings.Step * i;  // CheckRunSettings: the product fits
            const bool worst = WorstData_.load(std::memory_order_relaxed);
            std::optional<std::uint32_t> seed;
            if (settings.FillNumber) {
                seed = kelvaro::TestSeed(*settings.FillNumber, i);
            }
            kelvaro::TRunHistogram runs;
            const kelvaro::TTestRow row =
                kelvaro::RunTest(*FileStreamData, n, worst ? kelvaro::TDataShape::Descending : settings.Shape,
                                 settings.Method, progress, seed, &runs);
            doneBefore += row.Calls;
            emit RunLengths(runs);
            emit TestDone(row);
        }
    } catch (const kelvaro::ERunStopped&) {
        stopped = true;
    } catch (...) {
        error = ErrorMessage(std::current_exception());
    }
    emit RunEnded(error, stopped);
}
