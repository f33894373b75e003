// The chart of the runs and what it shows: the current run's table and its measured
// points, the view's model for the method (ViewModels.h) over the curve's domain, the
// runs kept beside it, the view, the fit of the times, the hover text. The window
// makes it, feeds it the run's tests and forwards its menu's choices; it needs no
// worker and no data file.
#pragma once

#include "Chart.h"
#include "ChartViews.h"
#include "FunctionSeries.h"
#include "KeptRuns.h"
#include "MethodChoice.h"
#include "RunCost.h"
#include "TestRun.h"
#include "RunRecord.h"
#include "ViewModels.h"
#include "RunTable.h"

#include <QObject>
#include <QPoint>
#include <QString>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <optional>

class TRunChart : public QObject {
    Q_OBJECT
public:
    // Makes the chart on parent (its object name "ChartMain"), in parent's font, with
    // its title for choice, its axes, its legend below the plot and its two series;
    // it shows the passes until told otherwise. The chart is parent's child.
    TRunChart(QWidget* parent, const TMethodChoice& choice);

    TChart* Chart() const { return Chart_; }
    // The current run's measured points: the origin first, then test k of the run as
    // point k (see PlotRun), drawn on the live layer while the run grows.
    TLineSeries* Measured() const { return Measured_; }
    // The view's model for the method over the curve's domain, given by its function.
    TFunctionSeries* Model() const { return Model_; }

    // Clears the measured points and the model's domain, leaves any zoom to show all,
    // and gives the model the domain 1, 2, ... up to Step * TestsCount, after the
    // origin: every whole number is on the curve, as its tooltip names them. The chart
    // draws it from the function, so that a curve of any size costs nothing to set.
    void Reset(std::int32_t Step, std::int32_t TestsCount);

    // The run of run, its record as it starts (StartRecord), begins: the last run joins
    // the kept ones when keep (the oldest going) or they all go; the chart is reset to
    // Step * 1 ... Step * TestsCount and the origin plotted. With keep the run is named
    // in the legend by its method and data (RunName). From now until the next run the
    // chart holds the run's record, whose rows are its table, and the title's second
    // line and the model are of the method and data the run sorts (a test of other
    // data, the worst-case box changed during the run, names its data there in turn).
    void BeginRun(bool keep, const TRunRecord& run);
    // The same for a run of the method chosen, named runName.
    void BeginRun(bool keep, const QString& runName, std::int32_t Step, std::int32_t TestsCount);
    // A test of the run is done: its row joins the run's record and its point the chart
    // (the time's fit takes it in); the chart shows it now when animate, else once
    // released.
    void AddTest(const kelvaro::TTestRow& row, bool animate);

    // What the chart plots of each test beside its model; a change redraws the points
    // so far and leaves any zoom, which means nothing in the new view.
    TChartView View() const { return View_; }
    void ShowView(TChartView view);
    // The method of the runs that follow. The title's second line and the model show it
    // while no run is on the chart; a run on it keeps its own until the next one begins.
    void SetMethod(const TMethodChoice& choice);
    // What the title's second line and the model describe: the run on the chart (the
    // data of its last test), or the method chosen when there is none.
    TMethodChoice Shown() const { return RunBegun_ ? Record_.Latest() : Choice_; }
    const TMethodChoice& Method() const { return Choice_; }
    // The record of the run on the chart (its settings as run and its rows); none
    // before the first run begins.
    const TRunRecord* Run() const { return RunBegun_ ? &Record_ : nullptr; }
    // The current run's method and data, as the legend names it when runs are kept.
    const QString& CurrentRunName() const { return RunName_; }

    // The current run's rows, the runs kept beside it, and all of them with the method
    // columns when runs are kept: what the clipboard copy and the CSV file hold.
    const TRunTable& Table() const { return Record_.Table; }
    const TKeptRuns& KeptRuns() const { return KeptRuns_; }
    TRunTable AllRuns() const;

    // The tooltip for the mouse at pos on the chart: the test of a measured point, or
    // the whole number n of the model's curve nearest to it and the model there; empty
    // when near neither. Binary searches, never a scan.
    QString HoverText(const QPoint& pos) const;

    // The time's fit to the tests done; none before the first test.
    std::optional<kelvaro::TNLogNFit> TimeFit() const;

    // A test's initial runs: the run lengths' view shows the last test's (the current
    // run's; none before its first test), redrawn now when it is the view shown.
    void SetRunLengths(const kelvaro::TRunHistogram& runs);
    const std::optional<kelvaro::TRunHistogram>& RunLengths() const { return RunLengths_; }
    // A test's phases: the run's record keeps its last test's (TRunRecord::LastPhases).
    void SetPhases(const kelvaro::TSortPhases& phases) { Record_.LastPhases = phases; }

private:
    // BeginRun's work, the run named runName in the legend when kept.
    void BeginNamedRun(bool keep, const QString& runName, const TRunRecord& run);
    // The series, titles, axis label and model as the view shows them, and the measured
    // points again from the table once a run has begun.
    void Apply();
    void ApplyTitle();
    // Lays the legend's entries out in as many rows as it takes for them to fit the
    // chart's width beside the export button, so that kept runs' long names never widen
    // the window; one row, as designed, while they fit in it.
    void FitLegend();
    bool eventFilter(QObject* watched, QEvent* event) override;
    // Apply's part for the run lengths' view: the histogram and its theory.
    void ApplyRunLengths();
    // The x value the run lengths' view plots a length of values at: in units of M for
    // the two memory formations.
    double LengthKey(double values) const;

    TChart* Chart_;
    TLineSeries* Measured_;
    TFunctionSeries* Model_;
    // The current run's record: its settings as run and its table.
    TRunRecord Record_;
    TKeptRuns KeptRuns_;
    TMethodChoice Choice_;
    TChartView View_ = TChartView::Passes;
    bool RunBegun_ = false;  // the origin and the run's points are plotted: Record_ is on the chart
    QString RunName_;        // the current run's method and data, as a kept run is named
    bool NameRun_ = false;   // the current run is named so in the legend (runs are kept)
    // The model's domain as the last reset set it: 1 ... CurveLast_.
    std::int64_t CurveLast_ = 0;
    std::optional<kelvaro::TRunHistogram> RunLengths_;  // the current run's last test's
    // The run lengths' theory drawn beside the histogram, in the model's pen and under
    // its legend entry: made when first shown.
    TLineSeries* Theory_ = nullptr;
    // The model's values at the tests (TViewModel::AtTest), in the model's pen under its
    // legend entry, and the course's curve with its own entry: made when first shown,
    // out of the chart's way (and the legend) in the views without them.
    TLineSeries* ModelAtTests_ = nullptr;
    TFunctionSeries* Course_ = nullptr;
    std::function<double(const kelvaro::TTestRow& row)> AtTest_;
    // Apply's part for them, from the view's model.
    void ApplyExtras(const TViewModel& model);
};
