// The sort method as the window names it: its dialog's entries, the chart title's
// second line, a kept run's legend entry and the table's method column, and the
// pieces of them the models' legend entries name (ViewModels.h).
#pragma once

#include "MethodChoice.h"
#include "SortMethod.h"
#include "TestRun.h"

#include <QCoreApplication>
#include <QString>
#include <QStringList>
#include <cstddef>
#include <cstdint>
#include <optional>

// The dialog's entries of the initial runs, in the order of TInitialRuns (their rows,
// MethodTable.h).
QStringList InitialRunsNames();
// The dialog's entries of the merge schemes, in the order of TMergeScheme (their rows).
QStringList MergeSchemeNames();
// The dialog's entries of the data, in the order of DialogShapes.
QStringList DataShapeNames();

// The chart title's second line, the method named as in RunName: "4 пути, выбор с
// замещением (M = 1024), блок 64" ("многофазное слияние, 2 пути, ..." for a scheme
// other than the two-phase one; "P = 5 буферов по 16, сортировка в памяти" with
// buffers; ", 8 потоков" after them for more than one thread), the data named when not
// random; empty for the default method on random data or on the worst case
// (descending), which the first line names.
QString MethodTitle(const TMethodChoice& choice);
// A run's legend entry and the table's method column: "2 пути, случайные",
// "4 пути, сортировка в памяти (M = 1024), блок 64, по возрастанию", "многофазное
// слияние, 2 пути, случайные", "2 пути, 8 потоков, случайные" for more than one thread
// (one thread unnamed); with a starting number, "…, начальное число 7" after them.
QString RunName(const kelvaro::TSortMethod& method, kelvaro::TDataShape shape,
                std::optional<std::uint32_t> number = std::nullopt);
// ", начальное число 7" for a number, empty for none.
QString NumberInLine(std::optional<std::uint32_t> number);
// Whether a row is of today's default sort (the default method on random or
// descending data), which the table shows without the method columns.
bool IsPlainRow(const kelvaro::TTestRow& row);

// The method's scheme and ways: "2 пути", "многофазное слияние, 5 путей" (the
// two-phase scheme, the default's, unnamed); with buffers, they in place of the ways
// (and of M, and of the block): "сбалансированное слияние, P = 5 буферов по 16".
QString SchemeAndWays(const kelvaro::TSortMethod& method);
// ", блок 64" for a block of more than one value without buffers, else empty.
QString BlockInLine(const kelvaro::TSortMethod& method);
