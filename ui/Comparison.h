// The methods of the runs on a chart side by side: the report's comparison table of a
// command line's comparison (every combination of the listed methods, on one starting
// number) and of the window's kept runs ("Оставлять прошлые серии").
//
// One row per (method, n), grouped by n: the runs' test sizes ascending, within each the
// runs in their order on the chart. Columns per n would put six quantities of every n
// on one line (thirty columns for five tests), which no A4 page holds at a readable
// size; rows of eight short columns do, at the report's 10 pt. The methods are numbered
// in the table and named in full above it, so that long names don't shrink its font.
#pragma once

#include "TestRun.h"

#include <QString>
#include <QStringList>
#include <vector>

class TRunChart;

// One run compared: its name (as in the legend) and its tests' rows.
struct TComparedRun {
    QString Name;
    std::vector<kelvaro::TTestRow> Rows;
};

// The comparison table and what goes with it on the page.
struct TComparison {
    // "1 — <the run's name>", a line per run, in the order of the table's numbers.
    QStringList Methods;
    // The header, then a row per (method, n): "Количество данных", "Метод" (the run's
    // number), "Фаз", "Копий данных", "Сравнений", "Пересылок", "Чтений и записей",
    // "Время, мс"; in every column after the method's the least value among the runs of
    // that n is marked with "*" (each that ties), where two runs or more have the n.
    std::vector<QStringList> Cells;
    // The mark's explanation, for under the table.
    QString Note;
};

// The comparison of runs, those without rows left out; no cells when fewer than two runs
// have rows (nothing to compare).
TComparison CompareRuns(const std::vector<TComparedRun>& runs);
// The comparison of chart's runs: the kept ones, then the current one.
TComparison CompareRuns(const TRunChart& chart);
// The heading of the report's comparison.
QString ComparisonTitle();
