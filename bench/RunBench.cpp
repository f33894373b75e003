// Benchmark of a run through the window, run by hand (not by CTest), on the offscreen
// platform:
//   1. the default run (Step 100 x 10) and Step 1000 x 5, animation on, clicked in the
//      real window (its worker thread on a descriptor table of its own), against the
//      floor: a bare loop making exactly the same calls on the same three files, in a
//      single-threaded process; and the engine's own tests in that single-threaded
//      process (what an engine process of the program's own would run, before any
//      protocol). Alternated, minimum of nine each;
//   2. the UI thread's longest stall during those runs: the largest gap between two
//      ticks of a 10 ms timer;
//   3. the stop: from the click on "Остановить" during a test of 10^7 values to the
//      window idle again;
//   4. the default run with its progress bar against the same run without it;
//   5. the stop on a run of 2^31 - 1 tests, and the inotify watches on the folder of
//      the runs (none: the window keeps no save dialog open between saves);
//   6. the stop during a chunk sorted in memory (M = 2^23, B = 1, one test of 2^23
//      values), and the longest time the progress bar stood still during that test.
#include "Floor.h"
#include "RunTime.h"
#include "SortEngine.h"
#include "MethodModels.h"
#include "RunCost.h"
#include "TestRun.h"
#include "ErrorBoundary.h"
#include "FormParts.h"
#include "UnitMain.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QProgressBar>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <initializer_list>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

using kelvaro::TTestRow;

using Clock = std::chrono::steady_clock;

namespace {

constexpr int Rounds = 9;  // of each side, alternated; the minimum counts

double Seconds(Clock::time_point from) { return std::chrono::duration<double>(Clock::now() - from).count(); }

// What the single-threaded side is asked to time.
enum class TSide : int { Floor, Engine, Quit };
struct TRequest {
    TSide Side;
    std::int32_t Step;
    std::int32_t Tests;
};

// A process forked before Qt starts any thread, so that it has one: it times the
// floor (the bare calls on the window's own three files) or the engine's tests (in a
// folder of its own, since the window holds its data file locked).
class TSingleThreaded {
public:
    explicit TSingleThreaded(const std::string& dir) {
        if (pipe(Ask_) != 0 || pipe(Tell_) != 0) std::perror("pipe");
        Child_ = fork();
        if (Child_ == 0) {
            close(Ask_[1]);
            close(Tell_[0]);
            Serve(dir);
            _exit(0);
        }
        close(Ask_[0]);
        close(Tell_[1]);
    }
    ~TSingleThreaded() {
        const TRequest quit{TSide::Quit, 0, 0};
        (void)!write(Ask_[1], &quit, sizeof quit);
        close(Ask_[1]);
        close(Tell_[0]);
        waitpid(Child_, nullptr, 0);
    }
    // Seconds the side took for the run's tests, their calls alone.
    double Time(TSide side, std::int32_t step, std::int32_t tests) {
        const TRequest request{side, step, tests};
        double seconds = 0;
        if (write(Ask_[1], &request, sizeof request) != sizeof request ||
            read(Tell_[0], &seconds, sizeof seconds) != sizeof seconds) {
            std::perror("single-threaded side");
        }
        return seconds;
    }

private:
    void Serve(const std::string& dir) {
        std::filesystem::create_directories(dir + "/engine");
        TRequest request;
        while (read(Ask_[0], &request, sizeof request) == sizeof request && request.Side != TSide::Quit) {
            double seconds = 0;
            if (request.Side == TSide::Floor) {
                std::filesystem::current_path(dir);
                const int data = open(kelvaro::DataFileName, O_RDWR | O_CLOEXEC);
                // Every test's values and trace first, so that the timing is of the
                // calls alone, one test after the other as a run makes them.
                std::vector<std::vector<std::int32_t>> values;
                std::vector<std::vector<std::uint8_t>> traces;
                std::vector<int> passes;
                for (std::int32_t i = 1; i <= request.Tests; ++i) {
                    const std::int32_t n = request.Step * i;
                    values.push_back(kelvaro::bench::FillValues(n, false, kelvaro::ClockSeed()));
                    passes.push_back(kelvaro::MergePasses(std::uint64_t(n), 2));
                    traces.push_back(kelvaro::bench::CallTrace(values.back(), passes.back()));
                }
                const auto start = Clock::now();
                for (std::size_t k = 0; k < values.size(); ++k) {
                    kelvaro::bench::BareFill(data, values[k]);
                    kelvaro::bench::BareLoop(data, values[k].size(), passes[k], traces[k]);
                }
                seconds = Seconds(start);
                close(data);
            } else {
                std::filesystem::current_path(dir + "/engine");
                kelvaro::TFileStream data(kelvaro::DataFileName);
                const auto start = Clock::now();
                for (std::int32_t i = 1; i <= request.Tests; ++i) {
                    kelvaro::RunTest(data, request.Step * i, kelvaro::TDataShape::Random, kelvaro::TSortMethod{},
                                     [](std::uint64_t) {});
                }
                seconds = Seconds(start);
            }
            (void)!write(Tell_[1], &seconds, sizeof seconds);
        }
    }

    int Ask_[2];
    int Tell_[2];
    pid_t Child_;
};

// Clicks the start button and waits in the event loop until the run has ended.
double ClickAndWait(TFormKelvaro& form) {
    QEventLoop loop;
    QObject::connect(&form, &TFormKelvaro::RunFinished, &loop, &QEventLoop::quit);
    const auto start = Clock::now();
    Ui(form).ButtoStartTest->click();
    if (form.IsRunning()) {
        loop.exec();
    }
    return Seconds(start);
}

// The largest gap between two ticks of a 10 ms timer while it runs.
class TStallWatch {
public:
    TStallWatch() {
        QObject::connect(&Timer_, &QTimer::timeout, [this] {
            Worst_ = std::max(Worst_, Since_.restart());
        });
        Timer_.setTimerType(Qt::PreciseTimer);
    }
    void Start() {
        Since_.start();
        Timer_.start(10);
    }
    void Stop() { Timer_.stop(); }
    qint64 WorstMs() const { return Worst_; }

private:
    QTimer Timer_;
    QElapsedTimer Since_;
    qint64 Worst_ = 0;
};

void RunFigures(TFormKelvaro& form, TSingleThreaded& single, TStallWatch& stalls, std::int32_t step,
                std::int32_t tests) {
    Ui(form).SpinEditStep->SetValue(step);
    Ui(form).SpinEditTestsCount->SetValue(tests);
    Ui(form).CheckBoxEnableAnimation->setChecked(true);
    double window = 1e9, floor = 1e9, engine = 1e9, worker = 1e9;
    for (int round = 0; round < Rounds; ++round) {
        for (int side = 0; side < 3; ++side) {  // which goes first turns with the round
            switch ((side + round) % 3) {
            case 0:
                stalls.Start();
                window = std::min(window, ClickAndWait(form));
                stalls.Stop();
                {
                    double tests = 0;
                    for (const TTestRow& row : form.RunChart().Table().Rows()) tests += row.Milliseconds / 1000;
                    worker = std::min(worker, tests);
                }
                break;
            case 1:
                floor = std::min(floor, single.Time(TSide::Floor, step, tests));
                break;
            default:
                engine = std::min(engine, single.Time(TSide::Engine, step, tests));
                break;
            }
        }
    }
    const double calls = double(kelvaro::RunCalls(step, tests, kelvaro::TSortMethod{}));
    std::printf("run Step %d x %d, animation on: window (worker thread) %.3f s from the click to idle, of which its "
                "tests %.3f s; engine in a single-threaded process %.3f s; floor %.3f s (min of %d, alternated): "
                "window %.3f x, its tests %.3f x, engine process %.3f x the floor (goal <= 1.05); %.2f us a call\n",
                step, tests, window, worker, engine, floor, Rounds, window / floor, worker / floor, engine / floor,
                floor / calls * 1e6);
    std::fflush(stdout);
}

// The inotify watches any process here holds on folder (by its inode): a watch makes
// every write in the folder dearer, the floor's as much as the window's.
int WatchesOn(const std::string& folder) {
    struct stat info {};
    if (stat(folder.c_str(), &info) != 0) return -1;
    int watches = 0;
    for (const auto& process : std::filesystem::directory_iterator("/proc")) {
        std::error_code error;
        for (const auto& fd : std::filesystem::directory_iterator(process.path() / "fdinfo", error)) {
            std::FILE* file = std::fopen(fd.path().c_str(), "r");
            if (file == nullptr) continue;
            char line[512];
            while (std::fgets(line, sizeof line, file) != nullptr) {
                unsigned long long inode = 0;
                const char* at = std::strstr(line, " ino:");
                if (std::strncmp(line, "inotify ", 8) == 0 && at != nullptr && std::sscanf(at, " ino:%llx", &inode) == 1 &&
                    inode == (unsigned long long)info.st_ino) {
                    ++watches;
                }
            }
            std::fclose(file);
        }
    }
    return watches;
}

// The stop: a run of step x tests is started and, delayMs later each time, stopped by
// the button; the time from that click to the window idle again.
void StopLatency(TFormKelvaro& form, std::int32_t step, std::int32_t tests, std::initializer_list<int> delaysMs,
                 const char* what) {
    Ui(form).SpinEditStep->SetValue(step);
    Ui(form).SpinEditTestsCount->SetValue(tests);
    double worst = 0;
    for (int delayMs : delaysMs) {
        QEventLoop loop;
        QObject::connect(&form, &TFormKelvaro::RunFinished, &loop, &QEventLoop::quit);
        Clock::time_point clicked;
        QTimer::singleShot(delayMs, &form, [&] {
            clicked = Clock::now();
            Ui(form).ButtoStartTest->click();  // reads "Остановить" now
        });
        Ui(form).ButtoStartTest->click();
        loop.exec();
        const double took = Seconds(clicked);
        worst = std::max(worst, took);
        std::printf("stop after %d ms of %s: idle again %.4f s after the click, %zu tests done\n", delayMs, what, took,
                    form.RunChart().Table().Rows().size());
    }
    std::printf("stop latency, %s: worst %.4f s (goal <= 0.1)\n", what, worst);
    std::fflush(stdout);
}

// The longest the progress bar's value stood still while it was shown.
class TBarWatch {
public:
    explicit TBarWatch(const QProgressBar* bar) : Bar_(bar) {
        QObject::connect(&Timer_, &QTimer::timeout, [this] {
            if (Bar_->isHidden()) return;
            if (Bar_->value() != Last_) {
                Last_ = Bar_->value();
                Since_.restart();
            }
            Still_ = std::max(Still_, Since_.elapsed());
        });
        Since_.start();
        Timer_.start(20);
    }
    qint64 StillMs() const { return Still_; }

private:
    const QProgressBar* Bar_;
    QTimer Timer_;
    QElapsedTimer Since_;
    int Last_ = -1;
    qint64 Still_ = 0;
};

void InMemoryChunkFigures(TFormKelvaro& form) {
    TMethodChoice choice;
    choice.Method.Runs = kelvaro::TInitialRuns::InMemory;
    choice.Method.Memory = 1 << 23;
    choice.Method.Block = 1;
    form.SetMethodChoice(choice);
    double took = 0;
    {
        // The whole test once, to see the bar move through the chunk's reads and writes.
        TBarWatch bar(Ui(form).ProgressRun);
        Ui(form).SpinEditStep->SetValue(1 << 23);
        Ui(form).SpinEditTestsCount->SetValue(1);
        took = ClickAndWait(form);
        std::printf("in-memory chunk of 2^23 values, B = 1: one test %.1f s; the progress bar stood still at most "
                    "%.2f s (goal: it moves during the chunk, <= 1 s)\n",
                    took, double(bar.StillMs()) / 1000);
        std::fflush(stdout);
    }
    // The test is a third fill, a third the chunk's reads, a third its writes (one value a
    // call each): stops in the fill, in the reads and in the writes, by the time it took.
    const auto at = [took](double share) { return int(took * share * 1000); };
    StopLatency(form, 1 << 23, 1, {at(0.2), at(0.45), at(0.6), at(0.8), at(0.95)},
                "an in-memory chunk of 2^23 values, B = 1 (fill, reads, reads, writes, writes)");
    form.SetMethodChoice(TMethodChoice());
}

void ProgressFigures(TFormKelvaro& form) {
    Ui(form).SpinEditStep->SetValue(100);
    Ui(form).SpinEditTestsCount->SetValue(10);
    double with = 1e9, without = 1e9;
    for (int round = 0; round < 7; ++round) {
        for (bool progress : {round % 2 == 0, round % 2 != 0}) {
            TRunOptions options = form.RunOptions();
            options.Progress.Show = progress;
            form.SetRunOptions(options);
            const double took = ClickAndWait(form);
            (progress ? with : without) = std::min(progress ? with : without, took);
        }
    }
    form.SetRunOptions(TRunOptions());
    std::printf("default run with counting and progress %.4f s, without progress %.4f s (min of 7, alternated): "
                "ratio %.3f (goal <= 1.01)\n",
                with, without, with / without);
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
    QTemporaryDir dir;
    const std::string path = dir.path().toStdString();
    TSingleThreaded single(path);  // before Qt has a thread to copy
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    // The method the benchmark chooses is kept in a settings folder of its own.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, dir.path() + QStringLiteral("/settings"));
    QDir::setCurrent(dir.path());
    SetErrorPresenter([](QWidget*, const QString& message) { std::printf("error: %s\n", qPrintable(message)); });

    TFormKelvaro form;
    form.show();
    QApplication::processEvents();

    // Nothing watches the folder of the runs and the floor, the window open included:
    // its save dialogs are made only while a save is chosen.
    std::printf("inotify watches on the runs' folder, window open: %d (goal 0)\n", WatchesOn(path));
    TStallWatch stalls;
    RunFigures(form, single, stalls, 100, 10);
    RunFigures(form, single, stalls, 1000, 5);
    std::printf("UI thread's longest stall during those runs: %lld ms (goal <= 50)\n", (long long)stalls.WorstMs());
    ProgressFigures(form);
    // In the fill, and in the sort's first passes, of one large test; and on a run of
    // 2^31 - 1 tests of 1 value each, whose calls in all are worked out as it starts.
    StopLatency(form, 10000000, 1, {300, 2000, 5000}, "a test of 10^7 values");
    StopLatency(form, 1, 2147483647, {0, 500}, "Step 1 x 2147483647");
    InMemoryChunkFigures(form);
    return 0;
}
