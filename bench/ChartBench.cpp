// Benchmark of the window, run by hand (not by CTest), on the offscreen platform:
//   1. the reset of the theoretical curve (ResetChart) with a full redraw, for curve
//      domains of 10^3, 10^7 and 2^31 - 1 values: the curve as drawn (its own plottable),
//      against a line graph whose data is regenerated for the view at every redraw,
//      and against points held as before (a line graph filled with every point, at
//      10^3); alternated, minimum of 41 (wall and processor time); resident memory
//      after each; then the repaint after one test (one new measured point);
//   2. the hover lookup (tooltip text) on theoretical curves of 10^7 and 2^31 - 1 values;
//   3. a switch of the chart's view (with its full redraw) for a curve of 10^7 values and
//      a run of 100 tests, against the reset of a curve of 10^7 points held as before.
#include "RunTime.h"
#include "MethodModels.h"
#include "RunCost.h"
#include "TestRun.h"
#include "ErrorBoundary.h"
#include "UnitMain.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <string>

using kelvaro::TTestRow;

using Clock = std::chrono::steady_clock;

namespace {

double Seconds(Clock::time_point from) { return std::chrono::duration<double>(Clock::now() - from).count(); }

// Processor time of this thread in seconds: less moved by other processes on the machine.
double ThreadSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
}

// Resident size of the process in MiB (VmRSS).
double ResidentMib() {
    std::ifstream status("/proc/self/status");
    std::string key;
    while (status >> key) {
        if (key == "VmRSS:") {
            double kib = 0;
            status >> kib;
            return kib / 1024;
        }
        std::getline(status, key);
    }
    return -1;
}

// The theoretical curve drawn three ways on the window's chart; each reset is followed
// by a full redraw, as after a run's reset.
class TCurveSides {
public:
    enum TSide { Plottable, Regenerated, Held, NoCurve, SideCount };
    static constexpr const char* Names[SideCount] = {"own plottable", "regenerated graph data", "points held (before)",
                                                     "no curve drawn"};

    explicit TCurveSides(TFormKelvaro& form) : Form_(form), Chart_(form.RunChart().Chart()) {
        Regenerated_ = Chart_->addGraph();
        Held_ = Chart_->addGraph();
        for (QCPGraph* graph : {Regenerated_, Held_}) {
            graph->setName(form.RunChart().Model()->name());
            graph->setPen(form.RunChart().Model()->pen());
            graph->removeFromLegend();
            graph->setVisible(false);
        }
        // The regenerated side: before every redraw, the graph gets the points the curve
        // would draw for the view.
        Connection_ = QObject::connect(Chart_, &QCustomPlot::beforeReplot, [this] {
            if (Regenerated_->visible()) {
                Regenerated_->data()->set(Form_.RunChart().Model()->DrawnPoints(), true);
            }
        });
    }
    ~TCurveSides() {
        QObject::disconnect(Connection_);
        Show(Plottable);
        Chart_->removeGraph(Regenerated_);
        Chart_->removeGraph(Held_);
        Chart_->replot();
    }

    // Only side's curve drawn and in the legend, in the curve's place.
    void Show(TSide side) {
        QCPAbstractPlottable* shown[] = {Form_.RunChart().Model(), Regenerated_, Held_};
        for (int i = 0; i < 3; ++i) {
            shown[i]->setVisible(i == side);
            shown[i]->removeFromLegend();
        }
        shown[side == NoCurve ? Plottable : side]->addToLegend();
        Held_->data()->clear();
        Regenerated_->data()->clear();
    }

    // The reset of a run of last values and the full redraw after it.
    void ResetAndRedraw(TSide side, std::int32_t last) {
        if (side != Held) {
            Form_.RunChart().Reset(last, 1);
        } else {  // as the reset was: every point built, then handed to the graph
            Form_.RunChart().Measured()->Clear();
            Held_->data()->set(QVector<QCPGraphData>(), true);
            Form_.RunChart().Model()->Clear();  // the axes fit the empty chart for the reset's first redraw, as they did
            Chart_->Repaint();
            QVector<QCPGraphData> curve;
            curve.reserve(qsizetype(last) + 1);
            curve.append(QCPGraphData(0, 0));
            for (std::int64_t d = 1; d <= last; ++d) {
                curve.append(QCPGraphData(double(d), double(kelvaro::Log2(static_cast<long double>(d)))));
            }
            Held_->data()->set(curve, true);
            Form_.RunChart().Model()->SetDomain(last, 1);  // the axes fit the same range, from the domain
        }
        Chart_->replot(QCustomPlot::rpImmediateRefresh);
    }

private:
    TFormKelvaro& Form_;
    TChart* Chart_;
    QCPGraph* Regenerated_ = nullptr;
    QCPGraph* Held_ = nullptr;
    QMetaObject::Connection Connection_;
};

void CurveFigures(TFormKelvaro& form) {
    const std::int32_t sizes[] = {1000, 10000000, 2147483647};
    struct Figure {
        double seconds = 1e9;
        double cpu = 1e9;
        double mib = 0;
        bool measured = false;
    };
    Figure figures[TCurveSides::SideCount][3];
    {
        TCurveSides sides(form);
        for (int round = 0; round < 41; ++round) {
            for (int k = 0; k < TCurveSides::SideCount; ++k) {
                const auto side = TCurveSides::TSide((k + round) % TCurveSides::SideCount);  // each side first in turn
                sides.Show(side);
                sides.ResetAndRedraw(side, sizes[0]);  // the legend laid out again, untimed
                for (int size = 0; size < 3; ++size) {
                    if (side == TCurveSides::Held && size > 0) {
                        continue;  // 10^7 held points take 0.4 s and 160 MB: the figure is known
                    }
                    const auto start = Clock::now();
                    const double cpuStart = ThreadSeconds();
                    sides.ResetAndRedraw(side, sizes[size]);
                    Figure& f = figures[side][size];
                    f.cpu = std::min(f.cpu, ThreadSeconds() - cpuStart);
                    f.seconds = std::min(f.seconds, Seconds(start));
                    f.mib = std::max(f.mib, ResidentMib());
                    f.measured = true;
                }
            }
        }
    }
    const double before = figures[TCurveSides::Held][0].seconds;
    const double beforeCpu = figures[TCurveSides::Held][0].cpu;
    for (int side = 0; side < TCurveSides::SideCount; ++side) {
        for (int size = 0; size < 3; ++size) {
            const Figure& f = figures[side][size];
            if (!f.measured) continue;
            std::printf("reset + full redraw, curve of %10d values, %-22s: %.2f ms (%.2f x points held at 10^3), "
                        "processor %.2f ms (%.2f x), resident %.1f MB (%+.1f MB against 10^3)\n",
                        sizes[size], TCurveSides::Names[side], f.seconds * 1e3, f.seconds / before, f.cpu * 1e3,
                        f.cpu / beforeCpu, f.mib, f.mib - figures[side][0].mib);
        }
    }
    std::fflush(stdout);

    for (std::int32_t points : sizes) {
        double afterTest = 1e9;
        for (int round = 0; round < 3; ++round) {
            form.RunChart().Reset(points, 1);
            form.RunChart().Chart()->Repaint();
            form.RunChart().Measured()->AddXY(0, 0);
            form.RunChart().Chart()->Repaint();
            for (int test = 1; test <= 5; ++test) {  // points inside the ranges, as most tests are
                const double n = double(points) * test / 6;
                form.RunChart().Measured()->AddXY(n, std::ceil(std::log2(n)) - 1);
                const auto start = Clock::now();
                form.RunChart().Chart()->Repaint();
                afterTest = std::min(afterTest, Seconds(start));
            }
        }
        std::printf("curve of %10d values: repaint after a test %.5f s\n", points, afterTest);
        std::fflush(stdout);
    }
}

void HoverFigures(TFormKelvaro& form) {
    for (std::int32_t last : {10000000, 2147483647}) {
        form.RunChart().Reset(last, 1);
        form.RunChart().Chart()->Repaint();
        const QRect plot = form.RunChart().Chart()->axisRect()->rect();
        double worst = 0, total = 0;
        int moves = 0, found = 0;
        for (int x = plot.left(); x <= plot.right(); ++x) {
            // along the curve, where every move finds a point
            const int y = int(form.RunChart().Chart()->yAxis->coordToPixel(std::log2(std::max(1.0, form.RunChart().Chart()->xAxis->pixelToCoord(x)))));
            const auto start = Clock::now();
            found += form.RunChart().HoverText(QPoint(x, y)).isEmpty() ? 0 : 1;
            const double took = Seconds(start);
            worst = std::max(worst, took);
            total += took;
            ++moves;
        }
        std::printf("hover lookup on a curve of %10d values: %d moves, %d with a tooltip, mean %.2f us, worst %.2f us\n",
                    last, moves, found, total / moves * 1e6, worst * 1e6);
    }
}

}  // namespace

void ViewFigures(TFormKelvaro& form) {
    constexpr std::int32_t last = 10000000;
    form.RunChart().BeginRun(false, QString(), last, 1);
    for (std::int32_t i = 1; i <= 100; ++i) {  // the table of a run of Step 10^5 x 100
        TTestRow row;
        row.N = 100000 * i;
        row.Passes = std::int32_t(std::ceil(std::log2(double(row.N))));
        row.Calls = kelvaro::TestCost(row.N, kelvaro::TSortMethod{}, std::uint64_t(row.N)).Calls;
        row.Bytes = kelvaro::TestCost(row.N, kelvaro::TSortMethod{}, std::uint64_t(row.N)).Bytes;
        row.Milliseconds = 2.5e-4 * row.N * std::log2(double(row.N)) * (1 + 0.05 * std::sin(i));
        form.RunChart().AddTest(row, true);
    }
    double switchTime = 1e9, heldReset = 1e9;
    {
        TCurveSides sides(form);
        for (int round = 0; round < 3; ++round) {
            sides.Show(TCurveSides::Held);
            auto start = Clock::now();
            sides.ResetAndRedraw(TCurveSides::Held, last);
            heldReset = std::min(heldReset, Seconds(start));
            sides.Show(TCurveSides::Plottable);
            form.RunChart().Reset(last, 1);
            form.ShowChartView(TChartView::Passes);
            for (int view = 0; view < 4; ++view) {  // every view, the passes again last
                start = Clock::now();
                form.ShowChartView(AllChartViews[(view + 1) % 4]);
                form.RunChart().Chart()->replot(QCustomPlot::rpImmediateRefresh);
                switchTime = std::max(0.0, std::min(switchTime, Seconds(start)));
            }
        }
    }
    double worstSwitch = 0;
    for (int round = 0; round < 11; ++round) {
        for (TChartView view : AllChartViews) {
            const auto start = Clock::now();
            form.ShowChartView(view);
            form.RunChart().Chart()->replot(QCustomPlot::rpImmediateRefresh);
            worstSwitch = std::max(worstSwitch, Seconds(start));
        }
    }
    std::printf("view switch with its redraw, curve of %d values and a run of 100 tests: %.2f ms (worst of 44: "
                "%.2f ms); reset of %d points held as before: %.1f ms; ratio %.4f (goal <= 1.0)\n",
                last, switchTime * 1e3, worstSwitch * 1e3, last, heldReset * 1e3, worstSwitch / heldReset);
    form.ShowChartView(TChartView::Passes);
    std::fflush(stdout);
}

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    QTemporaryDir dir;
    QDir::setCurrent(dir.path());
    SetErrorPresenter([](QWidget*, const QString& message) { std::printf("error: %s\n", qPrintable(message)); });

    TFormKelvaro form;
    form.show();
    QApplication::processEvents();

    CurveFigures(form);
    HoverFigures(form);
    ViewFigures(form);
    return 0;
}
