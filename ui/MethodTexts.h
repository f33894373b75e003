// The sort method as the window names it (its dialog's entries, the chart title's
// second line, a kept run's legend entry, the table's method column), its models on
// the chart, and the choice kept across program starts.
#pragma once

#include "ChartViews.h"
#include "RunHistogram.h"
#include "SortMethod.h"
#include "TestRun.h"

#include <QString>
#include <QStringList>
#include <optional>

// What the dialog chooses: the method and the data of the tests (the worst-case box
// overrides the data with the descending shape while it is checked).
struct TMethodChoice {
    kelvaro::TSortMethod Method;
    kelvaro::TDataShape Shape = kelvaro::TDataShape::Random;

    bool IsDefault() const { return Method.IsDefault() && Shape == kelvaro::TDataShape::Random; }
    bool operator==(const TMethodChoice& other) const { return Method == other.Method && Shape == other.Shape; }
};

// The dialog's entries of the initial runs, in the order of TInitialRuns.
QStringList InitialRunsNames();
// The dialog's entries of the data, and the shape each stands for.
QStringList DataShapeNames();
inline constexpr kelvaro::TDataShape DialogShapes[] = {kelvaro::TDataShape::Random, kelvaro::TDataShape::Ascending,
                                                       kelvaro::TDataShape::NearlySorted,
                                                       kelvaro::TDataShape::FewDistinct};

// The chart title's second line: "4-путевое слияние, выбор с замещением (M = 1024),
// блок 64", the data named when not random; empty for the default choice.
QString MethodTitle(const TMethodChoice& choice);
// A run's legend entry and the table's method column: "2 пути, случайные",
// "4 пути, сортировка в памяти (M = 1024), блок 64, по возрастанию".
QString RunName(const kelvaro::TSortMethod& method, kelvaro::TDataShape shape);
// Whether a row is of today's default sort (the default method on random or
// descending data), which the table shows without the method columns.
bool IsPlainRow(const kelvaro::TTestRow& row);

// The view's model for method: the default method's is ViewModel's; otherwise the
// passes log_k R(n) for the runs the method forms of n values (for natural runs and
// replacement selection, those random data gives on average), and the calls and bytes
// of MethodModels.h. The time's fit is the same for every method.
TModel MethodViewModel(TChartView view, const std::optional<kelvaro::TNLogNFit>& fit,
                       const kelvaro::TSortMethod& method);
// The model's legend entry and its tooltip at n for method; the default's are
// ModelTitle's and ModelTooltip's.
QString MethodModelTitle(TChartView view, const std::optional<kelvaro::TNLogNFit>& fit,
                         const kelvaro::TSortMethod& method);
QString MethodModelTooltip(TChartView view, std::int64_t n, double value, const kelvaro::TSortMethod& method);

// The run lengths' view: the legend entry of a test's histogram, "Последний опыт:
// серий 499, первая 1,74M, далее 2,01M" (the first run and the mean of the others, in
// units of M for the two memory formations, else "..., средняя длина 2,00"); the
// theory's entry for the method, what random data gives on average ("Теория на
// случайных: первая ≈ (e − 1)M, далее 2M"); the tooltip of bin of runs.
QString RunLengthsTitle(const kelvaro::TRunHistogram& runs);
QString RunLengthsTheoryTitle(const kelvaro::TSortMethod& method);
QString RunLengthsBinText(const kelvaro::TRunHistogram& runs, std::uint64_t bin);

// The choice kept in the program's settings (QSettings), the default when none is
// kept or what is kept is out of range.
TMethodChoice LoadMethodChoice();
void SaveMethodChoice(const TMethodChoice& choice);
