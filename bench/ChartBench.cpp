// Benchmark of the window, run by hand (not by CTest), on the offscreen platform:
//   1. filling the theoretical series (ResetChart), a full redraw, and the repaint
//      after one test (one new measured point) at 10^3, 10^6 and 10^7 points;
//   2. the hover lookup (tooltip text) on a theoretical curve of 10^7 points.
#include "UnitMain.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>

using Clock = std::chrono::steady_clock;

namespace {

double Seconds(Clock::time_point from) { return std::chrono::duration<double>(Clock::now() - from).count(); }

void CurveFigures(TFormKelvaro& form) {
    for (std::int32_t points : {1000, 1000000, 10000000}) {
        double fill = 1e9, redraw = 1e9, afterTest = 1e9;
        for (int round = 0; round < 3; ++round) {
            auto start = Clock::now();
            form.ResetChart(1, points, 1);
            fill = std::min(fill, Seconds(start));
            start = Clock::now();
            form.ChartMain->Repaint();
            redraw = std::min(redraw, Seconds(start));
            form.Series1->AddXY(0, 0);
            form.ChartMain->Repaint();
            for (int test = 1; test <= 5; ++test) {  // points inside the ranges, as most tests are
                const double n = double(points) * test / 6;
                form.Series1->AddXY(n, std::ceil(std::log2(n)) - 1);
                start = Clock::now();
                form.ChartMain->Repaint();
                afterTest = std::min(afterTest, Seconds(start));
            }
        }
        std::printf("theoretical series of %8d points: fill %.3f s, full redraw %.4f s, repaint after a test %.5f s\n",
                    points, fill, redraw, afterTest);
        std::fflush(stdout);
    }
}

void HoverFigures(TFormKelvaro& form) {
    form.ResetChart(1, 10000000, 1);
    form.ChartMain->Repaint();
    const QRect plot = form.ChartMain->axisRect()->rect();
    double worst = 0, total = 0;
    int moves = 0, found = 0;
    for (int x = plot.left(); x <= plot.right(); ++x) {
        // along the curve, where every move finds a point
        const int y = int(form.ChartMain->yAxis->coordToPixel(std::log2(std::max(1.0, form.ChartMain->xAxis->pixelToCoord(x)))));
        const auto start = Clock::now();
        found += form.HoverText(QPoint(x, y)).isEmpty() ? 0 : 1;
        const double took = Seconds(start);
        worst = std::max(worst, took);
        total += took;
        ++moves;
    }
    std::printf("hover lookup on a curve of 10^7 points: %d moves, %d with a tooltip, mean %.2f us, worst %.2f us\n",
                moves, found, total / moves * 1e6, worst * 1e6);
}

}  // namespace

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
    return 0;
}
