// What the chart can show of a run: each test's passes (the default), system calls,
// bytes, time, copies of the data, key comparisons or moves, over the data counts of
// the run (each beside its model, ViewModels.h); or the lengths of the initial runs of
// the run's last test; or each test's block transfers, or its time beside the disk
// model's. The views' names, their measured series' titles and values, and
// how a run's points are numbered.
#pragma once

#include "TestRun.h"

#include <QString>
#include <cstddef>
#include <cstdint>
#include <vector>

class TLineSeries;

// In the order of the chart's menu, which the views' rows follow (TViewRow, ViewModels.h);
// the last enumerator closes their table.
enum class TChartView { Passes, Calls, Bytes, Time, Copies, Comparisons, Moves, RunLengths, Transfers, Disk };

// Every view, in the order of the chart's menu.
inline constexpr TChartView AllChartViews[] = {TChartView::Passes,      TChartView::Calls, TChartView::Bytes,
                                               TChartView::Time,        TChartView::Copies,
                                               TChartView::Comparisons, TChartView::Moves,
                                               TChartView::RunLengths,  TChartView::Transfers,
                                               TChartView::Disk};

// The questions below are answered by the view's row (TViewRow, ViewModels.h).

// Whether the view counts whole things (all but the time and the copies of the data).
bool CountsWholeThings(TChartView view);

// Whether the view plots a quantity of each test over the data counts (every view but
// the run lengths' histogram).
bool IsCurveView(TChartView view);

// The view's entry in the chart's menu, which is also its y axis label.
QString ViewName(TChartView view);

// The legend's entry of the measured series.
QString MeasuredTitle(TChartView view);

// A test's measured value in the view (0 for the run lengths, no quantity of a test).
double MeasuredValue(TChartView view, const kelvaro::TTestRow& row);

// A run's points on series, after whatever it holds: the origin (0, 0) as point 0, then
// test k of rows (1, 2, ...) as point k, as view measures it. Every run on the chart is
// plotted so, and read back so by RowOfPoint.
void PlotRun(TLineSeries& series, const std::vector<kelvaro::TTestRow>& rows, TChartView view);
// The index in a run's rows of point of its series, -1 for the origin and for a
// point beyond the rows (0 <= index < rows).
std::int64_t RowOfPoint(std::int64_t point, std::size_t rows);
