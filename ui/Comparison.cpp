/*
 * Builds the comparison table of several runs. CompareRuns drops the runs without rows, numbers
 * the rest and gathers every test size any of them has. For each size it then emits a row per run
 * that has it, marking in each quantity's column the least value among those runs. Quantities()
 * fixes the columns after the size and the method number, in their order. The chart overload
 * gathers the kept runs and the current one and passes them to the vector overload.
 */
#include "Comparison.h"

#include "NumberText.h"
#include "RunChart.h"

#include <QCoreApplication>
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <set>

using kelvaro::TTestRow;

namespace {

// A compared quantity: its header (the run table's word for it) and how a row gives it,
// as a number to compare (the copies and the time at the decimals shown, so that a mark
// never tells apart two cells that read the same) and as the cell's text.
struct TQuantity {
    // Translation context of Header; both go to QCoreApplication::translate together.
    const char* Context;
    const char* Header;
    // The number compared for the mark; Text gives what the cell shows.
    std::function<double(const TTestRow&)> Value;
    std::function<QString(const TTestRow&)> Text;
};

// Built once, on first call. Its order is the column order, and the header code appends the unit
// to the last entry, so the time must stay last.
const std::vector<TQuantity>& Quantities() {
    // Copies are compared at 2 decimals and time at 3, as whole numbers: copies of 1.234 and
    // 1.2349 both give 123, tie, and both get the mark.
    static const std::vector<TQuantity> quantities = {
        {"RunTable", "Фаз", [](const TTestRow& row) { return double(row.Passes); },
         [](const TTestRow& row) { return QString::number(row.Passes); }},
        {"RunTable", "Копий данных", [](const TTestRow& row) { return std::round(row.Copies() * 100); },
         [](const TTestRow& row) { return DecimalComma(row.Copies(), 2); }},
        {"RunTable", "Сравнений", [](const TTestRow& row) { return double(row.Comparisons); },
         [](const TTestRow& row) { return QString::number(row.Comparisons); }},
        {"RunTable", "Пересылок", [](const TTestRow& row) { return double(row.Written); },
         [](const TTestRow& row) { return QString::number(row.Written); }},
        {"RunTable", "Чтений и записей", [](const TTestRow& row) { return double(row.Calls); },
         [](const TTestRow& row) { return QString::number(row.Calls); }},
        {"RunTable", "Время", [](const TTestRow& row) { return std::round(row.Milliseconds * 1000); },
         [](const TTestRow& row) { return DecimalComma(row.Milliseconds, 3); }},
    };
    return quantities;
}

// Appended to a cell's text when its value is least in its group.
const char* const Mark = "*";

}  // namespace

QString ComparisonTitle() { return QCoreApplication::translate("Comparison", "Сравнение методов"); }

TComparison CompareRuns(const std::vector<TComparedRun>& all) {
    // Pointers into all, so they are valid only while all is.
    std::vector<const TComparedRun*> runs;
    for (const TComparedRun& run : all) {
        if (!run.Rows.empty()) {
            runs.push_back(&run);
        }
    }
    TComparison comparison;
    // With fewer than two runs, Methods, Cells and Note all stay empty.
    if (runs.size() < 2) {
        return comparison;
    }
    // A std::set keeps the sizes unique and ascending, which orders the table's groups.
    std::set<std::int32_t> sizes;
    for (std::size_t r = 0; r < runs.size(); ++r) {
        // The number r + 1 here is the same one the "Метод" column shows.
        comparison.Methods << QStringLiteral("%1 — %2").arg(r + 1).arg(runs[r]->Name);
        for (const TTestRow& row : runs[r]->Rows) {
            sizes.insert(row.N);
        }
    }
    QStringList header{QCoreApplication::translate("RunTable", "Количество данных"),
                       QCoreApplication::translate("RunTable", "Метод")};
    for (const TQuantity& quantity : Quantities()) {
        header << QCoreApplication::translate(quantity.Context, quantity.Header);
    }
    // Adds the unit to the last header, the time's.
    header.back() += QStringLiteral(", ") + QCoreApplication::translate("RunTable", "мс");
    comparison.Cells.push_back(header);
    for (const std::int32_t n : sizes) {
        // Each run's first test of n values (a run has one of each n).
        std::vector<std::pair<std::size_t, const TTestRow*>> group;
        for (std::size_t r = 0; r < runs.size(); ++r) {
            const auto& rows = runs[r]->Rows;
            // Only the run's first row with this n is taken.
            const auto found = std::find_if(rows.begin(), rows.end(), [n](const TTestRow& row) { return row.N == n; });
            if (found != rows.end()) {
                group.emplace_back(r, &*found);
            }
        }
        for (const auto& [r, row] : group) {
            QStringList cells{QString::number(n), QString::number(r + 1)};
            for (const TQuantity& quantity : Quantities()) {
                QString cell = quantity.Text(*row);
                // A size that only one run has gets no marks.
                if (group.size() > 1) {
                    const double value = quantity.Value(*row);
                    // The row is compared with every row of the group, itself included, so every
                    // row that ties for the least is marked: values 5, 5, 7 mark both 5s.
                    const bool best = std::all_of(group.begin(), group.end(), [&](const auto& other) {
                        return value <= quantity.Value(*other.second);
                    });
                    if (best) {
                        cell += QLatin1String(Mark);
                    }
                }
                cells << cell;
            }
            comparison.Cells.push_back(cells);
        }
    }
    // The note is set only when a table was built.
    comparison.Note = QCoreApplication::translate(
        "Comparison", "* — наименьшее значение столбца среди методов при этом количестве данных; методы "
                      "пронумерованы, как выше.");
    return comparison;
}

// The kept runs come first and the current run last, so the current run gets the highest number.
TComparison CompareRuns(const TRunChart& chart) {
    std::vector<TComparedRun> runs;
    for (const TKeptRuns::TRun& kept : chart.KeptRuns().Runs()) {
        runs.push_back({kept.Name, kept.Rows});
    }
    runs.push_back({chart.CurrentRunName(), chart.Table().Rows()});
    return CompareRuns(runs);
}
