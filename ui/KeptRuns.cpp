/*
 * Stores finished runs' rows in a deque and shows each on its own line series of the chart. Keep
 * and Clear change only the stored rows. Apply then brings the series in line with them, and RowAt
 * maps a screen position back to a stored row.
 */
#include "KeptRuns.h"

namespace {

// A kept run's looks: its colour and marker, the current run's red star excluded.
struct TLooks {
    QColor Color;
    QCPScatterStyle::ScatterShape Shape;
};
// There are MaxRuns - 1 entries because the current run takes the last place. Series i always gets
// Looks[i], so a slot keeps its colour whichever run it shows.
const TLooks Looks[TKeptRuns::MaxRuns - 1] = {
    {QColor(0, 0, 200), QCPScatterStyle::ssCircle},       {QColor(0, 128, 0), QCPScatterStyle::ssSquare},
    {QColor(255, 128, 0), QCPScatterStyle::ssDiamond},    {QColor(0, 160, 160), QCPScatterStyle::ssTriangle},
    {QColor(160, 0, 160), QCPScatterStyle::ssCross},      {QColor(128, 96, 0), QCPScatterStyle::ssPlus},
    {QColor(96, 96, 96), QCPScatterStyle::ssTriangleInverted},
};

}  // namespace

void TKeptRuns::Keep(const QString& name, const std::vector<kelvaro::TTestRow>& rows) {
    // With 7 runs kept, the oldest goes first, so Runs_ never exceeds 7 and Apply never indexes
    // Looks past its end.
    if (int(Runs_.size()) == MaxRuns - 1) {
        Runs_.pop_front();
    }
    Runs_.push_back({name, rows});
}

void TKeptRuns::Clear() { Runs_.clear(); }

void TKeptRuns::Apply(TChartView view) {
    // Series are never removed. Those beyond the kept runs, for instance after Clear, are emptied
    // and leave the legend below.
    while (Series_.size() < Runs_.size()) {
        const TLooks& looks = Looks[Series_.size()];
        TLineSeries* series = Chart_->AddLineSeries(QString(), looks.Color);
        series->Graph()->setScatterStyle(QCPScatterStyle(looks.Shape, 7));
        Series_.push_back(series);
    }
    for (std::size_t i = 0; i < Series_.size(); ++i) {
        TLineSeries* series = Series_[i];
        series->Clear();
        if (i >= Runs_.size() || !IsCurveView(view)) {
            series->Graph()->removeFromLegend();
            continue;
        }
        series->Graph()->setName(Runs_[i].Name);
        series->Graph()->addToLegend();
        PlotRun(*series, Runs_[i].Rows, view);
    }
}

const kelvaro::TTestRow* TKeptRuns::RowAt(const QPoint& pos, double near) const {
    // Older runs come first and win when several points lie within near.
    for (std::size_t i = 0; i < Runs_.size() && i < Series_.size(); ++i) {
        const auto [point, distance] = Series_[i]->NearestPoint(pos);
        const std::int64_t row = RowOfPoint(point, Runs_[i].Rows.size());
        if (row >= 0 && distance <= near) {
            return &Runs_[i].Rows[std::size_t(row)];
        }
    }
    return nullptr;
}
