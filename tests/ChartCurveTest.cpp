// The theoretical curve drawn from its function: what it draws in each pixel column of
// a view, that the picture is the one its points drew, its tooltip and its ranges.
#include "ChartFixture.h"

#include <QApplication>
#include <QMouseEvent>
#include <QTest>
#include <climits>
#include <cmath>
#include <functional>
#include <sstream>

namespace kelvaro::test {
namespace {

double Log2(std::int64_t n) { return n == 0 ? 0.0 : double(log2l(static_cast<long double>(n))); }

// The domain the curve is given: the origin, then 1, 1 + Increment, ... up to Last.
struct TDomain {
    std::int64_t Last;
    std::int64_t Increment;
    std::int64_t Count() const { return 1 + (Last >= 1 ? (Last - 1) / Increment + 1 : 0); }
    std::int64_t Key(std::int64_t i) const { return i == 0 ? 0 : 1 + (i - 1) * Increment; }
};

// The first index in [lo, hi) where holds (false, then true from there on) is true; hi if none.
std::int64_t FirstWhere(std::int64_t lo, std::int64_t hi, const std::function<bool(std::int64_t)>& holds) {
    while (lo < hi) {
        const std::int64_t mid = lo + (hi - lo) / 2;
        if (holds(mid)) {
            hi = mid;
        } else {
            lo = mid + 1;
        }
    }
    return lo;
}

int PurplePixels(const QImage& image) {
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) count += image.pixel(x, y) == qRgb(0x80, 0x00, 0x80) ? 1 : 0;
    return count;
}

using Line = std::vector<std::pair<double, double>>;

// What the curve has to draw for the x axis as it stands, from the definition: the
// numbers of the domain in the view grouped by pixel column (floor of the key's pixel),
// each column's first and last number with log2 of it, and the nearest number outside
// the view on either side. Found by bisection on the axis's own mapping.
Line ExpectedLine(const TDomain& domain, const QCPAxis* x) {
    const bool logX = x->scaleType() == QCPAxis::stLogarithmic;
    const std::int64_t shown = logX ? 1 : 0;
    const std::int64_t count = domain.Count();
    Line line;
    if (shown >= count) {
        return line;
    }
    const auto key = [&](std::int64_t i) { return double(domain.Key(i)); };
    const auto column = [&](std::int64_t i) { return std::floor(x->coordToPixel(key(i))); };
    const auto point = [&](std::int64_t i) { return std::pair{key(i), Log2(domain.Key(i))}; };
    const QCPRange view = x->range();
    const std::int64_t begin = FirstWhere(shown, count, [&](std::int64_t i) { return key(i) >= view.lower; });
    const std::int64_t end = FirstWhere(begin, count, [&](std::int64_t i) { return key(i) > view.upper; });
    if (begin > shown) line.push_back(point(begin - 1));
    for (std::int64_t i = begin; i < end;) {
        const double c = column(i);
        const std::int64_t next = FirstWhere(i + 1, end, [&](std::int64_t j) { return column(j) > c; });
        line.push_back(point(i));
        if (next - 1 > i) line.push_back(point(next - 1));
        i = next;
    }
    if (end < count) line.push_back(point(end));
    return line;
}

Line Drawn(const TFunctionSeries& curve) {
    Line line;
    for (const QCPGraphData& p : curve.LinePoints()) line.emplace_back(p.key, p.value);
    return line;
}

// The first difference of two lines, or an empty text.
std::string FirstDifference(const Line& drawn, const Line& expected) {
    std::ostringstream out;
    out.precision(17);
    for (std::size_t i = 0; i < std::max(drawn.size(), expected.size()); ++i) {
        if (i >= drawn.size() || i >= expected.size() || drawn[i] != expected[i]) {
            out << "point " << i << " of " << drawn.size() << " drawn, " << expected.size() << " expected: ";
            if (i < drawn.size()) out << "drawn (" << drawn[i].first << ", " << drawn[i].second << ") ";
            if (i < expected.size()) out << "expected (" << expected[i].first << ", " << expected[i].second << ")";
            return out.str();
        }
    }
    return {};
}

using ChartCurveTest = ChartFixture;

TEST_F(ChartCurveTest, DrawsTheExtremesOfEveryPixelColumn) {
    TRunChart& run = ShownChart();
    TChart* chart = run.Chart();
    struct View {
        const char* name;
        std::function<void(std::int64_t last)> set;  // after a reset and a redraw that fits the axes
        std::function<void()> undo;
    };
    const View views[] = {
        {"default", [](std::int64_t) {}, [] {}},
        {"zoomed to a few values",
         [&](std::int64_t last) { chart->xAxis->setRange(double(last / 2) - 2.3, double(last / 2) + 3.4); }, [] {}},
        {"wider than the domain",
         [&](std::int64_t last) { chart->xAxis->setRange(-3.0 * double(last) - 5, 4.0 * double(last) + 5); }, [] {}},
        {"log scale", [&](std::int64_t) { chart->SetLogarithmicX(true); }, [&] { chart->SetLogarithmicX(false); }},
        {"log scale, last decade",
         [&](std::int64_t last) {
             chart->SetLogarithmicX(true);
             chart->xAxis->setRange(std::max(1.0, double(last) / 10), double(last) + 0.5);
         },
         [&] { chart->SetLogarithmicX(false); }},
        {"window enlarged",
         [&](std::int64_t) {
             Host.resize(Width + 266, Height + 257);  // the window at 1100 x 900
             QApplication::processEvents();
             chart->replot(QCustomPlot::rpImmediateRefresh);
             ASSERT_GT(chart->axisRect()->width(), 1000);
         },
         [&] {
             Host.resize(Width, Height);
             QApplication::processEvents();
         }},
        {"one pixel wide",
         [&](std::int64_t) {
             QCPAxisRect* rect = chart->axisRect();
             rect->setAutoMargins(QCP::msNone);
             rect->setMargins(QMargins(rect->outerRect().width() - 16, 15, 15, 60));
             chart->replot(QCustomPlot::rpImmediateRefresh);
             ASSERT_EQ(rect->width(), 1);
         },
         [&] { chart->axisRect()->setAutoMargins(QCP::msAll); }},
    };
    const TDomain domains[] = {{0, 1}, {1, 1}, {1000, 1}, {1000, 7}, {10000000, 1}, {INT_MAX, 1}};
    for (const TDomain& domain : domains) {
        for (const View& view : views) {
            run.Reset(std::int32_t(domain.Last), 1);
            run.Model()->SetDomain(domain.Last, domain.Increment);  // a sparse domain, as the curve takes one
            chart->Repaint();
            view.set(domain.Last);
            const Line expected = ExpectedLine(domain, chart->xAxis);
            const Line drawn = Drawn(*run.Model());
            EXPECT_EQ(FirstDifference(drawn, expected), "") << domain.Last << " by " << domain.Increment << ", " << view.name;
            // At most two points a column, whatever the domain.
            EXPECT_LE(drawn.size(), std::size_t(2 * (chart->axisRect()->width() + 2) + 2)) << domain.Last << ", " << view.name;
            // The line goes through them all, leaving out only those that fall on the spot
            // of the screen of the point drawn before them.
            const QVector<QCPGraphData> through = run.Model()->DrawnPoints();
            std::size_t k = 0;
            for (const auto& [key, value] : drawn) {
                if (k < std::size_t(through.size()) && through[qsizetype(k)].key == key && through[qsizetype(k)].value == value) {
                    ++k;
                    continue;
                }
                ASSERT_GT(k, 0u) << domain.Last << ", " << view.name << ": the first point left out";
                const QCPGraphData& before = through[qsizetype(k - 1)];
                EXPECT_LT(std::abs(chart->xAxis->coordToPixel(key) - chart->xAxis->coordToPixel(before.key)), 1.0 / 256) << key;
                EXPECT_LT(std::abs(chart->yAxis->coordToPixel(value) - chart->yAxis->coordToPixel(before.value)), 1.0 / 256) << key;
            }
            EXPECT_EQ(k, std::size_t(through.size())) << domain.Last << ", " << view.name;
            if (domain.Last <= 1000 && std::string(view.name) == "default") {
                EXPECT_EQ(through.size(), qsizetype(drawn.size())) << "nothing left out where the numbers are sparse";
            }
            if (domain.Last >= 1000 && std::string(view.name) == "default") {
                EXPECT_EQ(drawn.front(), (std::pair{0.0, 0.0}));
                EXPECT_EQ(drawn.back(), (std::pair{double(domain.Key(domain.Count() - 1)), Log2(domain.Key(domain.Count() - 1))}));
            }
            view.undo();
        }
    }
    EXPECT_TRUE(Messages.isEmpty()) << Messages.join('\n').toStdString();
}

// Where a column holds at most two numbers, as at the default settings and zoomed in,
// the curve is the line through all its points, and the picture on screen and in the
// BMP file is that of a line graph holding them, pixel for pixel, legend included.
TEST_F(ChartCurveTest, DrawsThePictureOfALineThroughAllItsPoints) {
    TRunChart& run = ShownChart();
    TChart* chart = run.Chart();
    auto pictures = [&] {
        chart->replot(QCustomPlot::rpImmediateRefresh);
        chart->SaveToBitmapFile(QStringLiteral("shown.bmp"));
        return std::pair{chart->grab().toImage().convertToFormat(QImage::Format_RGB32),
                         QImage(QStringLiteral("shown.bmp")).convertToFormat(QImage::Format_RGB32)};
    };
    auto heldPoints = [&] {
        QCPGraph* held = chart->addGraph();
        held->setPen(run.Model()->pen());
        held->setName(run.Model()->name());
        QVector<QCPGraphData> points;
        for (std::int64_t d = 0; d <= 1000; ++d) points.append(QCPGraphData(double(d), Log2(d)));
        held->data()->set(points, true);
        run.Model()->setVisible(false);
        run.Model()->removeFromLegend();  // the graph's entry takes its place
        const auto result = pictures();
        chart->removeGraph(held);
        run.Model()->setVisible(true);
        run.Model()->addToLegend();
        return result;
    };
    for (const char* view : {"default", "zoomed to a few values"}) {
        if (std::string(view) != "default") {
            ASSERT_TRUE(ShowsAll(chart));
            const TShownRanges full = ShownRanges(*chart);
            DragZoom(chart, {300, 45}, {310, 420});
            ASSERT_TRUE(ZoomedIn(*chart, full));
            ASSERT_LT(chart->xAxis->range().size(), 20);
        }
        const auto [shown, saved] = pictures();
        const auto [heldShown, heldSaved] = heldPoints();
        ASSERT_EQ(shown.size(), heldShown.size());
        EXPECT_TRUE(shown == heldShown) << view;
        EXPECT_TRUE(saved == heldSaved) << view;
        EXPECT_GT(PurplePixels(shown), 300) << view;  // the curve is there to compare
    }
    EXPECT_TRUE(Messages.isEmpty()) << Messages.join('\n').toStdString();
}

// The tooltip names the whole number of the domain nearest to the mouse on screen and
// log2 of it, with a decimal comma; at the origin only "n = 0".
TEST_F(ChartCurveTest, TooltipGivesTheNearestWholeNumberAndItsLogarithm) {
    TRunChart& run = ShownChart();
    TChart* chart = run.Chart();
    auto pixel = [&](double x, double y) {
        return QPoint(int(std::lround(chart->xAxis->coordToPixel(x))), int(std::lround(chart->yAxis->coordToPixel(y))));
    };
    auto distance = [&](std::int64_t n, QPoint at) {
        return std::hypot(chart->xAxis->coordToPixel(double(n)) - at.x(), chart->yAxis->coordToPixel(Log2(n)) - at.y());
    };
    auto text = [](std::int64_t n) {
        return n == 0 ? QStringLiteral("n = 0")
                      : QStringLiteral("n = %1\nlog₂ n = %2")
                            .arg(n)
                            .arg(QString::number(Log2(n), 'f', 3).replace(QLatin1Char('.'), QLatin1Char(',')));
    };
    struct Case {
        const char* name;
        std::int32_t last;
        std::function<void()> view;
        std::function<QPoint()> mouse;
        QString expected;  // empty: the nearest point found by a scan of the whole domain
    };
    const auto fitted = [] {};
    const auto zoomed = [&] { chart->xAxis->setRange(461.5, 538.5); };
    const Case cases[] = {
        {"at the origin", 1000, fitted, [&] { return pixel(0, 0); }, QStringLiteral("n = 0")},
        {"on the curve at 50", 1000, fitted, [&] { return pixel(50, std::log2(50.0)); }, QStringLiteral("n = 50\nlog₂ n = 5,644")},
        {"zoomed, at 500.4", 1000, zoomed, [&] { return pixel(500.4, std::log2(500.4)); }, QStringLiteral("n = 500\nlog₂ n = 8,966")},
        {"zoomed, at 500.6", 1000, zoomed, [&] { return pixel(500.6, std::log2(500.6)); }, QStringLiteral("n = 501\nlog₂ n = 8,969")},
        {"log scale, at 1", 1000, [&] { chart->SetLogarithmicX(true); }, [&] { return pixel(1, 0); },
         QStringLiteral("n = 1\nlog₂ n = 0,000")},
        {"beside the steep start", 1000, fitted, [&] { return pixel(0, 4) + QPoint(2, 0); }, QString()},
        {"in the bend", 1000, fitted, [&] { return pixel(15, 4.5) + QPoint(-1, -2); }, QString()},
        {"above the curve, too far", 1000, fitted, [&] { return pixel(600, std::log2(600.0)) + QPoint(0, -7); }, QString()},
        {"in the bend of 10^5", 100000, fitted, [&] { return pixel(2000, 12) + QPoint(1, 1); }, QString()},
        {"far from it", 1000, fitted, [&] { return pixel(900, 2); }, QString()},
    };
    for (const Case& c : cases) {
        run.Reset(c.last, 1);
        chart->Repaint();
        c.view();
        const QPoint at = c.mouse();
        QString expected = c.expected;
        if (expected.isEmpty()) {
            std::int64_t nearest = 0;
            for (std::int64_t n = 1; n <= c.last; ++n) {
                if (distance(n, at) < distance(nearest, at)) nearest = n;
            }
            expected = distance(nearest, at) <= 6 ? text(nearest) : QString();
        }
        EXPECT_EQ(run.HoverText(at), expected) << c.name;
        chart->SetLogarithmicX(false);
    }

    // On a curve of 2^31 - 1 values, where a column holds millions of them: along the
    // steep start and the flat end the number named is within reach and nearer than its
    // neighbours, and the value is log2 of it.
    run.Reset(INT_MAX, 1);
    chart->Repaint();
    for (const QPoint at : {pixel(0, 15) + QPoint(1, 0), pixel(0, 20), pixel(2e9, Log2(2000000000)), pixel(3e7, Log2(30000000))}) {
        const QString shown = run.HoverText(at);
        const QStringList lines = shown.split(QLatin1Char('\n'));
        ASSERT_EQ(lines.size(), 2) << shown.toStdString() << " at " << at.x() << ", " << at.y();
        ASSERT_TRUE(lines[0].startsWith(QStringLiteral("n = "))) << shown.toStdString();
        const std::int64_t n = lines[0].mid(4).toLongLong();
        EXPECT_EQ(shown, text(n));
        EXPECT_LE(distance(n, at), 6);
        EXPECT_LE(distance(n, at), distance(n - 1, at)) << n;
        EXPECT_LE(distance(n, at), distance(n + 1, at)) << n;
    }
    EXPECT_TRUE(Messages.isEmpty()) << Messages.join('\n').toStdString();
}

// "Показать всё" shows the whole domain, the ranges coming from it: 2 % of room on
// each side, on the logarithmic axis as a factor.
TEST_F(ChartCurveTest, ShowAllFitsTheDomain) {
    TRunChart& run = ShownChart();
    TChart* chart = run.Chart();
    for (bool logX : {false, true}) {
        chart->SetLogarithmicX(logX);
        for (std::int32_t last : {0, 1, 1000, 10000000, INT_MAX}) {
            run.Reset(last, 1);
            chart->Repaint();
            const TShownRanges full = ShownRanges(*chart);
            DragZoom(chart, {300, 100}, {400, 200});
            ASSERT_TRUE(ZoomedIn(*chart, full)) << last;
            chart->ShowAll();
            QApplication::processEvents();
            EXPECT_TRUE(ShownRanges(*chart) == full) << last;
            EXPECT_TRUE(ShowsAll(chart)) << last;
            const double top = Log2(last);
            QCPRange keys, values;
            if (!logX) {
                const double room = last > 0 ? 0.02 * last : 0.02;
                keys = QCPRange(-room, last + room);
                values = QCPRange(-(top > 0 ? 0.02 * top : 0.02), top + (top > 0 ? 0.02 * top : 0.02));
            } else if (last >= 1) {
                const double factor = last > 1 ? std::pow(double(last), 0.02) : 1.1;
                keys = QCPRange(1 / factor, last * factor);
                values = QCPRange(-(top > 0 ? 0.02 * top : 0.02), top + (top > 0 ? 0.02 * top : 0.02));
            } else {  // nothing to show on the logarithmic axis: its default decade
                const double factor = std::pow(10.0, 0.02);
                keys = QCPRange(1 / factor, 10 * factor);
                values = QCPRange(-0.02, 1.02);
            }
            EXPECT_DOUBLE_EQ(chart->xAxis->range().lower, keys.lower) << last << " log " << logX;
            EXPECT_DOUBLE_EQ(chart->xAxis->range().upper, keys.upper) << last << " log " << logX;
            EXPECT_DOUBLE_EQ(chart->yAxis->range().lower, values.lower) << last << " log " << logX;
            EXPECT_DOUBLE_EQ(chart->yAxis->range().upper, values.upper) << last << " log " << logX;
        }
    }
    EXPECT_TRUE(Messages.isEmpty()) << Messages.join('\n').toStdString();
}

// A curve of 10^6 values is the function itself at every number, with no point held.
TEST_F(ChartCurveTest, LargeCurveIsExact) {
    Run->Reset(1000, 1000);
    ExpectTheoreticalCurve(*Run->Model(), 1000000);
    EXPECT_EQ(Run->Measured()->Count(), 0);
}

}  // namespace
}  // namespace kelvaro::test
