// The report's texts beside its chart and its tables: the method described in words,
// each model's formula for the method (for polyphase and cascade the perfect
// distribution's levels), the fit of each test's figures to the model, what every
// column of the table counts, and the copies of the data beside the passes over the
// data as Knuth counts them. Painted by Report.cpp; in the interface's language
// (context "Report").
#pragma once

#include "MergeScheme.h"
#include "SortMethod.h"
#include "TestRun.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>
#include <vector>

// A perfect distribution of a scheme: its level (1 the first above one run), its runs
// on each of the k tapes, and their total.
struct TPerfectLevel {
    int Level = 0;
    std::vector<std::uint64_t> Runs;
    std::uint64_t Total = 0;
};

// The perfect distributions of scheme over ways tapes (NextLevel), level 1, 2, ... up
// to the first whose total reaches runs, that one included; none for runs <= 1 (and
// for a scheme that has none, the two-phase and the balanced one).
std::vector<TPerfectLevel> PerfectLevels(kelvaro::TMergeScheme scheme, int ways, std::uint64_t runs);

// "(13, 11, 7)": a level's runs on its tapes.
QString LevelRunsText(const TPerfectLevel& level);

// The method in words, a paragraph each: how its initial runs are formed, how its
// scheme merges them, the block each call moves (the buffers, the page cache), the
// data the tests sort.
QStringList MethodDescription(const kelvaro::TSortMethod& method, kelvaro::TDataShape shape);

// The models' formulas for method, a paragraph each, beyond the legend's entries: the
// initial runs R(n), the passes or phases (for polyphase and cascade, the perfect
// distribution's rule and, for the test of n values that formed runs runs, its level,
// its runs, its dummy runs and its levels below), the calls, the bytes, the copies and
// Knuth's passes, the comparisons C and the moves M, each as the model counts them, and
// the model's figures for that test. For the default method its closed forms are the
// legend's, and these lines add the rest of the model alike.
QStringList ModelFormulas(const kelvaro::TSortMethod& method, std::int64_t n, std::uint64_t runs);

// The fit of the tests to the model: the header ("n", "Фаз", "Вызовов", "Байт",
// "C", "M", "Обменов", "Время") and a row a test, each figure the measured
// one over the model's (TestCost for the runs the test formed; the time's c n log2 n
// fitted, when fit is given), three decimals; "—" where the model's is 0.
std::vector<QStringList> FitCells(const std::vector<kelvaro::TTestRow>& rows,
                                  const std::optional<kelvaro::TNLogNFit>& fit);
// What FitCells' figures are, a paragraph.
QString FitExplanation();

// The copies of each test beside Knuth's passes: the header ("n", "Копий данных",
// "Копия в конце", "Проходов без копии") and a row a test (TRunTable's figures).
std::vector<QStringList> CopiesCells(const std::vector<kelvaro::TTestRow>& rows);

// What every column of the run's table counts, a paragraph each, "<its header>: …";
// the method columns' too when methodColumns.
QStringList ColumnDefinitions(bool methodColumns);
