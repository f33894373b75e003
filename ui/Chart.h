// The chart of the window: a QCustomPlot with line series that keep their points in
// ascending order of x, curves given by a function (FunctionSeries.h), rectangle zoom,
// and export to a BMP file.
#pragma once

#include <qcustomplot.h>

#include <QColor>
#include <QPointF>
#include <QString>
#include <QTimer>
#include <QVector>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

class TAxisTicker;
class TFunctionSeries;

// One line series of the chart (TChart::AddLineSeries makes it). Points are pairs of
// doubles, kept ascending by x, and addressed by index in that order whether the graph
// draws them or not. The series knows the ranges of its points as they come in, so
// that fitting the axes never has to scan them.
class TLineSeries {
public:
    // What the series tells its chart after each change: it only gained points
    // (grewOnly), or anything else changed.
    using TChanged = std::function<void(const TLineSeries& series, bool grewOnly)>;

    TLineSeries(QCPGraph* graph, const QString& title, const QColor& color, TChanged changed);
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
    // The graph that draws the series, for its looks (pen, scatter style, name).
    QCPGraph* Graph() const { return Graph_; }

    // The ranges of the points' x and y; meaningless while the series is empty.
    bool IsEmpty() const { return Count() == 0; }
    const QCPRange& KeyRange() const { return Keys_; }
    const QCPRange& ValueRange() const { return Values_; }

    // Leaves the points at x <= 0 out of the graph (for a logarithmic x axis), or puts
    // them back. They stay the series' points; being the smallest x, they are always
    // the first HiddenCount() indices. Costs no scan.
    void SetNonPositiveKeysHidden(bool hidden);
    std::int64_t HiddenCount() const { return Hidden_.size(); }

    // The point drawn nearest to pos on screen: its index in the series and its
    // distance in pixels; -1 when the graph draws none. A binary search, never a scan.
    std::pair<std::int64_t, double> NearestPoint(const QPointF& pos) const;

private:
    // Point index of the series, hidden ones first.
    const QCPGraphData& Point(std::int64_t index) const;

    QCPGraph* Graph_;
    TChanged Changed_;
    QVector<QCPGraphData> Hidden_;
    QCPRange Keys_;
    QCPRange Values_;
};

// The file formats the chart is saved in: pictures of its pixels (BMP, PNG) and
// vector graphics (SVG, PDF).
enum class TPictureFormat { Bmp, Png, Svg, Pdf };

// The format a file name's extension names (".bmp", ".png", ".svg", ".pdf", in any
// case); none for another extension or none at all.
std::optional<TPictureFormat> PictureFormatOf(const QString& path);

class TChart : public QCustomPlot {
    Q_OBJECT
public:
    explicit TChart(QWidget* parent);
    ~TChart() override;

    // A new line series on the chart and in its legend; the chart owns it.
    TLineSeries* AddLineSeries(const QString& title, const QColor& color);
    // A new curve given by function on the chart and in its legend (see
    // FunctionSeries.h), with an empty domain; the chart owns it, as its other plottables.
    TFunctionSeries* AddFunctionSeries(const QString& title, const QColor& color,
                                       std::function<double(std::int64_t n)> function);

    // Fits the axes to the data (unless zoomed in) and redraws at once, synchronously.
    // When only the live series gained points and the axes stay as they are, only its
    // layer is drawn again, over the kept pictures of everything else.
    void Repaint();
    // Leaves any zoom and shows all the data again.
    void ShowAll();

    // Shows the x axis on a logarithmic scale, points at x <= 0 left out, or back
    // on the linear scale with every point.
    void SetLogarithmicX(bool on);
    bool IsLogarithmicX() const { return LogX_; }
    // Whether the y axis counts something (its ticks whole numbers only, the default)
    // or measures it (ticks at any fraction).
    void SetWholeValues(bool whole);
    // The x axis from 0 to last while no series has a point to show (1 for last <= 0).
    void SetEmptyKeys(double last);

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
    // Throws std::runtime_error "<SaveFailText()> \"<full path>\": <reason>".
    void SaveToBitmapFile(const QString& path);
    // The same in format: BMP as SaveToBitmapFile, PNG of the same pixels, SVG or PDF
    // as vector graphics of the chart's size (a PDF of one page that size), each
    // written whole or not at all (SaveWhole), with the same errors.
    void SaveToFile(const QString& path, TPictureFormat format);
    // Draws the chart as vector graphics at its current size onto painter, from the
    // painter's origin in its own units (a page scales it by its transformation).
    void PaintVector(QCPPainter& painter);
    // How every message of a failed save of the chart starts.
    static QString SaveFailText();

protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    // The right button opens the context menu and never drags a zoom rectangle.
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    // A series changed: only gained points (grewOnly), or anything else.
    void SeriesChanged(const TLineSeries* series, bool grewOnly);
    // Something beside the live series' new points needs drawing.
    void FullRedrawNeeded();
    // The axis ranges that show all the data, from the series' known ranges and the
    // curves' domains.
    void FittedRanges(QCPRange& keys, QCPRange& values) const;
    void FitAxes();
    void SelectionAccepted(const QRect& rect, QMouseEvent* event);
    // The idle redraw, once however many changes asked for it.
    void RedrawWhenIdle();

    std::vector<std::unique_ptr<TLineSeries>> Series_;
    std::vector<TFunctionSeries*> Curves_;  // owned as plottables, never removed
    TLineSeries* Live_ = nullptr;
    QCPLayer* LiveLayer_ = nullptr;
    // A single shot when the program is idle again: changes until then share it.
    QTimer Redraw_;
    bool FullReplotNeeded_ = true;  // something beside the live series changed since the last full redraw
    bool LiveStale_ = false;        // the live series gained points not drawn yet
    bool LiveHeld_ = false;
    bool Zoomed_ = false;
    bool LogX_ = false;
    QSharedPointer<QCPAxisTicker> LinearTicker_;
    QSharedPointer<TAxisTicker> ValueTicker_;
    QCPRange EmptyKeys_{0, 1};
};
