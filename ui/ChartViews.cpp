#include "ChartViews.h"

#include "Chart.h"

#include <QCoreApplication>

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

void PlotRun(TLineSeries& series, const std::vector<kelvaro::TTestRow>& rows, TChartView view) {
    series.AddXY(0, 0);
    for (const kelvaro::TTestRow& row : rows) {
        series.AddXY(row.N, MeasuredValue(view, row));
    }
}

std::int64_t RowOfPoint(std::int64_t point, std::size_t rows) {
    return point >= 1 && std::uint64_t(point - 1) < rows ? point - 1 : -1;
}
