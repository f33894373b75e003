// The runs kept on the chart beside the current one when "Оставлять прошлые серии" is
// on: each its own series, colour and marker, named in the legend by its method and
// data; up to MaxRuns runs with the current one, the oldest going first.
#pragma once

#include "Chart.h"
#include "ChartViews.h"
#include "TestRun.h"

#include <QString>
#include <deque>
#include <vector>

class TKeptRuns {
public:
    // The runs on the chart at most, the current one included.
    static constexpr int MaxRuns = 8;

    explicit TKeptRuns(TChart* chart) : Chart_(chart) {}

    struct TRun {
        QString Name;
        std::vector<kelvaro::TTestRow> Rows;
    };

    // Keeps a finished run (the oldest kept goes when MaxRuns - 1 are kept already).
    void Keep(const QString& name, const std::vector<kelvaro::TTestRow>& rows);
    // Drops every kept run from the chart.
    void Clear();
    bool IsEmpty() const { return Runs_.empty(); }
    const std::deque<TRun>& Runs() const { return Runs_; }

    // Shows every kept run's points as view shows them, each series named by its run;
    // none in a view that isn't a curve over the data counts (IsCurveView).
    void Apply(TChartView view);
    // The row of a kept run's point within near pixels of pos, or none.
    const kelvaro::TTestRow* RowAt(const QPoint& pos, double near) const;

private:
    TChart* Chart_;
    std::deque<TRun> Runs_;
    std::vector<TLineSeries*> Series_;  // made as they are first needed, one a kept run
};
