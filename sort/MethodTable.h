// Every choice of a sort method as one row of a table: each way of forming the initial
// runs (TFormationRow), each merge scheme (TSchemeRow) and each shape of the data
// (TShapeRow), with its command-line word, its value in the settings file, its names as
// untranslated source texts (translated by the window in the context "MethodTexts"),
// its flags and, for a formation, the pieces of the cost model that are its own. Every
// other place that speaks of a choice reads it here, so a new choice is one new row.
//
// Threading: constant tables and pure functions, safe on any thread.
#pragma once

#include "MergeScheme.h"
#include "SortMethod.h"

#include <cstddef>
#include <cstdint>

namespace kelvaro {

class TSchemeRun;  // SchemeRun.h, the engine's

// The rows of a table, in their order.
template <class Row>
class TRows {
public:
    constexpr TRows(const Row* rows, std::size_t count) : Rows_(rows), Count_(count) {}
    const Row* begin() const { return Rows_; }
    const Row* end() const { return Rows_ + Count_; }
    std::size_t size() const { return Count_; }
    const Row& operator[](std::size_t i) const { return Rows_[i]; }

private:
    const Row* Rows_;
    std::size_t Count_;
};

// One way of forming the initial runs. The functions of n values take n >= 1 and
// method.Runs == Runs.
struct TFormationRow {
    TInitialRuns Runs;
    const char* Word;     // the command line's word (--runs)
    int Setting;          // the value kept in the settings file (method/runs)
    const char* Name;     // the dialog's entry
    const char* InLine;   // the name in a line of text after the ways, %1 for M; nullptr for none
    const char* Theory;   // the run lengths' theory on random data, the view's legend entry
    const char* RunsFormula;  // R(n), the argument of the passes' logarithm, as the legend writes it (UTF-8)
    bool UsesMemory;      // holds M values in memory
    bool RunsFromData;    // the count of runs depends on the data, known once they are formed

    // The formation's read and write calls, the bytes they move (4 a value read or
    // written), the values it writes back over the data file, and the bound on its key
    // comparisons (TMethodCost's).
    std::uint64_t (*Calls)(std::uint64_t n, const TSortMethod& method);
    std::uint64_t (*Bytes)(std::uint64_t n, const TSortMethod& method);
    std::uint64_t (*Writes)(std::uint64_t n, const TSortMethod& method);
    std::uint64_t (*Comparisons)(std::uint64_t n, const TSortMethod& method);
    // The memory the formation holds beside the few buffers.
    std::uint64_t (*MemoryBytes)(const TSortMethod& method);
    // The initial runs of n values, whole: exact where the data doesn't enter, what
    // random data gives on average where it does.
    std::uint64_t (*ExpectedRuns)(std::uint64_t n, const TSortMethod& method);
    // The same, continuous in n, for the passes' curve.
    long double (*CurveRuns)(std::int64_t n, const TSortMethod& method);
    // The mean length of the runs after the first on random data, and the first's.
    double (*RunLength)(const TSortMethod& method);
    double (*FirstRunLength)(const TSortMethod& method);
};

// One merge scheme.
struct TSchemeRow {
    TMergeScheme Scheme;
    const char* Word;     // the command line's word (--scheme)
    int Setting;          // the value kept in the settings file (method/scheme)
    const char* Name;     // the dialog's entry
    const char* InLine;   // the name in a line of text before the ways; nullptr for none
    int MaxWays;          // the most ways it merges
    int TempFilesPerWay;  // its temp files: this many for each way
    bool PhasesArePasses; // its phases are its passes, each pass one phase
    // Each pass deals the data file out to the temp files and merges them back onto it
    // (its passes ceil(log_k R) for R initial runs, its temp files holding all the
    // values after each pass; the comparisons' bound k - 1 for every value of a pass);
    // otherwise the distribution is a step of its own before the phases.
    bool DealsEveryPass;
    // Its steps (SchemeRun.h): the distribution of the data file's initial runs, and one
    // merge phase, run again until one run is left.
    void (*Distribute)(TSchemeRun& run);
    void (*Phase)(TSchemeRun& run);
};

// One shape of the data, in the order the command line lists them and the dialog
// offers them (the worst case, descending, has no entry there: its box chooses it).
struct TShapeRow {
    TDataShape Shape;
    const char* Word;     // the command line's word (--data)
    const char* Name;     // the dialog's entry; nullptr for none
    const char* InLine;   // the name in a line of text
    // The natural runs n >= 1 values of the shape form: exact for the sorted shapes, what
    // the shape gives on average for the others.
    std::uint64_t (*NaturalRuns)(std::uint64_t n);
};

// The tables, the formations and the schemes in the order of their enumerations.
TRows<TFormationRow> Formations();
TRows<TSchemeRow> Schemes();
TRows<TShapeRow> Shapes();

// The row of a choice; nullptr for a value past the table (a method not checked).
const TFormationRow* FindFormation(TInitialRuns runs);
const TSchemeRow* FindScheme(TMergeScheme scheme);
const TShapeRow* FindShape(TDataShape shape);
// The row of a choice, or for a value past the table the default's (the two-phase
// scheme, straight runs), as the method's checks and figures fall back.
const TSchemeRow& SchemeRowOf(TMergeScheme scheme);
const TFormationRow& FormationRowOf(TInitialRuns runs);

// The formation's pieces of the cost model for n values (0 for n < 1; for runs past the
// table, none but the runs: n straight runs):
// the calls: ceil(n/B) for the natural runs' scan, 2 ceil(n/B) for replacement
// selection, each chunk of M values read and written back in blocks for the sort in
// memory, none for straight runs;
std::uint64_t FormationCallsOf(std::uint64_t n, const TSortMethod& method);
// the bytes: 4n for the scan, 8n for the two memory formations;
std::uint64_t FormationBytesOf(std::uint64_t n, const TSortMethod& method);
// the values written back: n for the two memory formations;
std::uint64_t FormationWritesOf(std::uint64_t n, const TSortMethod& method);
// the comparisons' bound: n - 1 for the scan; for replacement selection with a heap
// of m = min(M, n) values, 3m + 2 floor(log2 m) n + (floor(log2 m) + 1)(n - m);
std::uint64_t FormationComparisonsOf(std::uint64_t n, const TSortMethod& method);
// the initial runs of n values where the data doesn't enter: n straight runs,
// ceil(n / M) sorted in memory; for the two others, what random data gives on average:
// (n + 1) / 2 natural runs; by replacement selection a first run of about (e - 1) M
// values and 2M each after it, the last what is left: 1 + ceil((n - (e - 1) M) / 2M)
// for more than (e - 1) M values, else one;
std::uint64_t ExpectedInitialRuns(std::int64_t n, const TSortMethod& method);
// The natural runs n values of shape form (the shape's row's NaturalRuns), 0 for n < 1;
// random's for a shape past the table.
std::uint64_t ExpectedNaturalRuns(std::int64_t n, TDataShape shape);
// the same continuous in n, for a curve: n, (n + 1) / 2, n / M, 1 + (n - (e - 1) M) / 2M.
long double ExpectedRunsCurve(std::int64_t n, const TSortMethod& method);

}  // namespace kelvaro
