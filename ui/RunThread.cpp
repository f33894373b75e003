/*
 * Runs the tests on a worker thread that owns the data file; the UI thread leaves requests under
 * Mutex_ and wakes the worker through Wake_. CreateDataFile blocks on Answered_ until the file is
 * open. StartRun returns at once, and the run answers through signals, RunEnded last. Stopping is
 * an atomic flag checked at each test and at each progress tick.
 */
#include "RunThread.h"

#include "BufferPool.h"
#include "ErrorBoundary.h"
#include "MethodModels.h"
#include "Posix.h"
#include "RunCost.h"
#include "RunTime.h"
#include "SortEngine.h"

#include <system_error>
#include <vector>

TRunThread::TRunThread(QObject* parent) : QObject(parent) {
    // A function-local static, so the types the queued signals carry are registered once however
    // many objects are made.
    static const int registered = qRegisterMetaType<kelvaro::TTestRow>() + qRegisterMetaType<kelvaro::TRunHistogram>();
    (void)registered;
    StartThread();  // a failure shows when the data file is asked for
}

TRunThread::~TRunThread() {
    // Stop comes first so a run in progress throws out at its next tick; otherwise the join would
    // wait for the whole run.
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
        // std::thread throws std::system_error when it can't start a thread; Thread_ then stays
        // unjoinable and the next call tries again.
        Thread_ = std::thread([this] { ThreadMain(); });
    } catch (const std::system_error& error) {
        return tr("Не удалось запустить поток испытаний: %1").arg(QString::fromUtf8(error.what()));
    }
    return QString();
}

void TRunThread::ThreadMain() {
    // A descriptor table of the worker's own, before it opens any file (see its
    // invariant in Posix.h). Should unshare fail, the worker still runs, on the shared
    // table.
    kelvaro::UnshareDescriptorTable();
    std::unique_lock<std::mutex> lock(Mutex_);
    for (;;) {
        Wake_.wait(lock, [this] { return Quit_ || (Create_ && !Create_->Done) || Run_; });
        if (Quit_) {
            break;
        }
        if (Create_ && !Create_->Done) {
            const bool onlyIfGone = Create_->OnlyIfGone;
            // Unlocked around the open: OpenDataFile takes Mutex_ itself to record the file's
            // identity, and a std::mutex can't be taken twice by one thread.
            lock.unlock();
            const QString error = OpenDataFile(onlyIfGone);
            lock.lock();
            Create_->Error = error;
            Create_->Done = true;
            Answered_.notify_all();
            continue;
        }
        // Moved out and cleared under the lock, which is then dropped for the whole run so
        // IsDataFile is never held up by it.
        const TRunSettings settings = std::move(*Run_);
        Run_.reset();
        lock.unlock();
        Run(settings);  // catches its own errors
        lock.lock();
    }
    // The identity goes first, under the lock, so IsDataFile stops matching before the stream
    // closes.
    DataFileId_.reset();
    lock.unlock();
    FileStreamData.reset();  // closed here, in the table that holds it
}

QString TRunThread::CreateDataFile(bool onlyIfGone) {
    const QString started = StartThread();
    if (!started.isEmpty()) {
        return started;
    }
    std::unique_lock<std::mutex> lock(Mutex_);
    Create_ = TCreateRequest{onlyIfGone, false, QString()};
    Wake_.notify_one();
    Answered_.wait(lock, [this] { return Create_->Done; });
    const QString error = Create_->Error;
    Create_.reset();
    return error;
}

QString TRunThread::OpenDataFile(bool onlyIfGone) {
    try {
        // With onlyIfGone, an open stream whose path still leads to it is kept. Otherwise a new
        // one is made first and replaces the old only once it has opened, so a failure leaves the
        // old stream in place.
        if (!onlyIfGone || !FileStreamData || !FileStreamData->StillAtPath()) {
            auto created = std::make_unique<kelvaro::TFileStream>(kelvaro::DataFileName);
            FileStreamData = std::move(created);
            const kelvaro::TFileId id = FileStreamData->Id();
            // Recorded under the lock because IsDataFile reads it on the UI thread.
            const std::lock_guard<std::mutex> lock(Mutex_);
            DataFileId_ = id;
        }
    } catch (...) {
        return ErrorMessage(std::current_exception());
    }
    return QString();
}

bool TRunThread::IsDataFile(const std::string& path) const {
    kelvaro::TFileId there;
    if (!kelvaro::MachineSystem().FileIdOf(path, there)) {
        return false;
    }
    const std::lock_guard<std::mutex> lock(Mutex_);
    return DataFileId_ && *DataFileId_ == there;
}

void TRunThread::StartRun(const TRunSettings& settings) {
    // Cleared before the request goes out, so a Stop left over from an earlier run doesn't end
    // this one at its first test.
    StopRequested_.store(false);
    const QString started = StartThread();
    if (!started.isEmpty()) {
        emit RunEnded(started);
        return;
    }
    {
        const std::lock_guard<std::mutex> lock(Mutex_);
        Run_ = settings;
    }
    Wake_.notify_one();
}

void TRunThread::Stop() { StopRequested_.store(true); }

void TRunThread::Run(const TRunSettings& settings) {
    QString error;
    try {
        const std::uint64_t runCalls = kelvaro::RunCalls(settings.Step, settings.TestsCount, settings.Method);
        using Clock = std::chrono::steady_clock;
        // Starts at the run's start, so no Progress comes before one interval has passed.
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
            const std::int32_t n = settings.Step * i;  // checked to fit before the run (CheckRun)
            // Read per test, so a change of the worst-case box applies from the next test on.
            const kelvaro::TDataShape shape = TestShape(settings.Shape, WorstData_.load(std::memory_order_relaxed));
            std::optional<std::uint32_t> seed;
            if (settings.FillNumber) {
                seed = kelvaro::TestSeed(*settings.FillNumber, i);
            }
            kelvaro::TRunHistogram runs;
            kelvaro::TSortPhases phases;
            const kelvaro::TTestRow row =
                kelvaro::RunTest(*FileStreamData, n, shape, settings.Method, progress, seed, &runs, &phases);
            doneBefore += row.Calls;
            emit RunLengths(runs);
            emit TestPhases(phases);
            emit TestDone(row);
        }
    } catch (const kelvaro::ERunStopped&) {
        // a stop is no error: the tests done stay
    } catch (...) {
        error = ErrorMessage(std::current_exception());
    }
    // The tests of a run share their buffers; between runs the memory is the system's.
    kelvaro::ReleaseKeptBuffers();
    // Emitted on every path, after a stop or an error too, as the run's last signal.
    emit RunEnded(error);
}
