// The chart's model of each view for a sort method, in one place: the function of
// the data count it draws beside the measured points, its legend entry and its
// tooltip (TViewModel). The default method is one case of every method's models: its
// values are those of the closed forms in RunCost.h, and its texts name them. The run
// lengths' view has a theory instead of a curve, and its histogram's texts are here too.
#pragma once

#include "ChartViews.h"
#include "DiskModel.h"
#include "MethodChoice.h"
#include "MethodTable.h"
#include "RunCost.h"
#include "TestRun.h"
#include "RunHistogram.h"
#include "SortMethod.h"

#include <QString>
#include <cstdint>
#include <functional>
#include <optional>

// A model as a function of the data count n >= 0, increasing in n.
using TModel = std::function<double(std::int64_t n)>;

struct TViewModel {
    // The curve; empty where there is none: the time's before a test to fit to, the
    // run lengths' view.
    TModel Model;
    // The legend's entry: "Теоретическое значение", "Модель: n + ⌈log₂ n⌉(4n + 2)" (the
    // default method's closed form), "Модель вызовов: 4 пути, блок 64"; the time's names
    // the fitted c in microseconds and the fit's deviation, or says there is no test to
    // fit to yet; the run lengths' names their theory (RunLengthsTheoryTitle).
    QString Title;
    // The tooltip on the curve at n, where it has value: "n = 450\nlog₂ n = 8,814",
    // "n = 450\nвызовы = 16668"; at the origin "n = 0" only; empty for the run lengths.
    std::function<QString(std::int64_t n, double value)> Tooltip;
    // The model's value at a test where it depends on the test's own figures (the runs
    // it formed, the transfers it made), drawn at each test in the model's pen under the
    // model's legend entry; empty where the model is the curve alone.
    std::function<double(const kelvaro::TTestRow& row)> AtTest;
    // A second curve beside the model, the course's (CourseTransfers), its legend entry
    // and its tooltip as the model's; empty where there is none.
    TModel Course;
    QString CourseTitle;
    std::function<QString(std::int64_t n, double value)> CourseTooltip;
};

// A view of the chart as one row: every place that speaks of a view reads it here (its
// menu entry, its measured value, the command line's word, its model), so a new view
// is one new row of the table (in ViewModels.cpp, beside the models).
struct TViewRow {
    TChartView View;
    const char* Word;      // the command line's word (--view)
    const char* Name;      // the chart menu's entry and the y axis label (context "ChartViews")
    const char* Measured;  // the legend entry of the measured series (context "ChartViews")
    bool CountsWholeThings;  // its values are whole numbers (not the time's, not the copies')
    bool IsCurve;            // it plots a quantity of each test over the data counts
    // A test's measured value in the view.
    double (*Measure)(const kelvaro::TTestRow& row);
    // The default method's closed form of RunCost.h, as the legend and the tooltip write
    // it (UTF-8); nullptr for none.
    const char* ClosedForm;
    // The model for method, its legend entry, and its tooltip at n >= 1 (view is this row).
    TModel (*Model)(const kelvaro::TSortMethod& method, const std::optional<kelvaro::TNLogNFit>& fit);
    QString (*Title)(const TViewRow& view, const kelvaro::TSortMethod& method,
                     const std::optional<kelvaro::TNLogNFit>& fit);
    QString (*Tooltip)(const TViewRow& view, const kelvaro::TSortMethod& method, std::int64_t n, double value);
    // What the model has beside its curve (TViewModel's AtTest and Course) for method and
    // the run's disk; nullptr for nothing.
    void (*Extras)(TViewModel& model, const kelvaro::TSortMethod& method, const kelvaro::TDiskModel& disk);
};

// The views' rows, in the order of TChartView and of the chart's menu (AllChartViews).
kelvaro::TRows<TViewRow> ViewRows();
// The row of view (the first for a value past the table).
const TViewRow& ViewRowOf(TChartView view);

// The model of view for method, the time's c fitted to the run's tests (fit; it
// enters the time's alone, which has no curve without it). The passes' is log₂ n for
// the default method, log_k R(n) for k ways and the R(n) runs the method forms of n
// values (for natural runs and replacement selection, those random data gives on
// average), the phases of its own distribution for a scheme beside the two-phase one;
// the calls, bytes, copies, comparisons and moves are TestCost's (MethodModels.h)
// for those runs, the comparisons' a bound from above; the time's c n log₂ n for
// every method.
// The block transfers' model is TestCost's reads and writes, a curve where the runs
// don't come from the data, else at each test for the runs it formed; beside it, for
// runs formed in memory, the course's 2N(1 + ⌈log_k ⌈n/M⌉⌉) (CourseTransfers). The
// disk's is DiskMilliseconds of each test's transfers on disk, beside its time.
TViewModel ViewModelOf(TChartView view, const kelvaro::TSortMethod& method,
                       const std::optional<kelvaro::TNLogNFit>& fit = std::nullopt,
                       const kelvaro::TDiskModel& disk = kelvaro::HardDiskModel());

// The disk model a run of choice is timed on by the disk's view.
kelvaro::TDiskModel DiskModelOf(const TMethodChoice& choice);

// The passes' model for method as a formula: "log₂ n", "log₄(n/M)"; empty for a scheme
// beside the two-phase one, whose phases come from its own distribution.
QString PassesFormula(const kelvaro::TSortMethod& method);
// Why a formation in memory makes no merge of n values when its M is at least n, as the
// passes' tooltip says there.
QString MemoryHoldsAllText();

// The run lengths' view: the legend entry of a test's histogram, "Последний опыт:
// серий 499, первая 1,74M, далее 2,01M" (the first run and the mean of the others, in
// units of M for the two memory formations, else "..., средняя длина 2,00"); the
// theory's entry for the method, what random data gives on average ("Теория на
// случайных: первая ≈ (e − 1)M, далее 2M"); the tooltip of bin of runs.
QString RunLengthsTitle(const kelvaro::TRunHistogram& runs);
QString RunLengthsTheoryTitle(const kelvaro::TSortMethod& method);
QString RunLengthsBinText(const kelvaro::TRunHistogram& runs, std::uint64_t bin);
