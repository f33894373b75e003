// The run on its worker: the window stays free, a run can be stopped or closed, the
// worker's errors reach the message box, and its files are its own.
#include "CostOracles.h"
#include "FormFixture.h"
#include "ErrorBoundary.h"
#include "ProgressText.h"
#include "RunChecks.h"

#include "Errors.h"
#include "FileStream.h"
#include "SortEngine.h"

#include <QApplication>
#include <QImage>
#include <QKeyEvent>
#include <QSignalSpy>
#include <QTest>
#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <filesystem>
#include <map>
#include <numeric>
#include <optional>
#include <string>
#include <unistd.h>

namespace kelvaro::test {
namespace {

class RunThreadTest : public FormFixture {
protected:
    // The run's rows, its lines (the last of the log, which keeps every run's) and its
    // points agree with each other and with the settings.
    void ExpectTestsDone(std::int32_t step, std::size_t tests) {
        const auto& rows = Form->RunChart().Table().Rows();
        ASSERT_EQ(rows.size(), tests);
        const QStringList lines = LogLines().mid(LogLines().size() - int(tests));
        EXPECT_EQ(LogLines().size(), int(tests) + LinesBefore);
        ASSERT_EQ(Form->RunChart().Measured()->Count(), std::int64_t(tests) + 1);
        for (std::size_t k = 0; k < tests; ++k) {
            const std::int32_t n = step * std::int32_t(k + 1);
            EXPECT_EQ(rows[k].N, n);
            EXPECT_EQ(rows[k].Calls, TestCalls(n)) << "N = " << n;
            EXPECT_EQ(Form->RunChart().Measured()->XValue(std::int64_t(k) + 1), n);
            EXPECT_EQ(Form->RunChart().Measured()->YValue(std::int64_t(k) + 1), rows[k].Passes);
            EXPECT_EQ(lines[int(k)], QStringLiteral("Количество операций: %1").arg(rows[k].Passes));
        }
    }
    // The control strip of an idle window.
    void ExpectIdle() {
        EXPECT_FALSE(Form->IsRunning());
        EXPECT_EQ(Ui(*Form).ButtoStartTest->text(), QStringLiteral("Начать тест"));
        EXPECT_TRUE(Ui(*Form).SpinEditStep->isEnabled());
        EXPECT_TRUE(Ui(*Form).SpinEditTestsCount->isEnabled());
        EXPECT_FALSE(Ui(*Form).ProgressRun->isVisible());
    }
    int LinesBefore = 0;  // the log's lines of earlier runs
    // Waits for the run to end, in the event loop.
    void WaitForEnd() { ASSERT_TRUE(QTest::qWaitFor([&] { return !Form->IsRunning(); }, 600000)); }
};

// A stop, by the button or by Esc, after the second test: the tests done keep their
// lines, points and rows, the stopped test leaves none, no message, and the next run
// is exact.
TEST_F(RunThreadTest, StoppedMidwayKeepsTheTestsDone) {
    for (const char* how : {"button", "Esc"}) {
        SCOPED_TRACE(how);
        TFormKelvaro& form = CreateForm();
        form.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
        // The third test, 15,000 values, makes a million calls: the stop, right after
        // the second test's report, comes while it goes.
        Ui(form).SpinEditStep->SetValue(5000);
        Ui(form).SpinEditTestsCount->SetValue(10);
        bool stopAsked = false;
        QObject::connect(Ui(form).Worker, &TRunThread::TestDone, &form, [&](const TTestRow&) {
            if (form.RunChart().Table().Rows().size() == 2 && !stopAsked) {
                stopAsked = true;
                if (std::string(how) == "button") {
                    Ui(form).ButtoStartTest->click();
                } else {
                    QTest::keyClick(&form, Qt::Key_Escape);
                }
            }
        }, Qt::QueuedConnection);
        Ui(form).ButtoStartTest->click();
        EXPECT_TRUE(form.IsRunning());
        EXPECT_EQ(Ui(form).ButtoStartTest->text(), QStringLiteral("Остановить"));
        EXPECT_EQ(Ui(form).ButtoStartTest->geometry(), QRect(680, 24, 97, 25));
        EXPECT_FALSE(Ui(form).SpinEditStep->isEnabled());
        EXPECT_FALSE(Ui(form).SpinEditTestsCount->isEnabled());
        EXPECT_TRUE(Ui(form).CheckBoxWorstData->isEnabled());
        EXPECT_TRUE(Ui(form).CheckBoxEnableAnimation->isEnabled());
        WaitForEnd();
        ASSERT_TRUE(stopAsked);
        // The third test was under way when the stop came, and left nothing.
        ExpectTestsDone(5000, 2);
        ExpectIdle();
        EXPECT_TRUE(Messages.isEmpty()) << Messages.join('\n').toStdString();

        Ui(form).SpinEditStep->SetValue(100);
        Ui(form).SpinEditTestsCount->SetValue(10);
        LinesBefore = 2;
        RunToEnd(form);
        ExpectTestsDone(100, 10);
        LinesBefore = 0;
        const std::vector<std::int32_t> values = ReadValues(DataFileName);
        EXPECT_EQ(values.size(), 1000u);
        EXPECT_TRUE(std::is_sorted(values.begin(), values.end()));
        EXPECT_TRUE(Messages.isEmpty()) << Messages.join('\n').toStdString();
        Form.reset();
    }
}

// Closing the window during a run stops it; once the window is gone, so is the lock.
TEST_F(RunThreadTest, ClosingDuringARunReleasesTheDataFile) {
    TFormKelvaro& form = CreateForm();
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    Ui(form).SpinEditStep->SetValue(10000000);  // minutes of work
    Ui(form).SpinEditTestsCount->SetValue(1);
    QSignalSpy progress(Ui(form).Worker, &TRunThread::Progress);
    Ui(form).ButtoStartTest->click();
    ASSERT_TRUE(progress.wait(10000));  // the worker is at it
    EXPECT_TRUE(form.close());         // accepted: no question asked
    Form.reset();                      // what the end of the program does
    EXPECT_NO_THROW(TFileStream{DataFileName}) << "the data file is still locked";
    EXPECT_TRUE(Messages.isEmpty()) << Messages.join('\n').toStdString();
}

// A write that fails in the sixth test (a file size limit) reaches the message box
// with its own text, once the run has ended; the five tests done stay.
TEST_F(RunThreadTest, ErrorFromTheWorkerKeepsTheTestsDone) {
    TFormKelvaro& form = CreateForm();
    {
        const TFileSizeLimit limit(2000);  // 500 values fit, 600 don't
        RunToEnd(form);
    }
    ExpectTestsDone(100, 5);
    ExpectIdle();
    EXPECT_EQ(Messages, QStringList{QStringLiteral("Ошибка записи в файл \"%1\": Файл слишком велик")
                                        .arg(QString::fromStdString(AbsolutePath(DataFileName)))});
    // The next run, with room again, is whole.
    Messages.clear();
    LinesBefore = 5;
    RunToEnd(form);
    ExpectTestsDone(100, 10);
    EXPECT_TRUE(Messages.isEmpty()) << Messages.join('\n').toStdString();
}

// The worst-case box, changed while test 1 runs, applies from test 2 on: the data file
// ends up holding test 2's values, sorted.
TEST_F(RunThreadTest, CheckBoxChangedDuringARunAppliesFromTheNextTest) {
    for (bool worstFirst : {false, true}) {
        SCOPED_TRACE(worstFirst ? "worst, then random" : "random, then worst");
        TFormKelvaro& form = CreateForm();
        Ui(form).CheckBoxWorstData->setChecked(worstFirst);
        Ui(form).SpinEditStep->SetValue(10000);
        Ui(form).SpinEditTestsCount->SetValue(2);
        SetProgressInterval(std::chrono::milliseconds(10));
        bool changed = false;
        QObject::connect(Ui(form).Worker, &TRunThread::Progress, &form,
                         [&](int test, int, quint64 done, quint64) {
                             // Well inside test 1, far from its end.
                             if (!changed && test == 1 && done > 0 && done < TestCalls(10000) / 2) {
                                 changed = true;
                                 Ui(form).CheckBoxWorstData->setChecked(!worstFirst);
                             }
                         },
                         Qt::QueuedConnection);
        RunToEnd(form);
        ASSERT_TRUE(changed);
        ExpectTestsDone(10000, 2);
        std::vector<std::int32_t> worst(20000);
        std::iota(worst.begin(), worst.end(), 1);
        const std::vector<std::int32_t> values = ReadValues(DataFileName);
        ASSERT_EQ(values.size(), 20000u);
        // Random values lie in 0 ... 199,999: 1 ... 20,000 in a row is no chance.
        EXPECT_EQ(values == worst, !worstFirst);
        Form.reset();
    }
}

// The progress bar shows during a run only, in its place in the control strip: the
// share of the run's calls made, rising to the whole, and the test under way.
TEST_F(RunThreadTest, ProgressBarDuringARunOnly) {
    TFormKelvaro& form = CreateForm();
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    EXPECT_FALSE(Ui(form).ProgressRun->isVisible());
    EXPECT_EQ(Ui(form).ProgressRun->geometry(), QRect(272, 3, 505, 18));
    SetProgressInterval({});  // every report repaints, so the test sees each one
    struct Seen {
        int value;
        QString format;
        bool visible;
    };
    std::vector<Seen> seen;
    QObject::connect(Ui(form).ProgressRun, &QProgressBar::valueChanged, [&](int value) {
        seen.push_back({value, Ui(form).ProgressRun->format(), Ui(form).ProgressRun->isVisible()});
    });
    Ui(form).SpinEditStep->SetValue(20000);
    Ui(form).SpinEditTestsCount->SetValue(2);
    RunToEnd(form);
    EXPECT_FALSE(Ui(form).ProgressRun->isVisible());
    ASSERT_GT(seen.size(), 20u);  // a pass of 40,000 values moves it too
    for (std::size_t i = 1; i < seen.size(); ++i) EXPECT_GE(seen[i].value, seen[i - 1].value);
    EXPECT_EQ(seen.back().value, 1000);
    EXPECT_TRUE(seen.back().format.startsWith(QStringLiteral("Тест 2 из 2 · 100 %"))) << seen.back().format.toStdString();
    EXPECT_TRUE(seen.front().visible);
    EXPECT_EQ(seen.front().format, QStringLiteral("Тест 1 из 2 · 0 %"));
    // The first test's calls out of the run's whole.
    const double firstShare = double(TestCalls(20000)) / double(RunCallsInClosedForm(20000, 2));
    bool reachedFirstEnd = false;
    for (const Seen& s : seen) reachedFirstEnd = reachedFirstEnd || (s.format.startsWith(QStringLiteral("Тест 1")) && s.value == int(firstShare * 1000));
    EXPECT_TRUE(reachedFirstEnd);
}

// The bar's text: the test, the share done and, once there is a pace, the time left.
TEST(ProgressTextTest, ShareAndTimeLeft) {
    const struct {
        int test, tests;
        double share;
        std::optional<double> left;
        const char* text;
    } cases[] = {
        {1, 2, 0, std::nullopt, "Тест 1 из 2 · 0 %"},
        {1, 2, 0.07, 59.0, "Тест 1 из 2 · 7 % · осталось ≈ 59 с"},
        {1, 2, 0.0799, 61.0, "Тест 1 из 2 · 7 % · осталось ≈ 1 мин"},
        {1, 2147483647, 0.0004, 5400.0, "Тест 1 из 2147483647 · < 0,1 % · осталось ≈ 2 ч"},
        {3, 10, 0.0049, 3.0 * 86400, "Тест 3 из 10 · 0,4 % · осталось ≈ 3 сут"},
        {3, 10, 0.001, 0.2, "Тест 3 из 10 · 0,1 % · осталось ≈ 1 с"},
        {7, 7, 1, 0.0, "Тест 7 из 7 · 100 % · осталось ≈ 1 с"},
        {1, 2147483647, 1e-12, 4e10, "Тест 1 из 2147483647 · < 0,1 % · осталось больше года"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ProgressText(c.test, c.tests, c.share, c.left).toStdString(), c.text);
    }
}

// The chunk shows from the first per mille, where the style alone draws nothing.
TEST(ProgressTextTest, ChunkShowsFromTheFirstPerMille) {
    const auto chunkPixels = [](QProgressBar& bar, int value) {
        bar.setValue(value);
        const QImage image = bar.grab().toImage();
        const QColor highlight = bar.palette().color(QPalette::Highlight);
        int pixels = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const QColor pixel = image.pixelColor(x, y);  // the chunk's shades of the highlight
                pixels += std::abs(pixel.hue() - highlight.hue()) < 15 && pixel.saturation() > 80 ? 1 : 0;
            }
        return pixels;
    };
    for (const int width : {128, 505}) {
        QProgressBar plain;
        TProgressBar bar(nullptr);
        for (QProgressBar* b : {&plain, static_cast<QProgressBar*>(&bar)}) {
            b->setRange(0, 1000);
            b->setTextVisible(false);
            b->resize(width, 18);
        }
        EXPECT_EQ(chunkPixels(bar, 0), 0) << width;
        EXPECT_GT(chunkPixels(bar, 1), 0) << width;
        EXPECT_EQ(chunkPixels(plain, 1), 0) << width << ": the style alone draws no chunk, so the case means something";
        EXPECT_EQ(chunkPixels(bar, 500), chunkPixels(plain, 500)) << width << ": as the style draws it once it shows";
    }
}


// The links of the descriptors in a /proc fd folder, by descriptor number (the
// listing's own left out).
std::map<int, std::string> OpenFiles(const std::string& folder) {
    std::map<int, std::string> files;
    DIR* dir = opendir(folder.c_str());
    if (dir == nullptr) {
        ADD_FAILURE() << folder << ": " << SystemErrorText(errno);
        return files;
    }
    while (const dirent* entry = readdir(dir)) {
        char link[4096];
        const ssize_t size = readlink((folder + "/" + entry->d_name).c_str(), link, sizeof link - 1);
        if (size > 0 && std::atoi(entry->d_name) != dirfd(dir)) {
            files[std::atoi(entry->d_name)] = std::string(link, std::size_t(size));
        }
    }
    closedir(dir);
    return files;
}

// How many of files lead to name.
long Holding(const std::map<int, std::string>& files, const std::string& name) {
    return std::count_if(files.begin(), files.end(), [&](const auto& file) { return file.second == name; });
}

// The data and temp files are opened in the worker's own descriptor table: the UI
// thread's table never holds them, and the worker's holds nothing the UI thread had
// open (a pipe of the UI thread's, closed there, is closed for good) beyond the
// standard streams and the eventfds that wake the threads.
TEST_F(RunThreadTest, WorkersDescriptorsAreItsOwn) {
    int pipeEnds[2];
    ASSERT_EQ(pipe2(pipeEnds, O_NONBLOCK), 0);  // a live writer reads as EAGAIN, none as the end
    TFormKelvaro& form = CreateForm();
    close(pipeEnds[1]);
    char byte;
    EXPECT_EQ(read(pipeEnds[0], &byte, 1), 0) << "the worker keeps the pipe's write end alive";
    close(pipeEnds[0]);
    Ui(form).SpinEditStep->SetValue(30000);
    Ui(form).SpinEditTestsCount->SetValue(1);
    QSignalSpy progress(Ui(form).Worker, &TRunThread::Progress);
    Ui(form).ButtoStartTest->click();
    ASSERT_TRUE(progress.wait(10000));
    ASSERT_TRUE(progress.wait(10000));  // inside the sort, with its temp files open
    const std::string data = AbsolutePath(DataFileName);
    const std::map<int, std::string> ui = OpenFiles("/proc/thread-self/fd");
    // The worker: the one thread whose table holds the data file.
    std::map<int, std::string> worker;
    int holders = 0;
    for (const auto& task : std::filesystem::directory_iterator("/proc/self/task")) {
        const std::map<int, std::string> files = OpenFiles(task.path().string() + "/fd");
        if (Holding(files, data) > 0) {
            EXPECT_EQ(Holding(files, data), 1);
            worker = files;
            ++holders;
        }
    }
    EXPECT_EQ(holders, 1);
    const std::vector<std::string> own = {data, AbsolutePath(TempFileName(1)), AbsolutePath(TempFileName(2))};
    for (const std::string& name : own) {
        EXPECT_EQ(Holding(ui, name), 0) << name;
    }
    for (const auto& [fd, name] : worker) {
        EXPECT_TRUE(fd <= 2 || name == "anon_inode:[eventfd]" || std::count(own.begin(), own.end(), name) == 1)
            << fd << ": " << name;
    }
    WaitForEnd();
    EXPECT_TRUE(Messages.isEmpty()) << Messages.join('\n').toStdString();
}

// The one check before a run, on the side that starts it, refuses settings that can't
// be run: a product past 32 bits or an unknown method, before any file is touched;
// the worker then runs the good settings it is given.
TEST(RunThreadAlone, RunsTheSettingsTheCheckPasses) {
    TTempDir dir;
    TRunThread worker;
    ASSERT_TRUE(worker.CreateDataFile(false).isEmpty());
    WriteBytes(DataFileName, std::string(8, 'd'));
    const auto settingsOf = [](std::int32_t step, std::int32_t testsCount, int ways) {
        TRunSettings settings;
        settings.Step = step;
        settings.TestsCount = testsCount;
        settings.Method.Ways = ways;
        return settings;
    };
    const struct {
        std::int32_t step, tests;
        int ways;
        QString message;
    } refused[] = {
        {65536, 32768, 2, QStringLiteral("Шаг тестов (65536), умноженный на количество тестов (32768), не помещается")},
        {10, 2, 17, QStringLiteral("Число путей слияния должно быть от 2 до 16, задано 17")},
    };
    for (const auto& c : refused) {
        QString error;
        try {
            CheckRun(settingsOf(c.step, c.tests, c.ways), TRunOptions{});
        } catch (...) {
            error = ErrorMessage(std::current_exception());
        }
        EXPECT_TRUE(error.startsWith(c.message)) << error.toStdString();
    }
    EXPECT_EQ(ReadBytes(DataFileName).size(), 8u);

    // The reports queued into this thread, as the window receives them.
    QObject receiver;
    int tests = 0;
    std::vector<QString> ends;
    QObject::connect(&worker, &TRunThread::TestDone, &receiver, [&](const TTestRow&) { ++tests; },
                     Qt::QueuedConnection);
    QObject::connect(&worker, &TRunThread::RunEnded, &receiver, [&](const QString& error) { ends.push_back(error); },
                     Qt::QueuedConnection);
    const TRunSettings good = settingsOf(10, 2, 2);
    CheckRun(good, TRunOptions{});
    worker.StartRun(good);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !ends.empty(); }, 60000)) << "the run never ended";
    EXPECT_TRUE(ends.front().isEmpty()) << ends.front().toStdString();
    EXPECT_EQ(tests, 2);
}

}  // namespace
}  // namespace kelvaro::test
