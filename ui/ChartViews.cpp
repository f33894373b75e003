/*
 * Answers each question about a chart view by reading one field of the view's row (ViewRowOf),
 * translating its texts in the "ChartViews" context. PlotRun and RowOfPoint share one numbering:
 * point 0 is the origin, point k is row k - 1.
 */
#include "ChartViews.h"

#include "Chart.h"
#include "ViewModels.h"

#include <QCoreApplication>

QString ViewName(TChartView view) { return QCoreApplication::translate("ChartViews", ViewRowOf(view).Name); }

QString MeasuredTitle(TChartView view) {
    return QCoreApplication::translate("ChartViews", ViewRowOf(view).Measured);
}

double MeasuredValue(TChartView view, const kelvaro::TTestRow& row) { return ViewRowOf(view).Measure(row); }

bool CountsWholeThings(TChartView view) { return ViewRowOf(view).CountsWholeThings; }

bool IsCurveView(TChartView view) { return ViewRowOf(view).IsCurve; }

void PlotRun(TLineSeries& series, const std::vector<kelvaro::TTestRow>& rows, TChartView view) {
    series.AddXY(0, 0);
    for (const kelvaro::TTestRow& row : rows) {
        series.AddXY(row.N, MeasuredValue(view, row));
    }
}

std::int64_t RowOfPoint(std::int64_t point, std::size_t rows) {
    // The unsigned comparison runs only once point >= 1 holds, so point - 1 never wraps; with 2
    // rows, point 2 gives row 1 and point 3 gives -1.
    return point >= 1 && std::uint64_t(point - 1) < rows ? point - 1 : -1;
}
