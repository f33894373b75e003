#include "ViewModels.h"

#include "MethodModels.h"
#include "MethodNames.h"
#include "NumberText.h"
#include "RunTime.h"

#include <QCoreApplication>
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <iterator>

using kelvaro::TInitialRuns;
using kelvaro::TMergeScheme;
using kelvaro::TSortMethod;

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

// The argument of the passes' logarithm: R(n) as a formula, in the order of
// TInitialRuns.
constexpr const char* RunsFormulas[] = {" n", "((n + 1)/2)", "(n/M)", "(1 + (n − (e − 1)M)/2M)"};
QString RunsFormula(const TSortMethod& method) {
    const auto index = std::size_t(method.Runs);
    return QString::fromUtf8(RunsFormulas[index < std::size(RunsFormulas) ? index : 0]);
}

// R(n) of the passes' curve, continuous in n.
long double CurveRuns(std::int64_t n, const TSortMethod& method) {
    switch (method.Runs) {
    case TInitialRuns::Straight:
        break;
    case TInitialRuns::Natural:
        return (n + 1) / 2.0L;
    case TInitialRuns::InMemory:
        return n / static_cast<long double>(method.Memory);
    case TInitialRuns::Replacement:  // a first run of about (e - 1) M values, then 2M each
        return 1 + (n - (std::exp(1.0L) - 1) * method.Memory) / (2.0L * method.Memory);
    }
    return n;
}

// The closed forms of RunCost.h the default method's models are, as the legend and the
// tooltip write them: empty for a view without one and for every other method, whose
// models are counted from its runs. (The passes' formula is every method's,
// PassesFormula.)
QString ClosedForm(TChartView view, const TSortMethod& method) {
    if (!method.IsDefault()) {
        return QString();
    }
    switch (view) {
    case TChartView::Calls:
        return QStringLiteral("n + ⌈log₂ n⌉(4n + 2)");
    case TChartView::Bytes:
        return QStringLiteral("4n + 16n⌈log₂ n⌉");
    case TChartView::Copies:
        return QStringLiteral("2⌈log₂ n⌉");
    case TChartView::Comparisons:
        return QStringLiteral("n⌈log₂ n⌉");
    case TChartView::Moves:
        return QStringLiteral("2n⌈log₂ n⌉");
    case TChartView::Passes:
    case TChartView::Time:
    case TChartView::RunLengths:
        break;
    }
    return QString();
}

TModel Model(TChartView view, const TSortMethod& method, const std::optional<kelvaro::TNLogNFit>& fit) {
    const auto cost = [method](std::int64_t n) {
        return kelvaro::TestCost(n, method, kelvaro::InitialRunsFor(n, method));
    };
    switch (view) {
    case TChartView::Passes: {
        if (method.Scheme != TMergeScheme::TwoPhase) {
            // The phases of the scheme's own distribution: a step in n, not a logarithm.
            return [cost](std::int64_t n) { return double(cost(n).Passes); };
        }
        const long double base = kelvaro::Log2(method.Ways);
        return [method, base](std::int64_t n) {
            const long double runs = CurveRuns(n, method);
            return n < 1 || runs <= 1 ? 0.0 : double(kelvaro::Log2(runs) / base);
        };
    }
    case TChartView::Calls:
        return [cost](std::int64_t n) { return double(cost(n).Calls); };
    case TChartView::Bytes:
        return [cost](std::int64_t n) { return double(cost(n).Bytes); };
    case TChartView::Copies:
        return [cost](std::int64_t n) { return n < 1 ? 0.0 : double(cost(n).Written) / double(n); };
    case TChartView::Comparisons:
        return [cost](std::int64_t n) { return double(cost(n).Comparisons); };
    case TChartView::Moves:
        return [cost](std::int64_t n) { return double(cost(n).Written); };
    case TChartView::RunLengths:
        return {};
    case TChartView::Time:
        break;
    }
    if (!fit) {
        return {};
    }
    const long double c = fit->Coefficient;
    return [c](std::int64_t n) { return double(c * kelvaro::NLog2N(n)); };
}

QString Title(TChartView view, const TSortMethod& method, const std::optional<kelvaro::TNLogNFit>& fit) {
    const QString closed = ClosedForm(view, method);
    // "Модель: <closed form>" for the default method, else "<what>: <scheme and ways>".
    const auto named = [&](const char* what) {
        return !closed.isEmpty() ? QCoreApplication::translate("ChartViews", "Модель: %1").arg(closed)
                                 : QCoreApplication::translate("MethodTexts", what) + SchemeAndWays(method);
    };
    switch (view) {
    case TChartView::Passes:
        if (method.Scheme != TMergeScheme::TwoPhase) {
            return QCoreApplication::translate("MethodTexts", "Модель фаз: ") + SchemeAndWays(method);
        }
        return QCoreApplication::translate("ChartViews", "Теоретическое значение");
    case TChartView::Calls:
        return named(QT_TRANSLATE_NOOP("MethodTexts", "Модель вызовов: ")) +
               (closed.isEmpty() ? BlockInLine(method) : QString());
    case TChartView::Bytes:
        return named(QT_TRANSLATE_NOOP("MethodTexts", "Модель байтов: "));
    case TChartView::Copies:
        return named(QT_TRANSLATE_NOOP("MethodTexts", "Модель копий: "));
    case TChartView::Comparisons:
        return !closed.isEmpty() ? QCoreApplication::translate("ChartViews", "Граница сверху: C ≤ %1").arg(closed)
                                 : QCoreApplication::translate("MethodTexts", "Граница сравнений сверху: ") +
                                       SchemeAndWays(method);
    case TChartView::Moves:
        return named(QT_TRANSLATE_NOOP("MethodTexts", "Модель пересылок: "));
    case TChartView::RunLengths:
        return RunLengthsTheoryTitle(method);
    case TChartView::Time:
        break;
    }
    if (!fit) {
        return QCoreApplication::translate("ChartViews", "Оценка %1: нет испытаний").arg(TimeFormula());
    }
    return QCoreApplication::translate("ChartViews", "Оценка: %1 мкс · %2 (отклонение %3 %)")
        .arg(TwoDigits(fit->Coefficient * 1000), NLog2NText(), QString::number(std::lround(fit->RelativeRms * 100)));
}

// "\n(для ожидаемого числа серий на случайных данных)" where the runs are those random
// data gives on average, else empty.
QString ExpectedRunsLine(const TSortMethod& method) {
    return method.RunsFromData()
               ? QCoreApplication::translate("MethodTexts", "\n(для ожидаемого числа серий на случайных данных)")
               : QString();
}

QString Tooltip(TChartView view, const TSortMethod& method, std::int64_t n, double value) {
    if (n == 0) {
        return QStringLiteral("n = 0");
    }
    const QString closed = ClosedForm(view, method);
    const QString whole = QString::number(value, 'f', 0);
    // "n = 450\n<closed form or what> = 16668".
    const auto valueLine = [&](const char* what) {
        return QStringLiteral("n = %1\n%2 = %3")
            .arg(n)
            .arg(!closed.isEmpty() ? closed : QCoreApplication::translate("MethodTexts", what), whole);
    };
    switch (view) {
    case TChartView::Passes: {
        if (method.Scheme != TMergeScheme::TwoPhase) {
            return QCoreApplication::translate("MethodTexts", "n = %1\nфаз = %2").arg(n).arg(value, 0, 'f', 0) +
                   ExpectedRunsLine(method);
        }
        QString text =
            QStringLiteral("n = %1\n%2 = %3").arg(n).arg(PassesFormula(method), DecimalComma(value, 3)) +
            ExpectedRunsLine(method);
        if (method.UsesMemory() && n <= method.Memory) {
            text += QStringLiteral("\n") + MemoryHoldsAllText();
        }
        return text;
    }
    case TChartView::Calls:
        return valueLine(QT_TRANSLATE_NOOP("MethodTexts", "вызовы"));
    case TChartView::Bytes:
        return valueLine(QT_TRANSLATE_NOOP("MethodTexts", "байты"));
    case TChartView::Moves:
        return valueLine(QT_TRANSLATE_NOOP("MethodTexts", "пересылки"));
    case TChartView::Copies:
        if (!closed.isEmpty()) {
            return QStringLiteral("n = %1\n%2 = %3").arg(n).arg(closed, DecimalComma(value, 2));
        }
        return QCoreApplication::translate("MethodTexts", "n = %1\nкопий = %2").arg(n).arg(DecimalComma(value, 2));
    case TChartView::Comparisons:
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
    case TChartView::Time:
        return QStringLiteral("n = %1\n%2 = %3")
            .arg(n)
            .arg(TimeFormula(), QCoreApplication::translate("ChartViews", "%1 мс").arg(DecimalComma(value, 3)));
    case TChartView::RunLengths:
        break;  // no curve, no tooltip on it
    }
    return QString();
}

}  // namespace

TViewModel ViewModelOf(TChartView view, const TSortMethod& method, const std::optional<kelvaro::TNLogNFit>& fit) {
    return {Model(view, method, fit), Title(view, method, fit),
            [view, method](std::int64_t n, double value) { return Tooltip(view, method, n, value); }};
}

QString PassesFormula(const TSortMethod& method) {
    // A scheme beside the two-phase one has its phases from its own distribution, no formula.
    return method.Scheme == TMergeScheme::TwoPhase ? LogName(method.Ways) + RunsFormula(method) : QString();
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

// What theory expects of the runs' lengths on random data, in the order of TInitialRuns.
constexpr const char* RunLengthsTheories[] = {
    QT_TRANSLATE_NOOP("MethodTexts", "Теория: все серии длиной 1"),
    QT_TRANSLATE_NOOP("MethodTexts", "Теория на случайных: средняя длина 2"),
    QT_TRANSLATE_NOOP("MethodTexts", "Теория: все серии по M, последняя — остаток"),
    QT_TRANSLATE_NOOP("MethodTexts", "Теория на случайных: первая ≈ (e − 1)M, далее 2M"),
};
QString RunLengthsTheoryTitle(const TSortMethod& method) {
    const QString theory = MethodText(RunLengthsTheories, method.Runs);
    return theory.isEmpty() ? MethodText(RunLengthsTheories, TInitialRuns::Straight) : theory;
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
