// The run chart alone, on a shown widget of the size the window gives it and in the
// window's font, with no worker and no data file; its error messages collected
// instead of shown in a modal box. It starts as the window does: the curve of the
// default settings, 100 x 10.
#pragma once

#include "ErrorBoundary.h"
#include "RunChart.h"
#include "TestSupport.h"
#include "WindowFont.h"

#include <QApplication>
#include <QMouseEvent>
#include <QRect>
#include <QStringList>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>
#include <gtest/gtest.h>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <ostream>
#include <utility>
#include <vector>

inline void PrintTo(const QRect& r, std::ostream* os) {
    *os << "(" << r.x() << ", " << r.y() << "; " << r.width() << " x " << r.height() << ")";
}
inline void PrintTo(const QSize& s, std::ostream* os) { *os << s.width() << " x " << s.height(); }
inline void PrintTo(const QPoint& p, std::ostream* os) { *os << "(" << p.x() << ", " << p.y() << ")"; }
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace kelvaro::test {

// Drags a zoom rectangle on chart from one point to another with the left button, as
// the user does.
inline void DragZoom(TChart* chart, QPoint from, QPoint to) {
    QTest::mousePress(chart, Qt::LeftButton, Qt::NoModifier, from);
    QMouseEvent move(QEvent::MouseMove, QPointF(to), chart->mapToGlobal(QPointF(to)), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(chart, &move);
    QTest::mouseRelease(chart, Qt::LeftButton, Qt::NoModifier, to);
    QApplication::processEvents();
}

// The ranges of chart's axes, as it shows them now.
struct TShownRanges {
    QCPRange Keys;
    QCPRange Values;
    bool operator==(const TShownRanges& other) const { return Keys == other.Keys && Values == other.Values; }
};
inline TShownRanges ShownRanges(const TChart& chart) { return {chart.xAxis->range(), chart.yAxis->range()}; }

// Whether chart shows all of its data, as a fit of its axes does: "show all" and the
// redraw after it leave its axes as they are. The chart shows all afterwards either way.
inline bool ShowsAll(TChart* chart) {
    const TShownRanges before = ShownRanges(*chart);
    chart->ShowAll();
    chart->Repaint();
    return ShownRanges(*chart) == before;
}

// Whether chart is zoomed in on a part of what it showed at full (the ranges of all its
// data): an axis shows a part of its range at full, narrower and within it (a rectangle
// dragged past the plot's edge widens the other one).
inline bool ZoomedIn(const TChart& chart, const TShownRanges& full) {
    const TShownRanges now = ShownRanges(chart);
    auto partOf = [](const QCPRange& part, const QCPRange& whole) {
        return part.lower >= whole.lower && part.upper <= whole.upper && part.size() < whole.size();
    };
    return partOf(now.Keys, full.Keys) || partOf(now.Values, full.Values);
}

// The points of a series as (x, y), in order, hidden ones included.
using Points = std::vector<std::pair<double, double>>;
inline Points PointsOf(const TLineSeries& series) {
    Points points;
    for (std::int64_t i = 0; i < series.Count(); ++i) {
        points.emplace_back(series.XValue(i), series.YValue(i));
    }
    return points;
}

// The curve's domain, the origin and 1 ... last, and log2 on it.
inline void ExpectTheoreticalCurve(const TFunctionSeries& series, std::int64_t last) {
    ASSERT_EQ(series.Count(), last + 1);
    EXPECT_EQ(series.XValue(0), 0.0);
    EXPECT_EQ(series.YValue(0), 0.0);
    for (std::int64_t d = 1; d <= last; d += std::max<std::int64_t>(1, last / 97)) {
        EXPECT_EQ(series.XValue(d), double(d));
        EXPECT_EQ(series.YValue(d), double(log2l(static_cast<long double>(d)))) << d;
    }
    EXPECT_EQ(series.XValue(last), double(last));
}

class ChartFixture : public ::testing::Test {
protected:
    // The chart's size in the window at its first size (834 x 643 less the log, the
    // control strip and the bevels).
    static constexpr int Width = 832;
    static constexpr int Height = 470;

    void SetUp() override {
        SetErrorPresenter([this](QWidget*, const QString& message) { Messages << message; });
        Host.setFont(WindowFont());
        auto* layout = new QVBoxLayout(&Host);
        layout->setContentsMargins(0, 0, 0, 0);
        Run = new TRunChart(&Host, TMethodChoice{});
        layout->addWidget(Run->Chart());
        Host.resize(Width, Height);
        Run->Reset(100, 10);
    }
    void TearDown() override { SetErrorPresenter({}); }

    // The chart shown on the screen, drawn once.
    TRunChart& ShownChart() {
        Host.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&Host));
        Run->Chart()->Repaint();
        return *Run;
    }

    TTempDir Dir;
    QStringList Messages;
    QWidget Host;
    TRunChart* Run = nullptr;  // Host's child
};

}  // namespace kelvaro::test
