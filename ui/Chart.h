// The chart of the window: a QCustomPlot with line series that keep their points in
// ascending order of x, rectangle zoom, and export to a BMP file.
#pragma once

#include <qcustomplot.h>

#include <QColor>
#include <QString>
#include <cstdint>

class TChart;

// One line series of the chart. Points are pairs of doubles, kept ascending by x.
class TLineSeries {
public:
    TLineSeries(TChart* chart, const QString& title, const QColor& color);

    // Removes every point and gives their memory back.
    void Clear();
    // Makes room for count points in all, so that adding them can't fail half-way.
    // Throws std::runtime_error (in the program's language) when that many points
    // can't be held.
    void Reserve(std::int64_t count);
    // Adds a point with the series' own colour; the chart shows it at its next redraw.
    void AddXY(double x, double y);

    std::int64_t Count() const;
    double XValue(std::int64_t index) const;
    double YValue(std::int64_t index) const;
    QString Title() const;
    QCPGraph* Graph() const { return Graph_; }

private:
    class TData;
    TChart* Chart_;
    QCPGraph* Graph_;
    QSharedPointer<TData> Data_;
};

class TChart : public QCustomPlot {
    Q_OBJECT
public:
    explicit TChart(QWidget* parent);

    // Fits the axes to the data (unless zoomed in) and redraws at once, synchronously.
    void Repaint();
    // Leaves any zoom and shows all the data again.
    void ShowAll();
    bool IsZoomed() const { return Zoomed_; }

    // Draws the chart alone (no child widgets) at its current size, background
    // included, and writes it in BMP format to path, whatever its extension,
    // replacing any file of that name only once the new one is complete.
    // Throws std::runtime_error naming the full path and the reason.
    void SaveToBitmapFile(const QString& path);

    // Largest number of points one series can hold.
    static std::int64_t MaxPoints();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    void FitAxes();
    void SelectionAccepted(const QRect& rect, QMouseEvent* event);

    bool Zoomed_ = false;
    QPoint PressPos_;
};
