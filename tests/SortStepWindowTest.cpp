#include "FormFixture.h"
#include "ProgramTranslation.h"
#include "SaveDialog.h"
#include "SortStepView.h"
#include "SortStepWindow.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QImageWriter>
#include <QLineEdit>
#include <QSpinBox>
#include <QSlider>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QLabel>
#include <QTest>
#include <QTimer>
#include <QScopeGuard>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <sys/stat.h>

namespace kelvaro::test {
namespace {

using Values = std::vector<std::int32_t>;

TSortStepView* ViewOf(const QWidget& window) { return Part<TSortStepView>(window, "SortStepView"); }

// A step window on its own, its data the worst case or random as Worst says.
class SortStepWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        SetErrorPresenter([this](QWidget*, const QString& message) { Messages << message; });
        TSortStepHooks hooks;
        hooks.WorstData = [this] { return Worst; };
        hooks.Choice = [this] { return Choice; };
        Window = std::make_unique<TSortStepWindow>(nullptr, std::move(hooks));
    }
    void TearDown() override {
        Window.reset();
        SetErrorPresenter({});
    }
    TSortStepWindow& Opened() {
        Window->Open();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(Window.get()));
        return *Window;
    }
    // The colour drawn inside bar index of file, clear of its number and outlines.
    QRgb BarPixel(const QImage& view, int file, std::int64_t index) const {
        const QRect bar = ViewOf(*Window)->BarRect(file, index);
        EXPECT_GE(bar.height(), 6) << "file " << file << ", value " << index;
        return view.pixel(bar.left() + 3, bar.bottom() - 3) & 0xFFFFFF;
    }

    TTempDir Dir;
    // The window's Russian, its plural forms as the program loads them.
    TProgramTranslation Plurals{"ru"};
    QStringList Messages;
    bool Worst = false;
    TMethodChoice Choice;
    std::unique_ptr<TSortStepWindow> Window;
};

TEST_F(SortStepWindowTest, StatusAtTheStartAfterPageDownAndAtTheEnd) {
    TSortStepWindow& window = Opened();
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Ход сортировки"));
    EXPECT_EQ(Part<QSpinBox>(window, "SpinValues")->value(), 16);
    EXPECT_EQ(Part<QLabel>(window, "LabelStatus")->text(), QStringLiteral("Проход 0 из 4 · длина серии 1 · вызов 0 из 264"));
    EXPECT_EQ(Part<QLabel>(window, "LabelOperation")->text(), QStringLiteral("Перед сортировкой: данные в TestFile.txt"));
    QTest::keyClick(ViewOf(window), Qt::Key_PageDown);
    EXPECT_EQ(Part<QLabel>(window, "LabelStatus")->text(), QStringLiteral("Проход 1 из 4 · длина серии 1 · вызов 1 из 264"));
    const std::int32_t first = window.Record().Data()[0];
    EXPECT_EQ(Part<QLabel>(window, "LabelOperation")->text(),
              QStringLiteral("Распределение: %1 из TestFile.txt, серия 1 · TestFile.txt с начала, "
                             "TempFile1.txt очищен, TempFile2.txt очищен")
                  .arg(first));
    QTest::keyClick(ViewOf(window), Qt::Key_Right);
    EXPECT_EQ(Part<QLabel>(window, "LabelOperation")->text(), QStringLiteral("Распределение: %1 → TempFile1.txt, серия 1").arg(first));
    QTest::keyClick(ViewOf(window), Qt::Key_End);
    EXPECT_EQ(Part<QLabel>(window, "LabelStatus")->text(), QStringLiteral("Проход 4 из 4 · длина серии 8 · вызов 264 из 264"));
    Values sorted = window.Record().Data();
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(ViewOf(window)->State().Contents[0], sorted);
    EXPECT_TRUE(Messages.isEmpty()) << Messages.join('\n').toStdString();
}

TEST_F(SortStepWindowTest, KeysMoveThroughTheReplay) {
    TSortStepWindow& window = Opened();
    ASSERT_EQ(window.Record().Steps(), 264);
    const struct {
        std::int64_t from;
        Qt::Key key;
        std::int64_t to;
    } cases[] = {
        {0, Qt::Key_Right, 1},      {5, Qt::Key_Left, 4},      {0, Qt::Key_Left, 0},     {264, Qt::Key_Right, 264},
        {0, Qt::Key_PageDown, 1},   {1, Qt::Key_PageDown, 67}, {70, Qt::Key_PageDown, 133},
        {250, Qt::Key_PageDown, 264}, {67, Qt::Key_PageUp, 1}, {70, Qt::Key_PageUp, 67}, {1, Qt::Key_PageUp, 0},
        {100, Qt::Key_Home, 0},     {3, Qt::Key_End, 264},
    };
    for (const auto& c : cases) {
        window.SetStep(c.from);
        QTest::keyClick(ViewOf(window), c.key);  // the replay has the focus; the keys reach the window
        EXPECT_EQ(window.Step(), c.to) << "from " << c.from << ", key " << std::hex << int(c.key);
    }
    // Space plays and pauses; play goes on by the timer alone and stops at the end.
    window.SetStep(0);
    Part<QSlider>(window, "SliderSpeed")->setValue(Part<QSlider>(window, "SliderSpeed")->maximum());
    QTest::keyClick(&window, Qt::Key_Space);
    EXPECT_TRUE(window.IsPlaying());
    QTest::keyClick(&window, Qt::Key_Space);
    EXPECT_FALSE(window.IsPlaying());
    const std::int64_t paused = window.Step();
    QTest::qWait(50);
    EXPECT_EQ(window.Step(), paused);
    Part<QPushButton>(window, "ButtonPlay")->click();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !window.IsPlaying(); }, 20000));
    EXPECT_EQ(window.Step(), 264);
    // The buttons never take the focus from the replay.
    Part<QPushButton>(window, "ButtonBack")->click();
    EXPECT_EQ(window.Step(), 263);
    EXPECT_EQ(Part<QPushButton>(window, "ButtonBack")->focusPolicy(), Qt::NoFocus);
    EXPECT_EQ(Part<QPushButton>(window, "ButtonPlay")->focusPolicy(), Qt::NoFocus);
}

TEST_F(SortStepWindowTest, BackShowsWhatForwardShowed) {
    TSortStepWindow& window = Opened();
    Part<QSpinBox>(window, "SpinValues")->setValue(5);
    Part<QPushButton>(window, "ButtonNewData")->click();
    const std::int64_t steps = window.Record().Steps();
    ASSERT_EQ(steps, 3 * 22);
    struct TFrame {
        QString status, operation;
        QImage image;
    };
    std::vector<TFrame> forward;
    for (std::int64_t step = 0; step <= steps; ++step) {
        ASSERT_EQ(window.Step(), step);
        forward.push_back({Part<QLabel>(window, "LabelStatus")->text(), Part<QLabel>(window, "LabelOperation")->text(), window.FrameImage()});
        QTest::keyClick(ViewOf(window), Qt::Key_Right);
    }
    for (std::int64_t step = steps; step >= 0; --step) {
        ASSERT_EQ(window.Step(), step);
        const TFrame& seen = forward[std::size_t(step)];
        ASSERT_EQ(Part<QLabel>(window, "LabelStatus")->text(), seen.status);
        ASSERT_EQ(Part<QLabel>(window, "LabelOperation")->text(), seen.operation);
        ASSERT_TRUE(window.FrameImage() == seen.image) << "step " << step;
        QTest::keyClick(ViewOf(window), Qt::Key_Left);
    }
}

TEST_F(SortStepWindowTest, RunsAreColouredInTheirPass) {
    Worst = true;  // 16 ... 1: every bar tall enough to look inside
    TSortStepWindow& window = Opened();
    ASSERT_EQ(window.Record().Data().front(), 16);
    const QRgb blue = TSortStepView::RunColour(0).rgb() & 0xFFFFFF;
    const QRgb orange = TSortStepView::RunColour(1).rgb() & 0xFFFFFF;
    // Pass 1 deals runs of one value: neighbours differ.
    window.SetStep(window.Record().PassStart(1) + 1);
    QImage view = ViewOf(window)->grab().toImage();
    EXPECT_EQ(BarPixel(view, 0, 0), blue);
    EXPECT_EQ(BarPixel(view, 0, 1), orange);
    EXPECT_EQ(BarPixel(view, 0, 2), blue);
    // Pass 2, after its distribution: runs of two in every file.
    window.SetStep(window.Record().PassStart(2) + 2 * 16 - 1);
    view = ViewOf(window)->grab().toImage();
    for (int file = 0; file < 3; ++file) {
        EXPECT_EQ(BarPixel(view, file, 0), BarPixel(view, file, 1)) << "file " << file;
        EXPECT_NE(BarPixel(view, file, 1), BarPixel(view, file, 2)) << "file " << file;
        EXPECT_EQ(BarPixel(view, file, 2), BarPixel(view, file, 3)) << "file " << file;
    }
    // At the end of pass 2's merge the data file holds runs of four.
    window.SetStep(window.Record().PassEnd(2));
    view = ViewOf(window)->grab().toImage();
    EXPECT_EQ(BarPixel(view, 0, 0), BarPixel(view, 0, 3));
    EXPECT_NE(BarPixel(view, 0, 3), BarPixel(view, 0, 4));
    EXPECT_EQ(BarPixel(view, 0, 4), BarPixel(view, 0, 7));
}

TEST_F(SortStepWindowTest, WorstCaseIsReadWhenTheDataAreMade) {
    TSortStepWindow& window = Opened();
    Worst = true;
    Part<QSpinBox>(window, "SpinValues")->setValue(3);
    Part<QPushButton>(window, "ButtonNewData")->click();
    EXPECT_EQ(window.Record().Data(), (Values{3, 2, 1}));
    EXPECT_EQ(Part<QLabel>(window, "LabelStatus")->text(), QStringLiteral("Проход 0 из 2 · длина серии 1 · вызов 0 из 28"));
    // The sort's files are in the window's own folder, none in the current one.
    EXPECT_TRUE(QFileInfo::exists(window.Folder() + QStringLiteral("/TestFile.txt")));
    EXPECT_TRUE(QFileInfo::exists(window.Folder() + QStringLiteral("/TempFile2.txt")));
    EXPECT_TRUE(QDir::current().entryList(QDir::Files).isEmpty());
    Worst = false;
    Part<QSpinBox>(window, "SpinValues")->setValue(64);
    Part<QPushButton>(window, "ButtonNewData")->click();
    EXPECT_EQ(window.Record().Steps(), 6 * (4 * 64 + 2));
}

TEST_F(SortStepWindowTest, SavedPictureIsTheWindowsOwnRendering) {
    TSortStepWindow& window = Opened();
    window.SetStep(100);
    const QImage frame = window.FrameImage().convertToFormat(QImage::Format_RGB32);
    window.SaveFrame(QStringLiteral("frame.png"));
    window.SaveFrame(QStringLiteral("frame.BMP"));
    const std::vector<unsigned char> png = ReadBytes("frame.png");
    ASSERT_GT(png.size(), 8u);
    EXPECT_EQ(std::memcmp(png.data(), "\x89PNG", 4), 0);
    EXPECT_EQ(QImage(QStringLiteral("frame.png")).convertToFormat(QImage::Format_RGB32), frame);
    const std::vector<unsigned char> bmp = ReadBytes("frame.BMP");
    ASSERT_GT(bmp.size(), 2u);
    EXPECT_EQ(std::memcmp(bmp.data(), "BM", 2), 0);
    EXPECT_EQ(QImage(QStringLiteral("frame.BMP")).convertToFormat(QImage::Format_RGB32), frame);
    EXPECT_EQ(frame.size(), Part<QWidget>(window, "Frame")->size());

    // Through the button and the program's save dialog.
    QTimer::singleShot(0, &window, [&window] {
        auto* dialog = Part<TSaveDialog>(window, "SavePictureDialog");
        ASSERT_NE(dialog, nullptr);
        auto* name = Part<QLineEdit>(*dialog, "fileNameEdit");
        ASSERT_NE(name, nullptr);
        name->setText(QStringLiteral("chosen.png"));
        static_cast<QDialog*>(dialog)->accept();
    });
    Part<QPushButton>(window, "ButtonSavePicture")->click();
    EXPECT_EQ(QImage(QStringLiteral("chosen.png")).convertToFormat(QImage::Format_RGB32), frame);
    EXPECT_EQ(window.findChild<TSaveDialog*>(), nullptr);  // made when used, gone after
    EXPECT_TRUE(Messages.isEmpty()) << Messages.join('\n').toStdString();

    // A named pipe is no picture file: refused as the chart's export refuses it.
    ASSERT_EQ(::mkfifo("pipe.png", 0600), 0);
    try {
        window.SaveFrame(QStringLiteral("pipe.png"));
        ADD_FAILURE() << "saved over a named pipe";
    } catch (const std::runtime_error& error) {
        EXPECT_EQ(QString::fromStdString(error.what()),
                  QStringLiteral("Не удалось сохранить картинку в файл \"%1\": это именованный канал, а не обычный файл")
                      .arg(QFileInfo(QStringLiteral("pipe.png")).absoluteFilePath()));
    }
}

TMethodChoice Choosing(int ways, TInitialRuns runs, std::int32_t memory, std::int32_t block) {
    TMethodChoice choice;
    choice.Method.Ways = ways;
    choice.Method.Runs = runs;
    choice.Method.Memory = memory;
    choice.Method.Block = block;
    return choice;
}

TEST_F(SortStepWindowTest, MethodsRowsTheirFormationAndTheirTexts) {
    Worst = true;  // 16 ... 1
    Choice = Choosing(4, TInitialRuns::InMemory, 4, 1);
    TSortStepWindow& window = Opened();
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Ход сортировки — %1").arg(MethodTitle(Choice)));
    const std::int64_t calls = window.Record().CallSteps();
    EXPECT_EQ(window.Record().Steps(), calls + 4);  // a sort in memory for each chunk of 4
    // The data file, four temp files and the memory.
    EXPECT_EQ(ViewOf(window)->State().Contents.size(), 5u);
    EXPECT_EQ(Part<QLabel>(window, "LabelStatus")->text(), QStringLiteral("Проход 0 из 1 · длина серии 4 · вызов 0 из %1").arg(calls));
    window.SetStep(4);
    EXPECT_EQ(Part<QLabel>(window, "LabelOperation")->text(), QStringLiteral("Сортировка в памяти: прочитано 13 из TestFile.txt"));
    const auto memoryHeights = [&] {
        std::vector<int> heights;
        for (std::int64_t i = 0; i < 4; ++i) {
            heights.push_back(ViewOf(window)->BarRect(5, i).height());
        }
        return heights;
    };
    std::vector<int> held = memoryHeights();
    EXPECT_TRUE(std::is_sorted(held.rbegin(), held.rend())) << "read as they stand: 16, 15, 14, 13";
    EXPECT_GT(held[0], held[3]);
    QTest::keyClick(ViewOf(window), Qt::Key_Right);
    EXPECT_EQ(Part<QLabel>(window, "LabelOperation")->text(), QStringLiteral("Сортировка в памяти: 4 значения"));
    EXPECT_EQ(Part<QLabel>(window, "LabelStatus")->text(), QStringLiteral("Проход 0 из 1 · длина серии 4 · вызов 4 из %1").arg(calls));
    held = memoryHeights();
    EXPECT_TRUE(std::is_sorted(held.begin(), held.end())) << "sorted in memory";
    QTest::keyClick(ViewOf(window), Qt::Key_Right);
    EXPECT_EQ(Part<QLabel>(window, "LabelOperation")->text(),
              QStringLiteral("Сортировка в памяти: 13 → TempFile1.txt, серия 1"));
    EXPECT_EQ(ViewOf(window)->BarRect(5, 3), QRect());  // 13 has left memory
    QTest::keyClick(ViewOf(window), Qt::Key_End);
    EXPECT_EQ(Part<QLabel>(window, "LabelStatus")->text(),
              QStringLiteral("Проход 1 из 1 · длина серии 4 · вызов %1 из %1").arg(calls));
    Values sorted = window.Record().Data();
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(ViewOf(window)->State().Contents[0], sorted);

    // Runs from the data name their count; a block is one call moving its values.
    Choice = Choosing(2, TInitialRuns::Natural, 1024, 1);
    Part<QPushButton>(window, "ButtonNewData")->click();
    EXPECT_EQ(Part<QLabel>(window, "LabelStatus")->text(),
              QStringLiteral("Проход 0 из 4 · 16 серий · вызов 0 из %1").arg(window.Record().CallSteps()));
    QTest::keyClick(ViewOf(window), Qt::Key_Right);
    EXPECT_EQ(Part<QLabel>(window, "LabelOperation")->text(),
              QStringLiteral("Естественные серии: 16 из TestFile.txt, серия 1 · TestFile.txt с начала"));
    Choice = Choosing(2, TInitialRuns::Straight, 1024, 4);
    Part<QPushButton>(window, "ButtonNewData")->click();
    EXPECT_EQ(ViewOf(window)->State().Contents.size(), 3u);
    QTest::keyClick(ViewOf(window), Qt::Key_Right);
    EXPECT_EQ(Part<QLabel>(window, "LabelOperation")->text(),
              QStringLiteral("Распределение: блок из 4 значений: 16, 15, 14, 13 из TestFile.txt, серии 1–4 · "
                             "TestFile.txt с начала, TempFile1.txt очищен, TempFile2.txt очищен"));
    EXPECT_EQ(ViewOf(window)->State().MovedFrom.size(), 4u);
    EXPECT_EQ(ViewOf(window)->State().InHand.size(), 4u);
    EXPECT_TRUE(Messages.isEmpty()) << Messages.join('\n').toStdString();
}

// The lengths of the ascending runs values holds, each as long as it goes.
std::vector<std::uint64_t> AscendingRuns(const Values& values) {
    std::vector<std::uint64_t> runs;
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (i == 0 || values[i] < values[i - 1]) {
            runs.push_back(0);
        }
        ++runs.back();
    }
    return runs;
}

// Natural runs are found again on every pass: as each scheme's first merge phase
// begins, every temp file it reads shows as its runs the ascending runs it holds, two
// runs dealt onto it that met and joined as one.
TEST_F(SortStepWindowTest, NaturalRunsShowAsTheFilesHoldThem) {
    for (const TMergeScheme scheme :
         {TMergeScheme::TwoPhase, TMergeScheme::Balanced, TMergeScheme::Polyphase, TMergeScheme::Cascade}) {
        SCOPED_TRACE(int(scheme));
        Choice = Choosing(2, TInitialRuns::Natural, 1024, 1);
        Choice.Method.Scheme = scheme;
        TSortStepWindow& window = Opened();
        const TSortRecord& record = window.Record();
        if (record.Passes() == 0) {  // random data that came in one run: nothing dealt
            window.close();
            continue;
        }
        std::int64_t step = 1;
        while (step < record.Steps() && record.StateAt(step).Phase != TSortPhase::Merge) {
            ++step;
        }
        window.SetStep(step);
        const TSortState& state = ViewOf(window)->State();
        ASSERT_EQ(state.Phase, TSortPhase::Merge);
        std::size_t values = 0;
        for (std::size_t file = 1; file < state.Contents.size(); ++file) {
            if (std::count(state.Outputs.begin(), state.Outputs.end(), int(file)) > 0) {
                continue;  // an output shows its runs as the phase leaves them
            }
            EXPECT_EQ(state.Runs[file], AscendingRuns(state.Contents[file])) << "file " << file;
            values += state.Contents[file].size();
        }
        EXPECT_EQ(values, record.Data().size());
        window.close();
    }
    EXPECT_TRUE(Messages.isEmpty()) << Messages.join('\n').toStdString();
}

// A polyphase sort of the window's 16 values on the default sort's three files: 16
// runs on the way to the perfect 21 (13 and 8), so five dummy runs, six phases, the
// phase's output marked, and the sorted data in the data file at the end.
TEST_F(SortStepWindowTest, PolyphaseShowsItsPhasesOutputsAndDummyRuns) {
    Choice = Choosing(2, TInitialRuns::Straight, 1024, 1);
    Choice.Method.Scheme = TMergeScheme::Polyphase;
    TSortStepWindow& window = Opened();
    const TSortRecord& record = window.Record();
    EXPECT_EQ(record.Passes(), 6);
    EXPECT_EQ(ViewOf(window)->State().Contents.size(), 3u);
    QTest::keyClick(ViewOf(window), Qt::Key_Right);
    EXPECT_EQ(Part<QLabel>(window, "LabelStatus")->text(),
              QStringLiteral("Распределение · 16 серий · вызов 1 из %1").arg(record.CallSteps()));
    // The first merge phase: the dummy runs sit on the temp files, the data file is written.
    QTest::keyClick(ViewOf(window), Qt::Key_PageDown);  // to the first phase's start
    EXPECT_EQ(ViewOf(window)->State().Step, record.PassStart(1));
    const TSortState& first = ViewOf(window)->State();
    ASSERT_EQ(first.Dummies.size(), 3u);
    EXPECT_EQ(first.Dummies[1] + first.Dummies[2], 5u);
    EXPECT_EQ(first.Outputs, (std::vector<int>{0}));
    EXPECT_EQ(Part<QLabel>(window, "LabelStatus")->text().left(12), QStringLiteral("Фаза 1 из 6 "));
    EXPECT_EQ(ViewOf(window)->FileCaption(0), QStringLiteral("запись, размер %1").arg(first.Contents[0].size()));
    EXPECT_TRUE(ViewOf(window)->FileCaption(1).contains(QStringLiteral("фиктивных")) ||
                ViewOf(window)->FileCaption(2).contains(QStringLiteral("фиктивных")));
    QTest::keyClick(ViewOf(window), Qt::Key_End);
    Values sorted = record.Data();
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(ViewOf(window)->State().Contents[0], sorted);
    // Back to the start and forward again: the same states.
    const TSortState end = ViewOf(window)->State();
    QTest::keyClick(ViewOf(window), Qt::Key_Home);
    QTest::keyClick(ViewOf(window), Qt::Key_End);
    EXPECT_TRUE(ViewOf(window)->State() == end);
    EXPECT_TRUE(Messages.isEmpty()) << Messages.join('\n').toStdString();
}

// A memory formation whose M holds every value would make one run and no merge: the
// window sorts with M a quarter of its values instead, and says so; an M smaller than
// the values is the user's and stays.
TEST_F(SortStepWindowTest, MemoryThatHoldsEveryValueIsAQuarterOfThem) {
    const struct {
        TInitialRuns Runs;
        std::int32_t Memory;
        int Values;
        std::int32_t Used;
    } cases[] = {{TInitialRuns::InMemory, 1024, 16, 4},
                 {TInitialRuns::Replacement, 1024, 16, 4},
                 {TInitialRuns::InMemory, 16, 16, 4},
                 {TInitialRuns::InMemory, 1024, 5, 2},
                 {TInitialRuns::InMemory, 8, 16, 8}};
    for (const auto& c : cases) {
        Choice = Choosing(2, c.Runs, c.Memory, 1);
        Window = nullptr;
        SetUp();
        Part<QSpinBox>(*Window, "SpinValues")->setValue(c.Values);
        TSortStepWindow& window = Opened();
        const std::string what = "M = " + std::to_string(c.Memory) + ", " + std::to_string(c.Values) + " values";
        EXPECT_EQ(window.Record().Method().Memory, c.Used) << what;
        EXPECT_GT(window.Record().Passes(), 0) << what;
        const QString status = Part<QLabel>(window, "LabelStatus")->text();
        const bool lowered = c.Used != c.Memory;
        EXPECT_EQ(status.endsWith(QStringLiteral(" · память M = %1, четверть значений").arg(c.Used)), lowered)
            << what << ": " << status.toStdString();
        EXPECT_TRUE(window.windowTitle().contains(QStringLiteral("(M = %1)").arg(c.Used))) << what;
    }
}

// A method of more than one thread is recorded on one, the calls as one thread makes
// them, and the status says so; the title names the method as it ran. One thread, the
// default's, is shown as ever.
TEST_F(SortStepWindowTest, MethodOfMoreThreadsIsShownOnOne) {
    const std::int64_t steps = Opened().Record().Steps();
    const QString plain = Part<QLabel>(*Window, "LabelStatus")->text();
    EXPECT_FALSE(plain.contains(QStringLiteral("поток"))) << plain.toStdString();
    for (const int threads : {2, 5}) {
        Choice = TMethodChoice{};
        Choice.Method.Threads = threads;
        Window = nullptr;
        SetUp();
        TSortStepWindow& window = Opened();
        EXPECT_EQ(window.Record().Method(), TSortMethod{}) << threads;
        EXPECT_EQ(window.Record().Steps(), steps) << threads;
        EXPECT_EQ(window.windowTitle(), QStringLiteral("Ход сортировки")) << threads;
        EXPECT_EQ(Part<QLabel>(window, "LabelStatus")->text(),
                  plain + QStringLiteral(" · пошаговый показ идёт в одном потоке"))
            << threads;
        window.StepForward();
        EXPECT_TRUE(Part<QLabel>(window, "LabelStatus")->text().endsWith(
            QStringLiteral(" · пошаговый показ идёт в одном потоке")))
            << threads;
    }
    EXPECT_TRUE(Messages.isEmpty()) << Messages.join('\n').toStdString();
}

// Opened again after the method, the data or the worst-case box changed, the window
// shows a sort of what is chosen now; unchanged, it keeps its replay where it was.
TEST_F(SortStepWindowTest, OpenedAgainAfterAChangeMakesItsDataAnew) {
    TSortStepWindow& window = Opened();
    window.SetStep(5);
    window.close();
    window.Open();
    EXPECT_EQ(window.Step(), 5);
    Choice = Choosing(3, TInitialRuns::Straight, 1024, 1);
    window.close();
    window.Open();
    EXPECT_EQ(window.Record().Method(), Choice.Method);
    EXPECT_EQ(window.Step(), 0);
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Ход сортировки — 3 пути"));
    Worst = true;
    window.close();
    window.Open();
    const Values data = window.Record().Data();
    EXPECT_TRUE(std::is_sorted(data.rbegin(), data.rend())) << "the worst case, made anew";
}

// The picture's format is the one its name's extension names, when Qt writes it; a
// name without one is PNG; any other extension is refused, nothing written.
TEST_F(SortStepWindowTest, PictureFormatFollowsTheExtension) {
    TSortStepWindow& window = Opened();
    const struct {
        const char* Name;
        const char* Format;  // Qt's name of it, nullptr when refused
        const char* Magic;
    } cases[] = {{"pic.jpg", "jpg", "\xFF\xD8\xFF"}, {"pic.JPEG", "jpeg", "\xFF\xD8\xFF"},
                 {"pic.png", "png", "\x89PNG"},       {"pic.bmp", "bmp", "BM"},
                 {"pic", "png", "\x89PNG"},           {"pic.txt", nullptr, nullptr},
                 {"pic.svg", nullptr, nullptr}};
    for (const auto& c : cases) {
        const QString name = QString::fromLatin1(c.Name);
        Messages.clear();
        if (c.Format == nullptr) {
            RunGuarded(&window, [&] { window.SaveFrame(name); });
            ASSERT_EQ(Messages.size(), 1) << c.Name;
            EXPECT_EQ(Messages[0], QStringLiteral("Не удалось сохранить картинку в файл \"%1\": формат «%2» не "
                                                  "поддерживается, выберите .png, .bmp или .jpg")
                                       .arg(QFileInfo(name).absoluteFilePath(), QFileInfo(name).suffix()));
            EXPECT_FALSE(QFileInfo::exists(name)) << c.Name;
            continue;
        }
        if (!QImageWriter::supportedImageFormats().contains(QByteArray(c.Format))) {
            ADD_FAILURE() << "Qt here writes no " << c.Format;
            continue;
        }
        window.SaveFrame(name);
        const std::vector<unsigned char> bytes = ReadBytes(c.Name);
        ASSERT_GT(bytes.size(), 8u) << c.Name;
        EXPECT_EQ(std::memcmp(bytes.data(), c.Magic, std::strlen(c.Magic)), 0) << c.Name;
        EXPECT_TRUE(Messages.isEmpty()) << Messages.join('\n').toStdString();
    }
}

// Replacement selection on 16 ... 1 with M = 4: every value read once the first is
// written lies below it and goes into the next run; memory's row fills those in their
// own colour, the others as any value in hand.
TEST_F(SortStepWindowTest, ReplacementSelectionsNextRunIsMarkedInMemory) {
    Worst = true;
    Choice = Choosing(2, TInitialRuns::Replacement, 4, 1);
    TSortStepWindow& window = Opened();
    const QRgb inHand = QColor(150, 200, 150).rgb() & 0xFFFFFF;
    const QRgb nextRun = QColor(170, 190, 235).rgb() & 0xFFFFFF;
    int marked = 0;
    for (std::int64_t step = 1; step <= window.Record().FormationSteps(); ++step) {
        window.SetStep(step);
        const TSortState& state = ViewOf(window)->State();
        const QImage view = ViewOf(window)->grab().toImage();
        for (std::size_t i = 0; i < state.InHand.size(); ++i) {
            if (state.InHand[i].Value < 4) continue;  // a bar too low to look inside
            const bool next = i < state.NextRun.size() && state.NextRun[i];
            EXPECT_EQ(BarPixel(view, 3, std::int64_t(i)), next ? nextRun : inHand) << "step " << step << ", " << i;
            marked += next;
        }
    }
    EXPECT_GT(marked, 10);
    window.SetStep(window.Record().FormationSteps() + 1);
    EXPECT_TRUE(ViewOf(window)->State().NextRun.empty());
    EXPECT_TRUE(Messages.isEmpty()) << Messages.join('\n').toStdString();
}

TEST_F(SortStepWindowTest, SixteenWaysFitTheirRowsIntoTheWindow) {
    Choice = Choosing(16, TInitialRuns::Straight, 1024, 1);
    TSortStepWindow& window = Opened();
    Part<QSpinBox>(window, "SpinValues")->setValue(64);
    Part<QPushButton>(window, "ButtonNewData")->click();
    window.SetStep(window.Record().PassEnd(1) - 70);  // mid-merge: every temp file holds values
    ASSERT_EQ(ViewOf(window)->State().Contents.size(), 17u);
    const QRect view = ViewOf(window)->rect();
    int previousBottom = -1;
    for (int file = 0; file <= 16; ++file) {
        const QRect bar = ViewOf(window)->BarRect(file, 0);
        ASSERT_FALSE(bar.isEmpty()) << "file " << file;
        EXPECT_TRUE(view.contains(bar)) << "file " << file;
        EXPECT_GT(bar.top(), previousBottom) << "file " << file;  // rows don't overlap
        previousBottom = bar.bottom();
    }
    // The temp files emptied at a distribution's start are named as a range, and no
    // text widens the window past its designed size.
    window.SetStep(window.Record().PassStart(1));
    EXPECT_TRUE(Part<QLabel>(window, "LabelOperation")->text().endsWith(
        QStringLiteral("TestFile.txt с начала, TempFile1.txt … TempFile16.txt очищены")))
        << Part<QLabel>(window, "LabelOperation")->text().toStdString();
    EXPECT_LE(window.minimumSizeHint().width(), 900);
    EXPECT_EQ(window.width(), 900);
}

// The names' column is as wide as the widest caption of the whole replay from its
// start: the bars stay where they are from step to step (a scheme's captions grow by
// "запись" and its dummy runs after step 0), and every caption fits left of them.
TEST_F(SortStepWindowTest, BarsKeepTheirPlacesThroughTheReplay) {
    const struct {
        const char* Name;
        TMergeScheme Scheme;
        int Ways;
        TInitialRuns Runs;
    } cases[] = {{"two-phase, 2 ways", TMergeScheme::TwoPhase, 2, TInitialRuns::Straight},
                 {"balanced, 3 ways", TMergeScheme::Balanced, 3, TInitialRuns::Straight},
                 {"polyphase, 2 ways", TMergeScheme::Polyphase, 2, TInitialRuns::Straight},
                 {"polyphase, 4 ways, replacement", TMergeScheme::Polyphase, 4, TInitialRuns::Replacement},
                 {"cascade, 5 ways", TMergeScheme::Cascade, 5, TInitialRuns::Natural}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        Choice = Choosing(c.Ways, c.Runs, 4, 1);
        Choice.Method.Scheme = c.Scheme;
        TSortStepWindow& window = Opened();
        TSortStepView* view = ViewOf(window);
        window.SetStep(0);
        const int left = view->BarRect(0, 0).left();
        ASSERT_GT(left, 0);
        const int files = int(view->State().Contents.size());
        for (std::int64_t step = 0; step <= window.Record().Steps(); ++step) {
            window.SetStep(step);
            if (!view->State().Contents[0].empty()) {
                ASSERT_EQ(view->BarRect(0, 0).left(), left) << "step " << step;
            }
            for (int file = 0; file < files; ++file) {
                ASSERT_LT(8 + view->fontMetrics().horizontalAdvance(view->FileCaption(file)), left)
                    << "step " << step << ": " << view->FileCaption(file).toStdString();
            }
        }
        window.SetStep(1);
        EXPECT_EQ(view->BarRect(0, 0).left(), left);
        window.close();
    }
    EXPECT_TRUE(Messages.isEmpty()) << Messages.join('\n').toStdString();
}

// The balanced scheme's 8 ways, 17 rows: the window fits a 1024 x 768 screen, every row
// keeps the numbers over its bars, and the rows scroll, all of them within reach.
TEST_F(SortStepWindowTest, BalancedEightWaysFitASmallScreenWithTheirNumbers) {
    Choice = Choosing(8, TInitialRuns::Straight, 1024, 1);
    Choice.Method.Scheme = TMergeScheme::Balanced;
    TSortStepWindow& window = Opened();
    window.SetStep(window.Record().PassEnd(1) / 2);  // dealing: the first temp files hold values
    TSortStepView* view = ViewOf(window);
    ASSERT_EQ(view->State().Contents.size(), 17u);
    EXPECT_LE(window.frameGeometry().width(), 1024);
    EXPECT_LE(window.frameGeometry().height(), 768);
    for (int row = 0; row < 17; ++row) {
        EXPECT_TRUE(view->ShowsNumbers(row)) << "row " << row;
    }
    auto* rows = Part<QScrollArea>(window, "ScrollRows");
    ASSERT_NE(rows, nullptr);
    EXPECT_EQ(rows->widget(), view);
    EXPECT_GT(view->height(), rows->viewport()->height());
    EXPECT_EQ(rows->verticalScrollBar()->maximum(), view->height() - rows->viewport()->height());
    EXPECT_EQ(view->width(), rows->viewport()->width());  // no sideways scrolling
    // The last row's bars are there to scroll to.
    window.SetStep(window.Record().PassEnd(1));
    std::int64_t firstFilled = -1;
    for (int file = 1; file < 17 && firstFilled < 0; ++file) {
        if (!view->State().Contents[std::size_t(file)].empty()) firstFilled = file;
    }
    ASSERT_GT(firstFilled, 0);
    EXPECT_TRUE(view->rect().contains(view->BarRect(int(firstFilled), 0)));
    EXPECT_TRUE(Messages.isEmpty()) << Messages.join('\n').toStdString();
}

// A temporary folder that can't be made is said with the system's reason in the
// window's language, and the window has no data.
TEST_F(SortStepWindowTest, TempFolderThatCantBeMadeIsSaidInTheWindowsLanguage) {
    const char* was = std::getenv("TMPDIR");
    const std::string kept = was != nullptr ? was : "";
    const auto restore = qScopeGuard([&] { was != nullptr ? ::setenv("TMPDIR", kept.c_str(), 1) : ::unsetenv("TMPDIR"); });
    ::setenv("TMPDIR", (Dir.Path() + "/missing").c_str(), 1);
    try {
        Window->MakeData();
        ADD_FAILURE() << "made data without a folder";
    } catch (const std::runtime_error& error) {
        EXPECT_EQ(QString::fromUtf8(error.what()),
                  QStringLiteral("Не удалось создать временную папку: Нет такого файла или каталога"));
    }
    EXPECT_FALSE(Window->HasRecord());
}

// The window opened from the main window.
class SortStepFormTest : public FormFixture {};

TEST_F(SortStepFormTest, MenuEntryOpensOneWindowBesideTheMainOne) {
    TFormKelvaro& form = CreateShownForm();
    const QList<QAction*> entries = Ui(form).ChartMenu->actions();
    // A separator, the method's dialog, then this window (the report's entries follow).
    const qsizetype at = entries.indexOf(Ui(form).ActionSortSteps);
    ASSERT_GE(at, 2);
    EXPECT_EQ(Ui(form).ActionSortSteps->text(), QStringLiteral("Ход сортировки…"));
    EXPECT_EQ(entries[at - 1], Ui(form).ActionSortMethod);
    EXPECT_TRUE(entries[at - 2]->isSeparator());
    EXPECT_EQ(Ui(form).SortStepWindow, nullptr);  // made when first opened
    const std::vector<unsigned char> data = ReadBytes("TestFile.txt");

    Ui(form).ActionSortSteps->trigger();
    TSortStepWindow* window = Ui(form).SortStepWindow;
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    EXPECT_TRUE(window->isWindow());
    EXPECT_FALSE(window->isModal());
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_EQ(Part<QLabel>(*window, "LabelStatus")->text(), QStringLiteral("Проход 0 из 4 · длина серии 1 · вызов 0 из 264"));
    Ui(form).ActionSortSteps->trigger();
    EXPECT_EQ(Ui(form).SortStepWindow, window);
    EXPECT_EQ(form.findChildren<TSortStepWindow*>().size(), 1);

    // The main window goes on working beside it, and its files are its own.
    RunToEnd(form);
    EXPECT_EQ(LogLines().size(), 10);
    const std::vector<unsigned char> afterRun = ReadBytes("TestFile.txt");
    const std::vector<unsigned char> temp1 = ReadBytes("TempFile1.txt");
    Part<QPushButton>(*window, "ButtonNewData")->click();
    window->ToEnd();
    EXPECT_EQ(ReadBytes("TestFile.txt"), afterRun);
    EXPECT_EQ(ReadBytes("TempFile1.txt"), temp1);
    EXPECT_NE(QDir(window->Folder()).canonicalPath(), QDir::current().canonicalPath());
    EXPECT_NE(afterRun, data);  // the run did write its data file

    // The worst case of the main window is read as the data are made.
    Ui(form).CheckBoxWorstData->setChecked(true);
    Part<QSpinBox>(*window, "SpinValues")->setValue(4);
    Part<QPushButton>(*window, "ButtonNewData")->click();
    EXPECT_EQ(window->Record().Data(), (Values{4, 3, 2, 1}));

    // The program's data file is never a picture's target.
    try {
        window->SaveFrame(QStringLiteral("TestFile.txt"));
        ADD_FAILURE() << "saved over the data file";
    } catch (const std::runtime_error& error) {
        EXPECT_EQ(QString::fromStdString(error.what()),
                  QStringLiteral("Не удалось сохранить картинку в файл \"%1\": файл используется программой")
                      .arg(QFileInfo(QStringLiteral("TestFile.txt")).absoluteFilePath()));
    }
    EXPECT_EQ(ReadBytes("TestFile.txt"), afterRun);

    form.close();
    EXPECT_FALSE(window->isVisible());
    EXPECT_TRUE(Messages.isEmpty()) << Messages.join('\n').toStdString();
}

TEST_F(SortStepFormTest, TheMainWindowsMethodIsTheReplays) {
    TFormKelvaro& form = CreateShownForm();
    TMethodChoice choice;
    choice.Method.Ways = 3;
    form.SetMethodChoice(choice);
    QAction* entry = nullptr;
    for (QAction* action : form.findChildren<QAction*>()) {
        if (action->text() == QStringLiteral("Ход сортировки…")) {
            entry = action;
        }
    }
    ASSERT_NE(entry, nullptr);
    entry->trigger();
    auto* window = form.findChild<TSortStepWindow*>();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->Record().Method(), choice.Method);
    EXPECT_EQ(window->Record().Files(), 4);
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Ход сортировки — 3 пути"));
    EXPECT_TRUE(QFileInfo::exists(window->Folder() + QStringLiteral("/TempFile3.txt")));
    EXPECT_FALSE(QFileInfo::exists(QStringLiteral("TempFile3.txt")));
    EXPECT_TRUE(Messages.isEmpty()) << Messages.join('\n').toStdString();
}

TEST_F(SortStepFormTest, CtrlTOpensTheWindow) {
    TFormKelvaro& form = CreateShownForm();
    form.activateWindow();
    if (!QTest::qWaitForWindowActive(&form)) {
        GTEST_SKIP() << "the platform gives no window the focus, so no shortcut can reach one";
    }
    QTest::keyClick(&form, Qt::Key_T, Qt::ControlModifier);
    ASSERT_NE(Ui(form).SortStepWindow, nullptr);
    EXPECT_TRUE(Ui(form).SortStepWindow->isVisible());
}

}  // namespace
}  // namespace kelvaro::test
