/*
 * Holds the model's constant tables: one row per run formation, per merge scheme and per data
 * shape, each row naming its texts and the functions that give that choice's costs and run counts.
 * The formation and scheme rows stand at their enumerator's index, which the static_asserts check
 * at compile time, so lookups index them directly; shape rows follow the command line's order and
 * are searched. The Find functions return null past a table, the RowOf functions fall back to its
 * first row, and the Of functions reach a formation's cost function through a member pointer.
 */
#include "MethodTable.h"

#include "SchemeRun.h"

#include "Texts.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace kelvaro {

namespace {

// Rounds up to whole blocks: 10 values in blocks of 4 give 2 + 1 = 3. The block must be at least
// 1.
std::uint64_t Blocks(std::uint64_t values, std::uint64_t block) { return values / block + (values % block != 0); }

// floor(log2 x) for x >= 1, 0 for 0.
std::uint64_t FloorLog2(std::uint64_t x) {
    // Counts halvings until one is left: 10 goes to 5, 2 and 1, so 3.
    std::uint64_t log = 0;
    while (x > 1) {
        x >>= 1;
        ++log;
    }
    return log;
}

// Cost pieces for formations that add nothing: no calls, bytes, writes or comparisons, and no
// memory.
std::uint64_t None(std::uint64_t, const TSortMethod&) { return 0; }
std::uint64_t NoMemory(const TSortMethod&) { return 0; }
std::uint64_t Scan(std::uint64_t n, const TSortMethod& method) { return Blocks(n, std::uint64_t(method.Block)); }
// Every block is read and written back, twice a scan's calls.
std::uint64_t ReadAndWriteBack(std::uint64_t n, const TSortMethod& method) {
    return 2 * Blocks(n, std::uint64_t(method.Block));
}
// Each full chunk of M values is rounded to blocks on its own, then the rest. For n = 10, M = 4, B
// = 3: 2 chunks of 2 blocks plus 1 block for the 2 left, so 5, doubled to 10.
std::uint64_t ChunksReadAndWrittenBack(std::uint64_t n, const TSortMethod& method) {
    const auto block = std::uint64_t(method.Block);
    const auto memory = std::uint64_t(method.Memory);
    return 2 * ((n / memory) * Blocks(memory, block) + Blocks(n % memory, block));
}
// Four bytes a value, moved once (a scan) or twice (read and written back).
std::uint64_t EachValueOnce(std::uint64_t n, const TSortMethod&) { return 4 * n; }
std::uint64_t EachValueTwice(std::uint64_t n, const TSortMethod&) { return 8 * n; }
std::uint64_t EachValue(std::uint64_t n, const TSortMethod&) { return n; }
// One comparison between each pair of neighbours. PieceOf passes only n >= 1, so this can't wrap.
std::uint64_t ScanComparisons(std::uint64_t n, const TSortMethod&) { return n - 1; }
// For n = 100, M = 10: m = 10 and log = 3, so 30 + 600 + 4 * 90 = 990.
std::uint64_t HeapComparisons(std::uint64_t n, const TSortMethod& method) {
    const std::uint64_t m = std::min(n, std::uint64_t(method.Memory));
    const std::uint64_t log = FloorLog2(m);
    return 3 * m + 2 * log * n + (log + 1) * (n - m);
}
// The memory a formation holds: M values of 4 bytes for a chunk, 8 bytes a value for the heap.
std::uint64_t ChunkBytes(const TSortMethod& method) { return 4 * std::uint64_t(method.Memory); }
std::uint64_t HeapBytes(const TSortMethod& method) { return 8 * std::uint64_t(method.Memory); }

std::uint64_t OneRunAValue(std::uint64_t n, const TSortMethod&) { return n; }
// Random data's natural runs: a run ends where a value falls, every other place.
std::uint64_t HalfTheValues(std::uint64_t n) { return (n + 1) / 2; }
// For n = 5, (5 + 1) / 2 = 3 runs.
std::uint64_t AscendingRuns(std::uint64_t n, const TSortMethod&) { return HalfTheValues(n); }
// One run per chunk of M, the last possibly shorter: ceil(n / M).
std::uint64_t Chunks(std::uint64_t n, const TSortMethod& method) { return Blocks(n, std::uint64_t(method.Memory)); }
// The first run takes about (e - 1)M values, each later one 2M, rounded up. With M = 100 the first
// is about 171.8; n = 500 leaves 328.2, 1.64 runs of 200, so 1 + 2 = 3. Any n up to the first
// run's length gives 1.
std::uint64_t ReplacementRuns(std::uint64_t n, const TSortMethod& method) {
    const auto memory = std::uint64_t(method.Memory);
    const long double first = (std::exp(1.0L) - 1) * memory;
    if (n <= first) {
        return 1;
    }
    return 1 + std::uint64_t(std::ceil((n - first) / (2.0L * memory)));
}

// The same run counts as smooth curves, without rounding or the floor of one run.
long double CurveOneRunAValue(std::int64_t n, const TSortMethod&) { return n; }
long double CurveAscendingRuns(std::int64_t n, const TSortMethod&) { return (n + 1) / 2.0L; }
long double CurveChunks(std::int64_t n, const TSortMethod& method) {
    return n / static_cast<long double>(method.Memory);
}
// For small n this falls below 1: at n = 0 it is 1 - (e - 1)/2, about 0.14.
long double CurveReplacementRuns(std::int64_t n, const TSortMethod& method) {
    return 1 + (n - (std::exp(1.0L) - 1) * method.Memory) / (2.0L * method.Memory);
}

// Run lengths the rows name: constants for straight and natural runs, M, 2M or (e - 1)M for the
// memory formations.
double LengthOne(const TSortMethod&) { return 1; }
double LengthTwo(const TSortMethod&) { return 2; }
double LengthM(const TSortMethod& method) { return method.Memory; }
double LengthTwoM(const TSortMethod& method) { return 2.0 * method.Memory; }
double FirstLengthEMinusOneM(const TSortMethod& method) { return (std::exp(1.0) - 1) * method.Memory; }

// In the order of TInitialRuns.
constexpr TFormationRow FormationRows[] = {
    {TInitialRuns::Straight, "straight", 0, KELVARO_TRANSLATE_NOOP("MethodTexts", "Прямое слияние"), nullptr,
     KELVARO_TRANSLATE_NOOP("MethodTexts", "Теория: все серии длиной 1"), " n", false, false, None, None, None,
     None, NoMemory, OneRunAValue, CurveOneRunAValue, LengthOne, LengthOne},
    {TInitialRuns::Natural, "natural", 1, KELVARO_TRANSLATE_NOOP("MethodTexts", "Естественные серии"),
     KELVARO_TRANSLATE_NOOP("MethodTexts", "естественные серии"),
     KELVARO_TRANSLATE_NOOP("MethodTexts", "Теория на случайных: средняя длина 2"), "((n + 1)/2)", false, true,
     Scan, EachValueOnce, None, ScanComparisons, NoMemory, AscendingRuns, CurveAscendingRuns, LengthTwo,
     LengthTwo},
    {TInitialRuns::InMemory, "memory", 2, KELVARO_TRANSLATE_NOOP("MethodTexts", "Сортировка в памяти"),
     KELVARO_TRANSLATE_NOOP("MethodTexts", "сортировка в памяти (M = %1)"),
     KELVARO_TRANSLATE_NOOP("MethodTexts", "Теория: все серии по M, последняя — остаток"), "(n/M)", true, false,
     ChunksReadAndWrittenBack, EachValueTwice, EachValue, None, ChunkBytes, Chunks, CurveChunks, LengthM, LengthM},
    {TInitialRuns::Replacement, "replacement", 3, KELVARO_TRANSLATE_NOOP("MethodTexts", "Выбор с замещением"),
     KELVARO_TRANSLATE_NOOP("MethodTexts", "выбор с замещением (M = %1)"),
     KELVARO_TRANSLATE_NOOP("MethodTexts", "Теория на случайных: первая ≈ (e − 1)M, далее 2M"),
     "(1 + (n − (e − 1)M)/2M)", true, true, ReadAndWriteBack, EachValueTwice, EachValue, HeapComparisons,
     HeapBytes, ReplacementRuns, CurveReplacementRuns, LengthTwoM, FirstLengthEMinusOneM},
};

// In the order of TMergeScheme.
constexpr TSchemeRow SchemeRows[] = {
    {TMergeScheme::TwoPhase, "two-phase", 0, KELVARO_TRANSLATE_NOOP("MethodTexts", "Двухфазное слияние"), nullptr,
     MaxWays, 1, true, true, TwoPhaseDistribution, TwoPhasePhase},
    {TMergeScheme::Balanced, "balanced", 1, KELVARO_TRANSLATE_NOOP("MethodTexts", "Сбалансированное слияние"),
     KELVARO_TRANSLATE_NOOP("MethodTexts", "сбалансированное слияние"), MaxWays / 2, 2, true, false,
     BalancedDistribution, BalancedPhase},
    {TMergeScheme::Polyphase, "polyphase", 2, KELVARO_TRANSLATE_NOOP("MethodTexts", "Многофазное слияние"),
     KELVARO_TRANSLATE_NOOP("MethodTexts", "многофазное слияние"), MaxWays, 1, false, false,
     HorizontalDistribution, PolyphasePhase},
    {TMergeScheme::Cascade, "cascade", 3, KELVARO_TRANSLATE_NOOP("MethodTexts", "Каскадное слияние"),
     KELVARO_TRANSLATE_NOOP("MethodTexts", "каскадное слияние"), MaxWays, 1, false, false,
     HorizontalDistribution, CascadePhase},
};

// The natural runs of each shape: a run ends where a value falls, every other place in
// random data (and in data of few values, whose equal neighbours don't end one); at
// each swap of nearly sorted data, one in 200 places; at every value of descending data.
std::uint64_t OneRun(std::uint64_t) { return 1; }
// n / 100 falls every 100 values, and the 1 keeps a run for n under 100: n = 250 gives 3.
std::uint64_t ASwapIn200(std::uint64_t n) { return n / 100 + 1; }
// Descending data falls at every step, so each value is its own run.
std::uint64_t EveryValueARun(std::uint64_t n) { return n; }

// In the order of the command line's words and the dialog's entries.
constexpr TShapeRow ShapeRows[] = {
    {TDataShape::Random, "random", KELVARO_TRANSLATE_NOOP("MethodTexts", "Случайные"),
     KELVARO_TRANSLATE_NOOP("MethodTexts", "случайные"), HalfTheValues},
    {TDataShape::Ascending, "ascending", KELVARO_TRANSLATE_NOOP("MethodTexts", "По возрастанию"),
     KELVARO_TRANSLATE_NOOP("MethodTexts", "по возрастанию"), OneRun},
    {TDataShape::NearlySorted, "nearly-sorted", KELVARO_TRANSLATE_NOOP("MethodTexts", "Почти упорядоченные"),
     KELVARO_TRANSLATE_NOOP("MethodTexts", "почти упорядоченные"), ASwapIn200},
    {TDataShape::FewDistinct, "few-distinct", KELVARO_TRANSLATE_NOOP("MethodTexts", "Мало различных"),
     KELVARO_TRANSLATE_NOOP("MethodTexts", "мало различных"), HalfTheValues},
    {TDataShape::Descending, "descending", nullptr, KELVARO_TRANSLATE_NOOP("MethodTexts", "по убыванию"), EveryValueARun},
};

// Whether each row of a table indexed by its enumeration stands at its enumerator's place.
template <class Row, std::size_t N, class Enum>
constexpr bool InEnumOrder(const Row (&rows)[N], Enum Row::*which) {
    // Compares each row's enumerator, as a number, with its index; constexpr so the static_asserts
    // run it at compile time.
    for (std::size_t i = 0; i < N; ++i) {
        if (std::size_t(rows[i].*which) != i) {
            return false;
        }
    }
    return true;
}

// One row for each enumerator, up to the last; the rows in its order.
static_assert(std::size(FormationRows) == std::size_t(TInitialRuns::Replacement) + 1,
              "a row of FormationRows for each TInitialRuns");
// This order is what lets FindFormation index by the enumerator.
static_assert(InEnumOrder(FormationRows, &TFormationRow::Runs), "FormationRows in the order of TInitialRuns");
static_assert(std::size(SchemeRows) == std::size_t(TMergeScheme::Cascade) + 1,
              "a row of SchemeRows for each TMergeScheme");
// Likewise lets FindScheme index SchemeRows directly.
static_assert(InEnumOrder(SchemeRows, &TSchemeRow::Scheme), "SchemeRows in the order of TMergeScheme");
// Only the count is checked for shapes: their rows keep the command line's order, so FindShape
// searches rather than indexes.
static_assert(std::size(ShapeRows) == std::size_t(TDataShape::FewDistinct) + 1,
              "a row of ShapeRows for each TDataShape");

}  // namespace

// Views of the static tables, their first row and their count.
TRows<TFormationRow> Formations() { return {FormationRows, std::size(FormationRows)}; }
TRows<TSchemeRow> Schemes() { return {SchemeRows, std::size(SchemeRows)}; }
TRows<TShapeRow> Shapes() { return {ShapeRows, std::size(ShapeRows)}; }

// An enumerator past the table, such as one cast from an out-of-range integer, gives null.
const TFormationRow* FindFormation(TInitialRuns runs) {
    const auto index = std::size_t(runs);
    return index < std::size(FormationRows) ? &FormationRows[index] : nullptr;
}

const TSchemeRow* FindScheme(TMergeScheme scheme) {
    const auto index = std::size_t(scheme);
    return index < std::size(SchemeRows) ? &SchemeRows[index] : nullptr;
}

// Falls back to the first row, the two-phase scheme, so callers always get a row.
const TSchemeRow& SchemeRowOf(TMergeScheme scheme) {
    const TSchemeRow* row = FindScheme(scheme);
    return row != nullptr ? *row : SchemeRows[0];
}

// Falls back to the straight-runs row for a formation past the table.
const TFormationRow& FormationRowOf(TInitialRuns runs) {
    const TFormationRow* row = FindFormation(runs);
    return row != nullptr ? *row : FormationRows[0];
}

// No runs for n < 1; a shape not in the table counts as random data.
std::uint64_t ExpectedNaturalRuns(std::int64_t n, TDataShape shape) {
    if (n < 1) {
        return 0;
    }
    const TShapeRow* row = FindShape(shape);
    return (row != nullptr ? row : FindShape(TDataShape::Random))->NaturalRuns(std::uint64_t(n));
}

// Linear search, since ShapeRows isn't indexed by TDataShape.
const TShapeRow* FindShape(TDataShape shape) {
    const auto at = std::find_if(std::begin(ShapeRows), std::end(ShapeRows),
                                 [shape](const TShapeRow& row) { return row.Shape == shape; });
    return at != std::end(ShapeRows) ? at : nullptr;
}

namespace {

// A formation's piece of the model for n values: 0 for n < 1 or a formation past the table.
using TPiece = std::uint64_t (*TFormationRow::*)(std::uint64_t, const TSortMethod&);
// Calls the chosen function member of the method's formation row; the n < 1 guard keeps
// ScanComparisons' n - 1 and HeapComparisons' n - m from wrapping.
std::uint64_t PieceOf(TPiece piece, std::uint64_t n, const TSortMethod& method) {
    const TFormationRow* row = FindFormation(method.Runs);
    return n < 1 || row == nullptr ? 0 : (row->*piece)(n, method);
}

}  // namespace

// The formation's pieces as MethodModels' SchemeCost adds them: its calls, bytes, values written
// and key comparisons.
std::uint64_t FormationCallsOf(std::uint64_t n, const TSortMethod& method) {
    return PieceOf(&TFormationRow::Calls, n, method);
}
std::uint64_t FormationBytesOf(std::uint64_t n, const TSortMethod& method) {
    return PieceOf(&TFormationRow::Bytes, n, method);
}
std::uint64_t FormationWritesOf(std::uint64_t n, const TSortMethod& method) {
    return PieceOf(&TFormationRow::Writes, n, method);
}
std::uint64_t FormationComparisonsOf(std::uint64_t n, const TSortMethod& method) {
    return PieceOf(&TFormationRow::Comparisons, n, method);
}

// A formation past the table counts one run a value, as straight runs do.
std::uint64_t ExpectedInitialRuns(std::int64_t n, const TSortMethod& method) {
    if (n < 1) {
        return 0;
    }
    const TFormationRow* row = FindFormation(method.Runs);
    return row != nullptr ? row->ExpectedRuns(std::uint64_t(n), method) : std::uint64_t(n);
}

// Unlike ExpectedInitialRuns there is no n < 1 guard: n goes to the row's curve, or is returned as
// it is.
long double ExpectedRunsCurve(std::int64_t n, const TSortMethod& method) {
    const TFormationRow* row = FindFormation(method.Runs);
    return row != nullptr ? row->CurveRuns(n, method) : n;
}

}  // namespace kelvaro
