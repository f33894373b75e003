#include "ViewModels.h"

#include "MethodModels.h"
#include "MethodNames.h"
#include "MethodTable.h"
#include "NumberText.h"
#include "RunTime.h"

#include <QCoreApplication>
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <iterator>

using kelvaro::TMergeScheme;
using kelvaro::TSortMethod;
using TFit = std::optional<kelvaro::TNLogNFit>;

// The texts keep the translation contexts they were first written in, so that their
// translations stay where they are: "ChartViews" for the default method's and those
// every method shares (the two-phase passes' and the time's), "MethodTexts" for the
// other methods' and the run lengths'.

namespace {

// A coefficient with two significant digits: "0,27", "1,4", "12", "0,012".
QString TwoDigits(double value) {
    const int decimals = value > 0 ? std::max(0, 1 - int(std::floor(std::log10(value)))) : 2;
    return DecimalComma(value, decimals);
}

// The fitted time's complexity, c aside, and its model as the legend and the tooltip
// write it.
QString NLog2NText() { return QStringLiteral("n·log₂ n"); }
QString TimeFormula() { return QStringLiteral("c · ") + NLog2NText(); }

// The base k logarithm's subscript: "log₄", "log₁₆".
QString LogName(int ways) {
    static const QChar digits[] = {u'₀', u'₁', u'₂', u'₃', u'₄', u'₅', u'₆', u'₇', u'₈', u'₉'};
    QString name = QStringLiteral("log");
    for (const QChar c : QString::number(ways)) {
        name += digits[c.digitValue()];
    }
    return name;
}

// The argument of the passes' logarithm, R(n) as a formula: the formation's row's
// (the straight runs' for one past the table).
QString RunsFormula(const TSortMethod& method) {
    const kelvaro::TFormationRow* row = kelvaro::FindFormation(method.Runs);
    return QString::fromUtf8((row != nullptr ? row : &kelvaro::Formations()[0])->RunsFormula);
}

// The closed form of RunCost.h the default method's model of a view is, as the legend
// and the tooltip write it: empty for a view without one and for every other method,
// whose models are counted from its runs. (The passes' formula is every method's,
// PassesFormula.)
QString ClosedForm(const TViewRow& view, const TSortMethod& method) {
    return method.IsDefault() && view.ClosedForm != nullptr ? QString::fromUtf8(view.ClosedForm) : QString();
}

// The model's cost of n values: TestCost for the runs the method forms of n values.
struct TCostOf {
    TSortMethod Method;
    kelvaro::TMethodCost operator()(std::int64_t n) const {
        return kelvaro::TestCost(n, Method, kelvaro::ExpectedInitialRuns(n, Method));
    }
};
TCostOf CostOf(const TSortMethod& method) { return TCostOf{method}; }

// "n = 450\n<closed form or what> = 16668": a whole value's tooltip.
QString ValueLine(const QString& closed, const char* what, std::int64_t n, double value) {
    return QStringLiteral("n = %1\n%2 = %3")
        .arg(n)
        .arg(!closed.isEmpty() ? closed : QCoreApplication::translate("MethodTexts", what),
             QString::number(value, 'f', 0));
}

// "Модель: <closed form>" for the default method, else "<what>: <scheme and ways>".
QString Named(const QString& closed, const char* what, const TSortMethod& method) {
    return !closed.isEmpty() ? QCoreApplication::translate("ChartViews", "Модель: %1").arg(closed)
                             : QCoreApplication::translate("MethodTexts", what) + SchemeAndWays(method);
}

// "\n(для ожидаемого числа серий на случайных данных)" where the runs are those random
// data gives on average, else empty.
QString ExpectedRunsLine(const TSortMethod& method) {
    return method.RunsFromData()
               ? QCoreApplication::translate("MethodTexts", "\n(для ожидаемого числа серий на случайных данных)")
               : QString();
}

// Each view's model, legend entry and tooltip (n >= 1 there; the origin's is "n = 0"
// for every view).

// Whether the scheme's passes are ceil(log_k R): it deals its runs out every pass.
bool PassesByLogarithm(const TSortMethod& method) {
    const kelvaro::TSchemeRow* row = kelvaro::FindScheme(method.Scheme);
    return row != nullptr && row->DealsEveryPass;
}

TModel PassesModel(const TSortMethod& method, const TFit&) {
    if (!PassesByLogarithm(method)) {
        // The phases of the scheme's own distribution: a step in n, not a logarithm.
        return [cost = CostOf(method)](std::int64_t n) { return double(cost(n).Passes); };
    }
    const long double base = kelvaro::Log2(method.Ways);
    return [method, base](std::int64_t n) {
        const long double runs = kelvaro::ExpectedRunsCurve(n, method);
        return n < 1 || runs <= 1 ? 0.0 : double(kelvaro::Log2(runs) / base);
    };
}
QString PassesTitle(const TViewRow&, const TSortMethod& method, const TFit&) {
    if (!PassesByLogarithm(method)) {
        return QCoreApplication::translate("MethodTexts", "Модель фаз: ") + SchemeAndWays(method);
    }
    return QCoreApplication::translate("ChartViews", "Теоретическое значение");
}
QString PassesTooltip(const TViewRow&, const TSortMethod& method, std::int64_t n, double value) {
    if (!PassesByLogarithm(method)) {
        return QCoreApplication::translate("MethodTexts", "n = %1\nфаз = %2").arg(n).arg(value, 0, 'f', 0) +
               ExpectedRunsLine(method);
    }
    QString text = QStringLiteral("n = %1\n%2 = %3").arg(n).arg(PassesFormula(method), DecimalComma(value, 3)) +
                   ExpectedRunsLine(method);
    if (method.UsesMemory() && n <= method.Memory) {
        text += QStringLiteral("\n") + MemoryHoldsAllText();
    }
    return text;
}

TModel CallsModel(const TSortMethod& method, const TFit&) {
    return [cost = CostOf(method)](std::int64_t n) { return double(cost(n).Calls); };
}
QString CallsTitle(const TViewRow& view, const TSortMethod& method, const TFit&) {
    const QString closed = ClosedForm(view, method);
    return Named(closed, QT_TRANSLATE_NOOP("MethodTexts", "Модель вызовов: "), method) +
           (closed.isEmpty() ? BlockInLine(method) : QString());
}
QString CallsTooltip(const TViewRow& view, const TSortMethod& method, std::int64_t n, double value) {
    return ValueLine(ClosedForm(view, method), QT_TRANSLATE_NOOP("MethodTexts", "вызовы"), n, value);
}

TModel BytesModel(const TSortMethod& method, const TFit&) {
    return [cost = CostOf(method)](std::int64_t n) { return double(cost(n).Bytes); };
}
QString BytesTitle(const TViewRow& view, const TSortMethod& method, const TFit&) {
    return Named(ClosedForm(view, method), QT_TRANSLATE_NOOP("MethodTexts", "Модель байтов: "), method);
}
QString BytesTooltip(const TViewRow& view, const TSortMethod& method, std::int64_t n, double value) {
    return ValueLine(ClosedForm(view, method), QT_TRANSLATE_NOOP("MethodTexts", "байты"), n, value);
}

TModel TimeModel(const TSortMethod&, const TFit& fit) {
    if (!fit) {
        return {};
    }
    const long double c = fit->Coefficient;
    return [c](std::int64_t n) { return double(c * kelvaro::NLog2N(n)); };
}
QString TimeTitle(const TViewRow&, const TSortMethod&, const TFit& fit) {
    if (!fit) {
        return QCoreApplication::translate("ChartViews", "Оценка %1: нет испытаний").arg(TimeFormula());
    }
    return QCoreApplication::translate("ChartViews", "Оценка: %1 мкс · %2 (отклонение %3 %)")
        .arg(TwoDigits(fit->Coefficient * 1000), NLog2NText(), QString::number(std::lround(fit->RelativeRms * 100)));
}
QString TimeTooltip(const TViewRow&, const TSortMethod&, std::int64_t n, double value) {
    return QStringLiteral("n = %1\n%2 = %3")
        .arg(n)
        .arg(TimeFormula(), QCoreApplication::translate("ChartViews", "%1 мс").arg(DecimalComma(value, 3)));
}

TModel CopiesModel(const TSortMethod& method, const TFit&) {
    return [cost = CostOf(method)](std::int64_t n) {
        return n < 1 ? 0.0 : double(cost(n).Written) / double(n);
    };
}
QString CopiesTitle(const TViewRow& view, const TSortMethod& method, const TFit&) {
    return Named(ClosedForm(view, method), QT_TRANSLATE_NOOP("MethodTexts", "Модель копий: "), method);
}
QString CopiesTooltip(const TViewRow& view, const TSortMethod& method, std::int64_t n, double value) {
    const QString closed = ClosedForm(view, method);
    if (!closed.isEmpty()) {
        return QStringLiteral("n = %1\n%2 = %3").arg(n).arg(closed, DecimalComma(value, 2));
    }
    return QCoreApplication::translate("MethodTexts", "n = %1\nкопий = %2").arg(n).arg(DecimalComma(value, 2));
}

TModel ComparisonsModel(const TSortMethod& method, const TFit&) {
    return [cost = CostOf(method)](std::int64_t n) { return double(cost(n).Comparisons); };
}
QString ComparisonsTitle(const TViewRow& view, const TSortMethod& method, const TFit&) {
    const QString closed = ClosedForm(view, method);
    return !closed.isEmpty() ? QCoreApplication::translate("ChartViews", "Граница сверху: C ≤ %1").arg(closed)
                             : QCoreApplication::translate("MethodTexts", "Граница сравнений сверху: ") +
                                   SchemeAndWays(method);
}
QString ComparisonsTooltip(const TViewRow& view, const TSortMethod& method, std::int64_t n, double value) {
    const QString closed = ClosedForm(view, method);
    const QString whole = QString::number(value, 'f', 0);
    if (!closed.isEmpty()) {
        return QCoreApplication::translate("ChartViews", "n = %1\nC ≤ %2 = %3 (граница сверху)")
            .arg(n)
            .arg(closed, whole);
    }
    return QCoreApplication::translate(
               "MethodTexts",
               "n = %1\nсравнения ≤ %2\n(граница сверху: не больше k − 1 сравнений на каждое значение "
               "слияния и сравнения образования серий)")
        .arg(n)
        .arg(whole);
}

TModel MovesModel(const TSortMethod& method, const TFit&) {
    return [cost = CostOf(method)](std::int64_t n) { return double(cost(n).Written); };
}
QString MovesTitle(const TViewRow& view, const TSortMethod& method, const TFit&) {
    return Named(ClosedForm(view, method), QT_TRANSLATE_NOOP("MethodTexts", "Модель пересылок: "), method);
}
QString MovesTooltip(const TViewRow& view, const TSortMethod& method, std::int64_t n, double value) {
    return ValueLine(ClosedForm(view, method), QT_TRANSLATE_NOOP("MethodTexts", "пересылки"), n, value);
}

// The block transfers: the scheme's reads and writes, a curve over n where the runs
// don't come from the data (exact then), else at each test for the runs it formed.
double TransfersOf(const kelvaro::TMethodCost& cost) { return double(cost.Reads + cost.Writes); }
TModel TransfersModel(const TSortMethod& method, const TFit&) {
    if (method.RunsFromData()) {
        return {};
    }
    return [cost = CostOf(method)](std::int64_t n) { return TransfersOf(cost(n)); };
}
QString TransfersTitle(const TViewRow&, const TSortMethod& method, const TFit&) {
    return QCoreApplication::translate("MethodTexts", "Модель обменов: ") + SchemeAndWays(method) +
           BlockInLine(method) +
           (method.RunsFromData() ? QCoreApplication::translate("MethodTexts", " (для серий каждого опыта)")
                                  : QString());
}
QString TransfersTooltip(const TViewRow&, const TSortMethod&, std::int64_t n, double value) {
    return ValueLine(QString(), QT_TRANSLATE_NOOP("MethodTexts", "обмены"), n, value);
}
// The course's curve, "2N(1 + ⌈log_{P−1}⌈N/P⌉⌉)" with P buffers, else the same with
// the ways k and M, over N = ⌈n/B⌉ pages.
QString CourseFormula(const TSortMethod& method) {
    return method.Buffers > 0 ? QStringLiteral("2N(1 + ⌈log_{P−1}⌈N/P⌉⌉)") : QStringLiteral("2N(1 + ⌈log_k⌈n/M⌉⌉)");
}
void TransfersExtras(TViewModel& model, const TSortMethod& method, const kelvaro::TDiskModel&) {
    if (method.RunsFromData()) {
        model.AtTest = [](const kelvaro::TTestRow& row) {
            return TransfersOf(kelvaro::TestCost(row.N, row.Method, row.InitialRuns));
        };
    }
    if (method.Runs != kelvaro::TInitialRuns::InMemory) {
        return;
    }
    const QString formula = CourseFormula(method);
    model.Course = [method](std::int64_t n) {
        return n < 1 ? 0.0 : double(kelvaro::CourseTransfers(std::uint64_t(n), method));
    };
    const QString values = method.Buffers > 0 ? QStringLiteral("P = %1, B = %2").arg(method.Buffers).arg(method.Block)
                                              : QStringLiteral("k = %1, M = %2, B = %3")
                                                    .arg(method.Ways)
                                                    .arg(method.Memory)
                                                    .arg(method.Block);
    model.CourseTitle = QCoreApplication::translate("MethodTexts", "Курс: %1, N = ⌈n/B⌉, %2").arg(formula, values);
    model.CourseTooltip = [formula](std::int64_t n, double value) {
        return n == 0 ? QStringLiteral("n = 0")
                      : QStringLiteral("n = %1\n%2 = %3").arg(n).arg(formula, QString::number(value, 'f', 0));
    };
}

// The disk: the model's time of each test's transfers (DiskMilliseconds), beside the
// time measured.
QString DiskTitle(const TViewRow&, const TSortMethod&, const TFit&) {
    // The disk's figures come with the model's extras; the title is set there.
    return QString();
}
QString DiskTooltip(const TViewRow&, const TSortMethod&, std::int64_t n, double value) {
    return QCoreApplication::translate("MethodTexts", "n = %1\nмодель диска = %2 мс").arg(n).arg(DecimalComma(value, 3));
}
void DiskExtras(TViewModel& model, const TSortMethod&, const kelvaro::TDiskModel& disk) {
    model.AtTest = [disk](const kelvaro::TTestRow& row) { return kelvaro::DiskMilliseconds(row.Transfers, disk); };
    model.Title = QCoreApplication::translate("MethodTexts",
                                              "Модель диска: %1 мс на позиционирование, %2 МБ/с, %3 мкс на вызов")
                      .arg(DecimalComma(disk.PositionMs, 1), DecimalComma(disk.MegabytesPerSecond, 0),
                           DecimalComma(disk.CallMicroseconds, 1));
}

// The run lengths' view has a theory instead of a curve, and no tooltip on it.
TModel NoModel(const TSortMethod&, const TFit&) { return {}; }
QString RunLengthsTheory(const TViewRow&, const TSortMethod& method, const TFit&) {
    return RunLengthsTheoryTitle(method);
}
QString NoTooltip(const TViewRow&, const TSortMethod&, std::int64_t, double) { return QString(); }

double MeasuredPasses(const kelvaro::TTestRow& row) { return row.Passes; }
double MeasuredCalls(const kelvaro::TTestRow& row) { return double(row.Calls); }
double MeasuredBytes(const kelvaro::TTestRow& row) { return double(row.Bytes); }
double MeasuredTime(const kelvaro::TTestRow& row) { return row.Milliseconds; }
double MeasuredCopies(const kelvaro::TTestRow& row) { return row.Copies(); }
double MeasuredComparisons(const kelvaro::TTestRow& row) { return double(row.Comparisons); }
double MeasuredMoves(const kelvaro::TTestRow& row) { return double(row.Written); }
double NoMeasure(const kelvaro::TTestRow&) { return 0; }
double MeasuredTransfers(const kelvaro::TTestRow& row) { return double(row.Transfers.Reads + row.Transfers.Writes); }

// In the order of TChartView, the chart's menu.
const TViewRow ViewRowsTable[] = {
    {TChartView::Passes, "passes", QT_TRANSLATE_NOOP("ChartViews", "Число операций"),
     QT_TRANSLATE_NOOP("ChartViews", "Результаты опытов"), true, true, MeasuredPasses, nullptr, PassesModel,
     PassesTitle, PassesTooltip, nullptr},
    {TChartView::Calls, "calls", QT_TRANSLATE_NOOP("ChartViews", "Чтения и записи"),
     QT_TRANSLATE_NOOP("ChartViews", "Чтения и записи в опытах"), true, true, MeasuredCalls,
     "n + ⌈log₂ n⌉(4n + 2)", CallsModel, CallsTitle, CallsTooltip, nullptr},
    {TChartView::Bytes, "bytes", QT_TRANSLATE_NOOP("ChartViews", "Байты"),
     QT_TRANSLATE_NOOP("ChartViews", "Байты в опытах"), true, true, MeasuredBytes, "4n + 16n⌈log₂ n⌉", BytesModel,
     BytesTitle, BytesTooltip, nullptr},
    {TChartView::Time, "time", QT_TRANSLATE_NOOP("ChartViews", "Время, мс"),
     QT_TRANSLATE_NOOP("ChartViews", "Время опытов, мс"), false, true, MeasuredTime, nullptr, TimeModel, TimeTitle,
     TimeTooltip, nullptr},
    {TChartView::Copies, "copies", QT_TRANSLATE_NOOP("ChartViews", "Копий данных"),
     QT_TRANSLATE_NOOP("ChartViews", "Копии данных в опытах"), false, true, MeasuredCopies, "2⌈log₂ n⌉",
     CopiesModel, CopiesTitle, CopiesTooltip, nullptr},
    {TChartView::Comparisons, "comparisons", QT_TRANSLATE_NOOP("ChartViews", "Сравнения"),
     QT_TRANSLATE_NOOP("ChartViews", "Сравнения в опытах"), true, true, MeasuredComparisons, "n⌈log₂ n⌉",
     ComparisonsModel, ComparisonsTitle, ComparisonsTooltip, nullptr},
    {TChartView::Moves, "moves", QT_TRANSLATE_NOOP("ChartViews", "Пересылки"),
     QT_TRANSLATE_NOOP("ChartViews", "Пересылки в опытах"), true, true, MeasuredMoves, "2n⌈log₂ n⌉", MovesModel,
     MovesTitle, MovesTooltip, nullptr},
    {TChartView::RunLengths, "runs", QT_TRANSLATE_NOOP("ChartViews", "Длины серий"),
     QT_TRANSLATE_NOOP("ChartViews", "Серии последнего опыта"), true, false, NoMeasure, nullptr, NoModel,
     RunLengthsTheory, NoTooltip, nullptr},
    {TChartView::Transfers, "transfers", QT_TRANSLATE_NOOP("ChartViews", "Обмены блоками"),
     QT_TRANSLATE_NOOP("ChartViews", "Обмены блоками в опытах"), true, true, MeasuredTransfers, nullptr,
     TransfersModel, TransfersTitle, TransfersTooltip, TransfersExtras},
    {TChartView::Disk, "disk", QT_TRANSLATE_NOOP("ChartViews", "Время на диске (модель)"),
     QT_TRANSLATE_NOOP("ChartViews", "Время опытов, мс"), false, true, MeasuredTime, nullptr, NoModel, DiskTitle,
     DiskTooltip, DiskExtras},
};
static_assert(std::size(ViewRowsTable) == std::size_t(TChartView::Disk) + 1,
              "a row of ViewRowsTable for each TChartView");

}  // namespace

kelvaro::TRows<TViewRow> ViewRows() { return {ViewRowsTable, std::size(ViewRowsTable)}; }

const TViewRow& ViewRowOf(TChartView view) {
    const auto index = std::size_t(view);
    return ViewRowsTable[index < std::size(ViewRowsTable) ? index : 0];
}

TViewModel ViewModelOf(TChartView view, const TSortMethod& method, const std::optional<kelvaro::TNLogNFit>& fit,
                       const kelvaro::TDiskModel& disk) {
    const TViewRow& row = ViewRowOf(view);
    TViewModel model{row.Model(method, fit), row.Title(row, method, fit), [&row, method](std::int64_t n, double value) {
                         return n == 0 ? QStringLiteral("n = 0") : row.Tooltip(row, method, n, value);
                     }, {}, {}, QString(), {}};
    if (row.Extras != nullptr) {
        row.Extras(model, method, disk);
    }
    return model;
}

kelvaro::TDiskModel DiskModelOf(const TMethodChoice& choice) { return choice.Disk; }

QString PassesFormula(const TSortMethod& method) {
    // A scheme whose distribution is a step of its own has its phases from it, no formula.
    return PassesByLogarithm(method) ? LogName(method.Ways) + RunsFormula(method) : QString();
}

QString MemoryHoldsAllText() {
    return QCoreApplication::translate("MethodTexts", "M ≥ n: все значения в памяти, одна серия, слияния нет");
}

QString RunLengthsTitle(const kelvaro::TRunHistogram& runs) {
    if (runs.Method.UsesMemory()) {
        const double memory = runs.Method.Memory;
        return QCoreApplication::translate("MethodTexts", "Последний опыт: серий %1, первая %2M, далее %3M")
            .arg(runs.Runs)
            .arg(DecimalComma(double(runs.First) / memory, 2), DecimalComma(runs.MeanAfterFirst() / memory, 2));
    }
    return QCoreApplication::translate("MethodTexts", "Последний опыт: серий %1, средняя длина %2")
        .arg(runs.Runs)
        .arg(DecimalComma(runs.Mean(), 2));
}

QString RunLengthsTheoryTitle(const TSortMethod& method) {
    // What theory expects of the runs' lengths on random data; a formation past the
    // table, the straight runs'.
    const kelvaro::TFormationRow* row = kelvaro::FindFormation(method.Runs);
    return QCoreApplication::translate("MethodTexts", (row != nullptr ? row : &kelvaro::Formations()[0])->Theory);
}

QString RunLengthsBinText(const kelvaro::TRunHistogram& runs, std::uint64_t bin) {
    const std::uint64_t from = bin * runs.Width + 1;
    const std::uint64_t to = from + runs.Width - 1;
    const quint64 count = bin < runs.Counts.size() ? runs.Counts[bin] : 0;
    if (from == to) {
        return QCoreApplication::translate("MethodTexts", "Длина %1: серий %2").arg(from).arg(count);
    }
    return QCoreApplication::translate("MethodTexts", "Длины %1 … %2: серий %3").arg(from).arg(to).arg(count);
}
