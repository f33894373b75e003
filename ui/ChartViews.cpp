#include "ChartViews.h"

#include "Chart.h"
#include "NumberText.h"
#include "RunTime.h"

#include <QCoreApplication>
#include <cmath>

namespace {

// A coefficient with two significant digits: "0,27", "1,4", "12", "0,012".
QString TwoDigits(double value) {
    const int decimals = value > 0 ? std::max(0, 1 - int(std::floor(std::log10(value)))) : 2;
    return DecimalComma(value, decimals);
}

}  // namespace

namespace {

// The texts of a view: its menu entry and axis label, and its measured series' title.
struct TViewTexts {
    const char* Name;
    const char* Measured;
};
const TViewTexts& TextsOf(TChartView view) {
    static const TViewTexts texts[] = {
        {QT_TRANSLATE_NOOP("ChartViews", "Число операций"), QT_TRANSLATE_NOOP("ChartViews", "Результаты опытов")},
        {QT_TRANSLATE_NOOP("ChartViews", "Чтения и записи"), QT_TRANSLATE_NOOP("ChartViews", "Чтения и записи в опытах")},
        {QT_TRANSLATE_NOOP("ChartViews", "Байты"), QT_TRANSLATE_NOOP("ChartViews", "Байты в опытах")},
        {QT_TRANSLATE_NOOP("ChartViews", "Время, мс"), QT_TRANSLATE_NOOP("ChartViews", "Время опытов, мс")},
        {QT_TRANSLATE_NOOP("ChartViews", "Копий данных"), QT_TRANSLATE_NOOP("ChartViews", "Копии данных в опытах")},
        {QT_TRANSLATE_NOOP("ChartViews", "Сравнения"), QT_TRANSLATE_NOOP("ChartViews", "Сравнения в опытах")},
        {QT_TRANSLATE_NOOP("ChartViews", "Пересылки"), QT_TRANSLATE_NOOP("ChartViews", "Пересылки в опытах")},
        {QT_TRANSLATE_NOOP("ChartViews", "Длины серий"), QT_TRANSLATE_NOOP("ChartViews", "Серии последнего опыта")},
    };
    return texts[int(view)];
}

}  // namespace

QString ViewName(TChartView view) { return QCoreApplication::translate("ChartViews", TextsOf(view).Name); }

QString MeasuredTitle(TChartView view) { return QCoreApplication::translate("ChartViews", TextsOf(view).Measured); }

double MeasuredValue(TChartView view, const kelvaro::TTestRow& row) {
    switch (view) {
    case TChartView::Passes:
        return row.Passes;
    case TChartView::Calls:
        return double(row.Calls);
    case TChartView::Bytes:
        return double(row.Bytes);
    case TChartView::Copies:
        return row.Copies();
    case TChartView::Comparisons:
        return double(row.Comparisons);
    case TChartView::Moves:
        return double(row.Written);
    case TChartView::RunLengths:
        return 0;
    case TChartView::Time:
        break;
    }
    return row.Milliseconds;
}

TModel ViewModel(TChartView view, const std::optional<kelvaro::TNLogNFit>& fit) {
    switch (view) {
    case TChartView::Passes:
        return [](std::int64_t n) { return n < 1 ? 0.0 : double(kelvaro::Log2(static_cast<long double>(n))); };
    case TChartView::Calls:
        return [](std::int64_t n) { return double(kelvaro::TestCalls(n)); };
    case TChartView::Bytes:
        return [](std::int64_t n) { return double(kelvaro::TestBytes(n)); };
    case TChartView::Copies:  // every pass writes the data twice
        return [](std::int64_t n) { return n < 1 ? 0.0 : 2.0 * kelvaro::MergePasses(std::uint64_t(n), 2); };
    case TChartView::Comparisons:
    case TChartView::Moves: {
        const double times = view == TChartView::Moves ? 2 : 1;
        return [times](std::int64_t n) {
            return n < 1 ? 0.0 : times * double(n) * double(kelvaro::Ceil(kelvaro::Log2(static_cast<long double>(n))));
        };
    }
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

namespace {

// The fitted time's complexity, c aside.
QString NLog2NText() { return QStringLiteral("n·log₂ n"); }

// The models' formulas, in the order of TChartView, as both the legend and the
// curve's tooltip write them; the time's is c times its complexity.
QString Formula(TChartView view) {
    static const QString formulas[] = {QStringLiteral("log₂ n"),
                                       QStringLiteral("n + ⌈log₂ n⌉(4n + 2)"),
                                       QStringLiteral("4n + 16n⌈log₂ n⌉"),
                                       QStringLiteral("c · ") + NLog2NText(),
                                       QStringLiteral("2⌈log₂ n⌉"),
                                       QStringLiteral("n⌈log₂ n⌉"),
                                       QStringLiteral("2n⌈log₂ n⌉"),
                                       QString()};
    return formulas[int(view)];
}

}  // namespace

QString ModelTitle(TChartView view, const std::optional<kelvaro::TNLogNFit>& fit) {
    switch (view) {
    case TChartView::Passes:
        return QCoreApplication::translate("ChartViews", "Теоретическое значение");
    case TChartView::Calls:
    case TChartView::Bytes:
    case TChartView::Copies:
    case TChartView::Moves:
        return QCoreApplication::translate("ChartViews", "Модель: %1").arg(Formula(view));
    case TChartView::Comparisons:
        return QCoreApplication::translate("ChartViews", "Граница сверху: C ≤ %1").arg(Formula(view));
    case TChartView::RunLengths:
        return QString();
    case TChartView::Time:
        break;
    }
    if (!fit) {
        return QCoreApplication::translate("ChartViews", "Оценка %1: нет испытаний").arg(Formula(view));
    }
    return QCoreApplication::translate("ChartViews", "Оценка: %1 мкс · %2 (отклонение %3 %)")
        .arg(TwoDigits(fit->Coefficient * 1000), NLog2NText(), QString::number(std::lround(fit->RelativeRms * 100)));
}

QString ModelTooltip(TChartView view, std::int64_t n, double value) {
    if (n == 0) {
        return QStringLiteral("n = 0");
    }
    QString shown;
    switch (view) {
    case TChartView::Passes:
        shown = DecimalComma(value, 3);
        break;
    case TChartView::Calls:
    case TChartView::Bytes:
    case TChartView::Moves:
    case TChartView::RunLengths:
        shown = QString::number(value, 'f', 0);
        break;
    case TChartView::Comparisons:
        return QCoreApplication::translate("ChartViews", "n = %1\nC ≤ %2 = %3 (граница сверху)")
            .arg(n)
            .arg(Formula(view), QString::number(value, 'f', 0));
    case TChartView::Time:
        shown = QCoreApplication::translate("ChartViews", "%1 мс").arg(DecimalComma(value, 3));
        break;
    case TChartView::Copies:
        shown = DecimalComma(value, 2);
        break;
    }
    return QStringLiteral("n = %1\n%2 = %3").arg(n).arg(Formula(view), shown);
}

void PlotRun(TLineSeries& series, const std::vector<kelvaro::TTestRow>& rows, TChartView view) {
    series.AddXY(0, 0);
    for (const kelvaro::TTestRow& row : rows) {
        series.AddXY(row.N, MeasuredValue(view, row));
    }
}

std::int64_t RowOfPoint(std::int64_t point, std::size_t rows) {
    return point >= 1 && std::uint64_t(point - 1) < rows ? point - 1 : -1;
}
