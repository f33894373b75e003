// Benchmark of the window, run by hand (not by CTest), on the offscreen platform:
//   1. filling the theoretical series (ResetChart) and redrawing the chart at
//      10^3, 10^6 and 10^7 points;
//   2. the default test run (Step 100, TestsCount 10, animation on) against the fills
//      and sorts it makes, done alone, alternated, minimum of five each.
#include "SortEngine.h"
#include "UnitMain.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <cstdio>

using Clock = std::chrono::steady_clock;

static double Seconds(Clock::time_point from) { return std::chrono::duration<double>(Clock::now() - from).count(); }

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

    for (std::int32_t points : {1000, 1000000, 10000000}) {
        double fill = 1e9, redraw = 1e9;
        for (int round = 0; round < 3; ++round) {
            auto start = Clock::now();
            form.ResetChart(1, points, 1);
            fill = std::min(fill, Seconds(start));
            start = Clock::now();
            form.ChartMain->Repaint();
            redraw = std::min(redraw, Seconds(start));
        }
        std::printf("theoretical series of %8d points: fill %.3f s, redraw %.4f s (min of 3)\n", points, fill, redraw);
        std::fflush(stdout);
    }
    form.ResetChart(1, 100, 10);

    double run = 1e9, sortsAlone = 1e9;
    for (int round = 0; round < 5; ++round) {
        auto start = Clock::now();
        form.ButtoStartTest->click();
        run = std::min(run, Seconds(start));
        start = Clock::now();
        for (std::int32_t i = 1; i <= 10; ++i) {
            kelvaro::FillRandomData(*form.FileStreamData, 100 * i);
            kelvaro::SortKelvaro(*form.FileStreamData, 2);
        }
        sortsAlone = std::min(sortsAlone, Seconds(start));
    }
    std::printf("default run %.3f s, its fills and sorts alone %.3f s (min of 5, alternated): ratio %.3f\n", run,
                sortsAlone, run / sortsAlone);
    return 0;
}
