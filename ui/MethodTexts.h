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
#include <cstdint>
#include <optional>

// What the dialog chooses: the method and the data of the tests (the worst-case box
// overrides the data with the descending shape while it is checked).
struct TMethodChoice {
    kelvaro::TSortMethod Method;
    kelvaro::TDataShape Shape = kelvaro::TDataShape::Random;
    // "Начальное число" and "из часов": the fills reseed from the clock (the default),
    // or test i's fill starts from kelvaro::TestSeed(Seed, i), the same data for every
    // method. The number is kept while the clock is chosen.
    std::int32_t Seed = 0;
    bool SeedFromClock = true;

    // The starting number of the fills, none while they seed from the clock.
    std::optional<std::uint32_t> FillNumber() const {
        return SeedFromClock ? std::nullopt : std::optional<std::uint32_t>(std::uint32_t(Seed));
    }
    bool IsDefault() const { return Method.IsDefault() && Shape == kelvaro::TDataShape::Random && SeedFromClock; }
    bool operator==(const TMethodChoice& other) const {
        return Method == other.Method && Shape == other.Shape && FillNumber() == other.FillNumber();
    }
};

// The highest starting number the dialog takes: 2^31 - 1.
inline constexpr std::int32_t MaxSeed = 2147483647;

// The dialog's entries of the initial runs, in the order of TInitialRuns.
QStringList InitialRunsNames();
// The dialog's entries of the merge schemes, in the order of TMergeScheme.
QStringList MergeSchemeNames();
// The dialog's entries of the data, and the shape each stands for.
QStringList DataShapeNames();
inline constexpr kelvaro::TDataShape DialogShapes[] = {kelvaro::TDataShape::Random, kelvaro::TDataShape::Ascending,
                                                       kelvaro::TDataShape::NearlySorted,
                                                       kelvaro::TDataShape::FewDistinct};

// The chart title's second line: "4-путевое слияние, выбор с замещением (M = 1024),
// блок 64" ("многофазное слияние, 2 пути, ..." for a scheme other than the two-phase
// one), the data named when not random; empty for the default method on random data
// or on the worst case (descending), which the first line names.
QString MethodTitle(const TMethodChoice& choice);
// Why a formation in memory makes no merge of n values when its M is at least n, as the
// model's tooltip says there.
QString MemoryHoldsAllText();
// A run's legend entry and the table's method column: "2 пути, случайные",
// "4 пути, сортировка в памяти (M = 1024), блок 64, по возрастанию", "многофазное
// слияние, 2 пути, случайные"; with a starting number, "…, начальное число 7" after them.
QString RunName(const kelvaro::TSortMethod& method, kelvaro::TDataShape shape,
                std::optional<std::uint32_t> number = std::nullopt);
// ", начальное число 7" for a number, empty for none.
QString NumberInLine(std::optional<std::uint32_t> number);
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
// The passes' model for method as a formula: "log₂ n", "log₄(n/M)"; empty for a scheme
// beside the two-phase one, whose phases come from its own distribution.
QString PassesFormula(const kelvaro::TSortMethod& method);

// The run lengths' view: the legend entry of a test's histogram, "Последний опыт:
// серий 499, первая 1,74M, далее 2,01M" (the first run and the mean of the others, in
// units of M for the two memory formations, else "..., средняя длина 2,00"); the
// theory's entry for the method, what random data gives on average ("Теория на
// случайных: первая ≈ (e − 1)M, далее 2M"); the tooltip of bin of runs.
QString RunLengthsTitle(const kelvaro::TRunHistogram& runs);
QString RunLengthsTheoryTitle(const kelvaro::TSortMethod& method);
QString RunLengthsBinText(const kelvaro::TRunHistogram& runs, std::uint64_t bin);

// The choice kept in the program's settings (QSettings): each setting its default when
// none is kept or what is kept is no whole number in the setting's range.
TMethodChoice LoadMethodChoice();
// Keeps choice in the settings; the message for the user when they can't be written
// (the file and why), empty when they were.
QString SaveMethodChoice(const TMethodChoice& choice);
