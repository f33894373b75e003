// The chart of the window: a QCustomPlot with line series that keep their points in
// ascending order of x, curves given by a function (FunctionSeries.h), rectangle zoom,
// and export to a BMP file.
#pragma once

#include <qcustomplot.h>

#include <QColor>
#include <QPointer>
#include <QString>
#include <QVector>
#include <cstdint>
#include <vector>

class TChart;
class TFunctionSeries;

// One line series of the chart. Points are pairs of doubles, kept ascending by x. The
// series knows the ranges of its points as they come in, so that fitting the axes
// never has to scan them.
class TLineSeries {
public:
    TLineSeries(TChart* chart, const QString& title, const QColor& color);
    ~TLineSeries();
    TLineSeries(const TLineSeries&) = delete;
    TLineSeries& operator=(const TLineSeries&) = delete;

    // Removes every point and gives their memory back.
    void Clear();
    // Adds a point with the series' own colour; the chart shows it at its next redraw.
    void AddXY(double x, double y);

    std::int64_t Count() const;
    double XValue(std::int64_t index) const;
    double YValue(std::int64_t index) const;
    QString Title() const;
    QCPGraph* Graph() const { return Graph_; }

    // The ranges of the points' x and y; meaningless while the series is empty.
    bool IsEmpty() const { return Count() == 0; }
    const QCPRange& KeyRange() const { return Keys_; }
    const QCPRange& ValueRange() const { return Values_; }

    // Points at x <= 0 left out of the graph while the x axis is logarithmic; they
    // still count as the series' points. Always at the start, since x ascends.
    std::int64_t HiddenCount() const { return Hidden_.size(); }

private:
    friend class TChart;
    // Point index of the series, hidden ones first.
    const QCPGraphData& Point(std::int64_t index) const;
    void HideNonPositiveKeys();
    void ShowHiddenKeys();

    TChart* Chart_;
    QCPGraph* Graph_;
    QVector<QCPGraphData> Hidden_;
    QCPRange Keys_;
    QCPRange Values_;
};

class TChart : public QCustomPlot {
    Q_OBJECT
public:
    explicit TChart(QWidget* parent);

    // Fits the axes to the data (unless zoomed in) and redraws at once, synchronously.
    // When only the live series gained points and the axes stay as they are, only its
    // layer is drawn again, over the kept pictures of everything else.
    void Repaint();
    // Leaves any zoom and shows all the data again.
    void ShowAll();
    bool IsZoomed() const { return Zoomed_; }

    // Shows the x axis on a logarithmic scale, points at x <= 0 left out, or back
    // on the linear scale with every point.
    void SetLogarithmicX(bool on);
    bool IsLogarithmicX() const { return LogX_; }

    // While held, points the live series gains wait for an explicit Repaint (or a
    // full redraw for another reason) instead of the idle redraw; releasing the hold
    // shows whatever waited.
    void HoldLive(bool on);

    // Puts series on a buffered layer of its own, under the other series, so that a
    // repaint after it gains points costs only what it draws.
    void SetLiveSeries(TLineSeries* series);

    // Draws the chart alone (no child widgets) at its current size, background
    // included, and writes it in BMP format to path, whatever its extension,
    // replacing any file of that name only once the new one is complete.
    // Throws std::runtime_error naming the full path and the reason.
    void SaveToBitmapFile(const QString& path);

signals:
    // A repaint drew the live series alone (not emitted for full redraws).
    void LiveRepainted();

protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    // The right button opens the context menu and never drags a zoom rectangle.
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    friend class TLineSeries;
    friend class TFunctionSeries;
    void AddSeries(TLineSeries* series);
    void RemoveSeries(TLineSeries* series);
    // A series changed: only gained points (grewOnly), or anything else.
    void SeriesChanged(const TLineSeries* series, bool grewOnly);
    // The chart owns its curves, like all its plottables; it learns of them here.
    void AddCurve(TFunctionSeries* curve);
    // A curve's domain changed.
    void CurveChanged();
    void ScheduleRedraw();
    // The axis ranges that show all the data, from the series' known ranges and the
    // curves' domains.
    void FittedRanges(QCPRange& keys, QCPRange& values) const;
    void FitAxes();
    void SelectionAccepted(const QRect& rect, QMouseEvent* event);

    std::vector<TLineSeries*> Series_;
    std::vector<QPointer<TFunctionSeries>> Curves_;  // null once removed from the chart
    TLineSeries* Live_ = nullptr;
    QCPLayer* LiveLayer_ = nullptr;
    bool FullReplotNeeded_ = true;  // something beside the live series changed since the last full redraw
    bool LiveStale_ = false;        // the live series gained points not drawn yet
    bool RedrawScheduled_ = false;
    bool LiveHeld_ = false;
    bool Zoomed_ = false;
    bool LogX_ = false;
    QSharedPointer<QCPAxisTicker> LinearTicker_;
};
