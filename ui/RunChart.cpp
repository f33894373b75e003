#include "RunChart.h"

#include "MethodNames.h"
#include "ViewModels.h"

#include <QCoreApplication>
#include <QEvent>
#include <QPen>
#include <stdexcept>

using kelvaro::TTestRow;

// The chart's texts keep the translation context of the window, where they were first
// written, so that their translations stay where they are.

namespace {

// The measured points' marker in the views over the data counts.
QCPScatterStyle MeasuredScatter() { return QCPScatterStyle(QCPScatterStyle::ssStar, 7); }

}  // namespace

TRunChart::TRunChart(QWidget* parent, const TMethodChoice& choice)
    : QObject(parent), Chart_(new TChart(parent)), KeptRuns_(Chart_), Choice_(choice) {
    TChart* chart = Chart_;
    chart->setObjectName(QStringLiteral("ChartMain"));
    const QFont font = parent->font();
    chart->setBackground(Qt::white);
    chart->axisRect()->setBackground(Qt::NoBrush);

    chart->plotLayout()->insertRow(0);
    auto* title = new QCPTextElement(chart, QCoreApplication::translate("TFormKelvaro", "Быстрая сортировка. Серия испытаний."), font);
    title->setTextColor(QColor(0, 0, 128));
    chart->plotLayout()->addElement(0, 0, title);

    chart->xAxis->setLabel(QCoreApplication::translate("TFormKelvaro", "Количество данных"));
    chart->yAxis->setLabel(ViewName(View_));
    const QPen grid(QColor(0xC0, 0xC0, 0xC0), 0, Qt::SolidLine);
    for (QCPAxis* axis : {chart->xAxis, chart->yAxis}) {
        axis->grid()->setPen(grid);
        axis->setLabelFont(font);
        axis->setTickLabelFont(font);
    }

    // The legend goes below the plot, its entries side by side.
    chart->legend->setVisible(true);
    chart->legend->setFont(font);
    chart->legend->setFillOrder(QCPLayoutGrid::foColumnsFirst);
    chart->axisRect()->insetLayout()->take(chart->legend);
    // The legend row: the legend centred between two empty cells that take the slack.
    auto* legendRow = new QCPLayoutGrid;
    chart->plotLayout()->addElement(2, 0, legendRow);
    legendRow->addElement(0, 0, new QCPLayoutElement(chart));
    legendRow->addElement(0, 1, chart->legend);
    legendRow->addElement(0, 2, new QCPLayoutElement(chart));
    legendRow->setMargins(QMargins(0, 0, 0, 6));
    chart->plotLayout()->setRowStretchFactor(2, 0.001);

    Measured_ = chart->AddLineSeries(MeasuredTitle(View_), QColor(Qt::red));
    Measured_->Graph()->setScatterStyle(MeasuredScatter());
    // The default method's model until the first reset shows the method's.
    TViewModel model = ViewModelOf(View_, kelvaro::TSortMethod());
    Model_ = chart->AddFunctionSeries(model.Title, QColor(0x80, 0x00, 0x80), std::move(model.Model));
    QPen wide = Model_->pen();
    wide.setWidth(2);
    Model_->setPen(wide);
    chart->SetLiveSeries(Measured_);  // the series that grows during a run
    chart->legend->setMaximumSize(chart->legend->minimumOuterSizeHint());
    chart->installEventFilter(this);  // the legend's rows follow the chart's width
    ApplyTitle();
}

bool TRunChart::eventFilter(QObject* watched, QEvent* event) {
    if (watched == Chart_ && event->type() == QEvent::Resize) {
        FitLegend();  // before the chart lays itself out anew for the size
    }
    return QObject::eventFilter(watched, event);
}

void TRunChart::FitLegend() {
    QCPLegend* legend = Chart_->legend;
    // The export button sits 8 px from the chart's right edge and is 32 px wide: the
    // centred legend keeps clear of it on both sides.
    constexpr int buttonReserve = 32 + 8 + 4;
    const int room = Chart_->width() - 2 * buttonReserve;
    int items = 0;  // the entries; the grid's cells past the last one are empty
    for (int i = 0; i < legend->elementCount(); ++i) {
        items += legend->elementAt(i) != nullptr ? 1 : 0;
    }
    legend->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    for (int columns = items; columns >= 1; --columns) {
        const int wrap = columns == items ? 0 : columns;  // 0: one row, as designed
        if (legend->wrap() != wrap) {
            legend->setWrap(wrap);
            legend->setFillOrder(QCPLayoutGrid::foColumnsFirst, true);
        }
        if (columns == 1 || legend->minimumOuterSizeHint().width() <= room) {
            break;
        }
    }
    legend->setMaximumSize(legend->minimumOuterSizeHint());
}

void TRunChart::Reset(std::int32_t Step, std::int32_t TestsCount) {
    // The new curve and points are shown whole, whatever part of the old ones was
    // zoomed in on; the scale stays as the user set it.
    Chart_->ShowAll();
    // 64-bit, so that the product can't overflow (Reset is called with settings no run
    // has checked). The curve holds no points: its domain is two numbers, and the
    // chart draws it for the view it shows.
    const std::int64_t last = std::int64_t(Step) * TestsCount;
    RunBegun_ = false;
    Measured_->Clear();
    Model_->Clear();
    Chart_->Repaint();
    CurveLast_ = last;
    Apply();  // the view's model over the new domain (the time's follows the tests)
}

void TRunChart::BeginRun(bool keep, const TRunRecord& run) {
    BeginNamedRun(keep, RunName(run.Run.Method, run.Run.Shape, run.Run.FillNumber()), run);
}

void TRunChart::BeginRun(bool keep, const QString& runName, std::int32_t Step, std::int32_t TestsCount) {
    TRunRecord run;
    run.Step = Step;
    run.TestsCount = TestsCount;
    run.Run = Choice_;
    BeginNamedRun(keep, runName, run);
}

void TRunChart::BeginNamedRun(bool keep, const QString& runName, const TRunRecord& run) {
    if (keep) {
        if (!Record_.Table.IsEmpty()) {
            KeptRuns_.Keep(RunName_, Record_.Table.Rows());
        }
    } else {
        KeptRuns_.Clear();
    }
    NameRun_ = keep;
    RunName_ = runName;
    Record_ = run;
    Record_.Table.Clear();  // its rows are the tests it runs from now on
    RunLengths_.reset();
    Reset(run.Step, run.TestsCount);
    RunBegun_ = true;
    ApplyTitle();
    Apply();  // the run's model, and the origin plotted
}

void TRunChart::AddTest(const TTestRow& row, bool animate) {
    const kelvaro::TDataShape shown = Shown().Shape;
    Record_.Add(row);
    if (RunBegun_ && row.Shape != shown) {
        ApplyTitle();  // the worst-case box changed during the run
    }
    if (!IsCurveView(View_)) {
        // The run lengths came with SetRunLengths.
    } else if (View_ == TChartView::Time) {
        Apply();  // the fit takes the new test in
    } else {
        Measured_->AddXY(row.N, MeasuredValue(View_, row));  // the next point, as PlotRun has it
        if (AtTest_ && ModelAtTests_ != nullptr) {
            ModelAtTests_->AddXY(row.N, AtTest_(row));
        }
    }
    Chart_->HoldLive(!animate);
    if (animate) {
        Chart_->Repaint();
    }
}

std::optional<kelvaro::TNLogNFit> TRunChart::TimeFit() const {
    kelvaro::TNLogNFit fit;
    if (!kelvaro::FitNLog2N(Record_.Table.Rows(), fit)) {
        return std::nullopt;
    }
    return fit;
}

void TRunChart::ShowView(TChartView view) {
    View_ = view;
    Apply();
    Chart_->ShowAll();  // the old view's zoom means nothing in the new one
}

void TRunChart::SetMethod(const TMethodChoice& choice) {
    Choice_ = choice;
    ApplyTitle();
    Apply();
    Chart_->Repaint();
}

void TRunChart::SetRunLengths(const kelvaro::TRunHistogram& runs) {
    RunLengths_ = runs;
    if (!IsCurveView(View_)) {
        Apply();
    }
}

void TRunChart::ApplyExtras(const TViewModel& model) {
    AtTest_ = model.AtTest;
    if (model.AtTest && ModelAtTests_ == nullptr) {
        ModelAtTests_ = Chart_->AddLineSeries(QString(), Model_->pen().color());
        ModelAtTests_->Graph()->setPen(Model_->pen());
        ModelAtTests_->Graph()->setScatterStyle(QCPScatterStyle(QCPScatterStyle::ssCircle, Model_->pen().color(), 6));
        ModelAtTests_->Graph()->removeFromLegend();
    }
    if (ModelAtTests_ != nullptr) {
        ModelAtTests_->Clear();
        if (AtTest_ && RunBegun_) {
            ModelAtTests_->AddXY(0, 0);
            for (const TTestRow& row : Record_.Table.Rows()) {
                ModelAtTests_->AddXY(row.N, AtTest_(row));
            }
        }
    }
    if (model.Course && Course_ == nullptr) {
        Course_ = Chart_->AddFunctionSeries(model.CourseTitle, QColor(0x00, 0x80, 0x00), model.Course);
        QPen pen = Course_->pen();
        pen.setStyle(Qt::DashLine);
        pen.setWidth(2);
        Course_->setPen(pen);
    }
    if (Course_ != nullptr) {
        if (model.Course) {
            Course_->setName(model.CourseTitle);
            Course_->addToLegend();
            Course_->SetFunction(model.Course);
            Course_->SetDomain(CurveLast_, 1);
        } else {
            Course_->Clear();
            Course_->removeFromLegend();
        }
    }
}

void TRunChart::Apply() {
    if (!IsCurveView(View_)) {
        ApplyExtras(TViewModel());
        ApplyRunLengths();
        return;
    }
    if (Theory_ != nullptr) {
        Theory_->Clear();
    }
    Measured_->Graph()->setLineStyle(QCPGraph::lsLine);
    Measured_->Graph()->setScatterStyle(MeasuredScatter());
    Chart_->xAxis->setLabel(QCoreApplication::translate("TFormKelvaro", "Количество данных"));
    const std::optional<kelvaro::TNLogNFit> fit = View_ == TChartView::Time ? TimeFit() : std::nullopt;
    Chart_->yAxis->setLabel(ViewName(View_));
    Chart_->SetWholeValues(CountsWholeThings(View_));
    Chart_->SetEmptyKeys(double(CurveLast_));
    Measured_->Graph()->setName(NameRun_ ? RunName_ : MeasuredTitle(View_));
    TViewModel model = ViewModelOf(View_, Shown().Method, fit, DiskModelOf(Shown()));
    Model_->setName(model.Title);
    KeptRuns_.Apply(View_);
    ApplyExtras(model);
    FitLegend();
    if (model.Model) {
        Model_->SetFunction(std::move(model.Model));
        Model_->SetDomain(CurveLast_, 1);
    } else {
        Model_->Clear();  // no curve until there is a test to fit to
    }
    Measured_->Clear();
    if (RunBegun_) {
        PlotRun(*Measured_, Record_.Table.Rows(), View_);
    }
}

void TRunChart::ApplyTitle() {
    auto* title = qobject_cast<QCPTextElement*>(Chart_->plotLayout()->element(0, 0));
    const QString line = MethodTitle(Shown());
    const QString text = QCoreApplication::translate("TFormKelvaro", "Быстрая сортировка. Серия испытаний.");
    title->setText(line.isEmpty() ? text : text + QLatin1Char('\n') + line);
}

double TRunChart::LengthKey(double values) const {
    const kelvaro::TSortMethod method = RunLengths_ ? RunLengths_->Method : Shown().Method;
    return method.UsesMemory() ? values / method.Memory : values;
}

void TRunChart::ApplyRunLengths() {
    const kelvaro::TSortMethod method = RunLengths_ ? RunLengths_->Method : Shown().Method;
    const bool inMemory = method.UsesMemory();
    Chart_->xAxis->setLabel(inMemory ? QCoreApplication::translate("ChartViews", "Длина серии, M")
                                     : QCoreApplication::translate("ChartViews", "Длина серии, значений"));
    Chart_->yAxis->setLabel(QCoreApplication::translate("ChartViews", "Число серий"));
    Chart_->SetWholeValues(true);
    Chart_->SetEmptyKeys(LengthKey(2 * kelvaro::ExpectedRunLength(method)));
    if (Theory_ == nullptr) {
        Theory_ = Chart_->AddLineSeries(QString(), Model_->pen().color());
        Theory_->Graph()->setPen(Model_->pen());
        Theory_->Graph()->removeFromLegend();
    }
    Theory_->Clear();
    Measured_->Clear();
    // Bars' outlines: each bin's count level across its width.
    Measured_->Graph()->setLineStyle(QCPGraph::lsStepCenter);
    Measured_->Graph()->setScatterStyle(QCPScatterStyle(QCPScatterStyle::ssNone));
    Model_->Clear();  // its legend entry names the theory, drawn by Theory_
    KeptRuns_.Apply(View_);
    Model_->setName(ViewModelOf(View_, method).Title);
    if (!RunLengths_ || RunLengths_->Runs == 0) {
        Measured_->Graph()->setName(MeasuredTitle(View_));
    } else {
        // The histogram as a polygon over the bins' middles, from 0 at the first bin's
        // start to 0 after the last one's end.
        const kelvaro::TRunHistogram& runs = *RunLengths_;
        const double width = double(runs.Width);
        Measured_->Graph()->setName(RunLengthsTitle(runs));
        std::uint64_t most = 0;
        Measured_->AddXY(LengthKey(0), 0);
        for (std::size_t b = 0; b < runs.Counts.size(); ++b) {
            Measured_->AddXY(LengthKey(double(b) * width + (width + 1) / 2), double(runs.Counts[b]));
            most = std::max(most, runs.Counts[b]);
        }
        Measured_->AddXY(LengthKey(double(runs.Counts.size()) * width + 1), 0);
        // The mean theory expects of the runs after the first, a line as high as the
        // histogram; for replacement selection, the first run's too.
        // The points go in by their keys, those of one key in the order added: down the
        // first run's line, along the axis, up the mean's.
        if (method.Runs == kelvaro::TInitialRuns::Replacement) {
            const double first = LengthKey(kelvaro::ExpectedFirstRunLength(method));
            Theory_->AddXY(first, double(most));
            Theory_->AddXY(first, 0);
        }
        const double expected = LengthKey(kelvaro::ExpectedRunLength(method));
        Theory_->AddXY(expected, 0);
        Theory_->AddXY(expected, double(most));
    }
    FitLegend();
    Chart_->Repaint();
}

TRunTable TRunChart::AllRuns() const {
    TRunTable all;
    for (const TKeptRuns::TRun& run : KeptRuns_.Runs()) {
        for (const TTestRow& row : run.Rows) {
            all.Add(row);
        }
    }
    for (const TTestRow& row : Record_.Table.Rows()) {
        all.Add(row);
    }
    all.SetMethodColumns(!KeptRuns_.IsEmpty());
    return all;
}

QString TRunChart::HoverText(const QPoint& pos) const {
    constexpr double nearEnough = 6;  // pixels
    if (!IsCurveView(View_)) {
        // A bin of the histogram: its lengths and its runs (the first and last points
        // close the polygon on the axis).
        const auto [point, distance] = Measured_->NearestPoint(pos);
        if (!RunLengths_ || point < 1 || point > std::int64_t(RunLengths_->Counts.size()) || distance > nearEnough) {
            return QString();
        }
        const std::uint64_t bin = std::uint64_t(point - 1);
        return RunLengthsBinText(*RunLengths_, bin);
    }
    const auto [measured, measuredDistance] = Measured_->NearestPoint(pos);
    if (measured >= 0 && measuredDistance <= nearEnough) {
        const std::int64_t row = RowOfPoint(measured, Record_.Table.Rows().size());
        if (row >= 0 && double(Record_.Table.Rows()[std::size_t(row)].N) == Measured_->XValue(measured)) {
            return TRunTable::Tooltip(Record_.Table.Rows()[std::size_t(row)]);
        }
    }
    if (const TTestRow* kept = KeptRuns_.RowAt(pos, nearEnough)) {
        return TRunTable::Tooltip(*kept);
    }
    const auto [curve, curveDistance] = Model_->NearestPoint(pos);
    if (curve >= 0 && curveDistance <= nearEnough) {
        return ViewModelOf(View_, Shown().Method).Tooltip(std::int64_t(Model_->XValue(curve)), Model_->YValue(curve));
    }
    if (ModelAtTests_ != nullptr && !ModelAtTests_->IsEmpty()) {
        const auto [point, distance] = ModelAtTests_->NearestPoint(pos);
        if (point >= 0 && distance <= nearEnough) {
            return ViewModelOf(View_, Shown().Method)
                .Tooltip(std::int64_t(ModelAtTests_->XValue(point)), ModelAtTests_->YValue(point));
        }
    }
    if (Course_ != nullptr && !Course_->IsEmpty()) {
        const auto [point, distance] = Course_->NearestPoint(pos);
        const TViewModel model = ViewModelOf(View_, Shown().Method);
        if (point >= 0 && distance <= nearEnough && model.CourseTooltip) {
            return model.CourseTooltip(std::int64_t(Course_->XValue(point)), Course_->YValue(point));
        }
    }
    return QString();
}
