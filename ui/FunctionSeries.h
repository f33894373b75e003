// A curve of the chart given by a function of the whole numbers n, not by points: the
// chart draws it for the view it shows, at the screen's resolution, in constant memory
// whatever the size of its domain.
#pragma once

#include <qcustomplot.h>

#include <QColor>
#include <QString>
#include <QVector>
#include <algorithm>
#include <cstdint>
#include <functional>
#include <utility>

// The curve's domain is the origin (0, 0), then the whole numbers n = 1, 1 + Increment,
// 1 + 2 Increment, ... up to Last; its point at n is (n, Function(n)). The function must
// be monotonic on the domain, origin included (log2 n, which is 0 at n = 1, is).
//
// For every pixel column of the view the curve draws the function's extremes over the
// domain's numbers in that column: for a monotonic function, its values at the column's
// first and last number. Lines join them in order of n, with one point beyond each
// edge of the view, so that the picture is exact at any zoom, on a logarithmic axis
// (which leaves the origin out) and at any size. A column holds the numbers n whose
// key lies in it on screen: floor(xAxis->coordToPixel(n)) is the column's pixel (the
// x axis runs from left to right, as the chart's does).
//
// The chart owns the curve, as it owns its other plottables (TChart::AddFunctionSeries
// makes it). Points are addressed by index, the origin first, as a series of points
// would be.
class TFunctionSeries : public QCPAbstractPlottable {
    Q_OBJECT
public:
    using TFunction = std::function<double(std::int64_t n)>;
    // What the curve tells its chart after each change of its function or its domain:
    // it needs drawing again.
    using TChanged = std::function<void()>;

    // Adds the curve to the plot of the axes and its legend, with an empty domain.
    TFunctionSeries(QCPAxis* keyAxis, QCPAxis* valueAxis, const QString& title, const QColor& color,
                    TFunction function, TChanged changed);

    // No domain at all: the curve draws nothing and has no range.
    void Clear();
    // Replaces the function, which must be monotonic on the domain as the first was;
    // the chart draws the new curve at its next redraw.
    void SetFunction(TFunction function);
    // The origin, then n = 1, 1 + increment, ... <= last (the origin alone when last < 1).
    // Increment must be positive. Costs nothing beyond storing the two numbers.
    void SetDomain(std::int64_t last, std::int64_t increment);

    // The points of the domain, as a series of points would hold them.
    std::int64_t Count() const { return Count_; }
    bool IsEmpty() const { return Count_ == 0; }
    double XValue(std::int64_t index) const { return double(Key(index)); }
    double YValue(std::int64_t index) const;
    QString Title() const { return name(); }

    // Ranges of the domain's keys and values; on a logarithmic x axis the keys start at
    // the first one above 0 (logX). Meaningless while the curve has no point there.
    bool HasShownPoints(bool logX) const { return FirstShown(logX) < Count_; }
    QCPRange KeyRange(bool logX) const;
    QCPRange ValueRange() const;

    // The points the curve draws for its axes as they stand, in plot coordinates and in
    // order of n: the last one before the view, the extremes of each pixel column, the
    // first one after it. Empty when no point is shown.
    QVector<QCPGraphData> LinePoints() const;
    // The points the curve's line goes through: LinePoints, less each one that falls on
    // the same spot of the screen as the point drawn before it (closer than SpotPixels
    // in both directions, finer than the painter resolves). Where a column holds many
    // numbers its first lies there, next to the last of the column before.
    QVector<QCPGraphData> DrawnPoints() const;
    static constexpr double SpotPixels = 1.0 / 256;

    // The point nearest to pos on screen among those shown: its index and its distance
    // in pixels; -1 when none is shown.
    std::pair<std::int64_t, double> NearestPoint(const QPointF& pos) const;

    // QCPAbstractPlottable
    double selectTest(const QPointF& pos, bool onlySelectable, QVariant* details = nullptr) const override;
    QCPRange getKeyRange(bool& foundRange, QCP::SignDomain inSignDomain = QCP::sdBoth) const override;
    QCPRange getValueRange(bool& foundRange, QCP::SignDomain inSignDomain = QCP::sdBoth,
                           const QCPRange& inKeyRange = QCPRange()) const override;

protected:
    void draw(QCPPainter* painter) override;
    void drawLegendIcon(QCPPainter* painter, const QRectF& rect) const override;

private:
    std::int64_t Key(std::int64_t index) const { return index == 0 ? 0 : 1 + (index - 1) * Increment_; }
    // Index of the first point at or above key (Count_ when none is).
    std::int64_t IndexAtOrAbove(double key) const;
    // The first point shown: 1 on a logarithmic axis, which has no place for the origin.
    std::int64_t FirstShown(bool logX) const { return logX ? std::min<std::int64_t>(1, Count_) : 0; }
    bool LogX() const;
    // The pixel column of a point's key.
    double Column(std::int64_t index) const;
    // In [from, to], the first index whose column lies beyond column; to when none does.
    std::int64_t FirstBeyondColumn(double column, std::int64_t from, std::int64_t to) const;
    double DistanceSquared(std::int64_t index, const QPointF& pos) const;
    // DrawnPoints into points, and their places on screen into pixels when given.
    void DrawnLine(QVector<QCPGraphData>& points, QVector<QPointF>* pixels) const;

    TFunction Function_;
    TChanged Changed_;
    std::int64_t Count_ = 0;
    std::int64_t Increment_ = 1;
};
