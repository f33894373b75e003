// Benchmark of the window, run by hand (not by CTest), on the offscreen platform:
//   1. filling the theoretical series (ResetChart), a full redraw, and the repaint
//      after one test (one new measured point) at 10^3, 10^6 and 10^7 points;
//   2. the default test run (Step 100 x 10) and Step 1000 x 5, animation on, against
//      the fills and sorts they make done alone, alternated, minimum of five each.
#include "SortEngine.h"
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

void RunFigures(TFormKelvaro& form, std::int32_t step, std::int32_t tests) {
    form.SpinEditStep->SetValue(step);
    form.SpinEditTestsCount->SetValue(tests);
    form.CheckBoxEnableAnimation->setChecked(true);
    double run = 1e9, sortsAlone = 1e9;
    for (int round = 0; round < 5; ++round) {
        auto start = Clock::now();
        form.ButtoStartTest->click();
        run = std::min(run, Seconds(start));
        QApplication::processEvents();
        start = Clock::now();
        for (std::int32_t i = 1; i <= tests; ++i) {
            kelvaro::FillRandomData(*form.FileStreamData, step * i);
            kelvaro::SortKelvaro(*form.FileStreamData, 2);
        }
        sortsAlone = std::min(sortsAlone, Seconds(start));
    }
    std::printf("run Step %d x %d, animation on: %.3f s, its fills and sorts alone %.3f s (min of 5, alternated): "
                "ratio %.3f (goal <= 1.05)\n",
                step, tests, run, sortsAlone, run / sortsAlone);
    std::fflush(stdout);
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
    RunFigures(form, 100, 10);
    RunFigures(form, 1000, 5);
    return 0;
}
