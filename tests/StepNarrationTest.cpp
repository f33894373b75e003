// The step-through window's words as pure functions of a record and one of its states:
// the status line and the operation of chosen steps of sorts by every scheme and
// formation, checked whole in Russian (its plural forms from the program's translation)
// and in English, across the counts whose plural forms differ (1, 2, 5, 11, 21, 22, 25).
#include "ProgramTranslation.h"
#include "SortEngine.h"
#include "SortRecord.h"
#include "StepNarration.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

namespace kelvaro::test {
namespace {

// Sets only the five fields a case varies and leaves every other member of TSortMethod at its
// default, so each row of Cases differs from another only in ways, formation, memory M, block B
// and scheme.
TSortMethod Method(int ways, TInitialRuns runs, std::int32_t memory, std::int32_t block, TMergeScheme scheme) {
    TSortMethod method;
    method.Ways = ways;
    method.Runs = runs;
    method.Memory = memory;
    method.Block = block;
    method.Scheme = scheme;
    return method;
}

// A step of a sort of n values of shape by method, and what the window says of it.
struct TNarrated {
    // How the sort is run. Rows with the same method but a different N or shape give different
    // step counts, so each row is recorded afresh.
    TSortMethod Method;
    // The order of the values written before the sort. Descending data of n values starts at n and
    // counts down, which is why the first value distributed is 16 when N is 16, or 64 when N is
    // 64.
    TDataShape Shape;
    std::int32_t N;
    // An index into the record's states, checked against Steps() before use. Step 0 is the state
    // before anything runs, so both of its texts read "Before the sort". A step is not always a
    // call: in the in-memory row with M 2, step 3 reads call 2 and step 9 reads call 7.
    std::int64_t Step;
    // Only StatusText sees this flag. Only the row with M 4 and 16 values sets it, and only that
    // row's status line ends with the memory note.
    bool QuarterMemory;  // the window lowered M to a quarter of the values
    // The four texts are compared whole as std::string, so a single changed space, separator or
    // plural ending fails the row.
    const char* StatusRu;
    const char* OperationRu;
    const char* StatusEn;
    const char* OperationEn;
};

// The rows cover the counts whose Russian plural forms differ in both the status line and the
// operation. For example, "21 серия" and "22 серии" against "25 серий", and "блок из 21 значения"
// against "из 22 значений". English keeps "runs" plural everywhere but 1.
const TNarrated Cases[] = {
    {Method(2, TInitialRuns::Straight, 1024, 1, TMergeScheme::TwoPhase), TDataShape::Descending, 16, 0, false,
     "Проход 0 из 4 · длина серии 1 · вызов 0 из 264",
     "Перед сортировкой: данные в TestFile.txt",
     "Pass 0 of 4 · run length 1 · call 0 of 264",
     "Before the sort: the data in TestFile.txt"},
    {Method(2, TInitialRuns::Straight, 1024, 1, TMergeScheme::TwoPhase), TDataShape::Descending, 16, 1, false,
     "Проход 1 из 4 · длина серии 1 · вызов 1 из 264",
     "Распределение: 16 из TestFile.txt, серия 1 · TestFile.txt с начала, TempFile1.txt очищен, TempFile2.txt очищен",
     "Pass 1 of 4 · run length 1 · call 1 of 264",
     "Distribution: 16 from TestFile.txt, run 1 · TestFile.txt from the start, TempFile1.txt emptied, TempFile2.txt emptied"},
    {Method(2, TInitialRuns::Straight, 1024, 1, TMergeScheme::TwoPhase), TDataShape::Descending, 16, 2, false,
     "Проход 1 из 4 · длина серии 1 · вызов 2 из 264",
     "Распределение: 16 → TempFile1.txt, серия 1",
     "Pass 1 of 4 · run length 1 · call 2 of 264",
     "Distribution: 16 → TempFile1.txt, run 1"},
    {Method(2, TInitialRuns::Straight, 1024, 1, TMergeScheme::TwoPhase), TDataShape::Descending, 16, 35, false,
     "Проход 1 из 4 · длина серии 1 · вызов 35 из 264",
     "Слияние: 15 из TempFile2.txt → TestFile.txt",
     "Pass 1 of 4 · run length 1 · call 35 of 264",
     "Merge: 15 from TempFile2.txt → TestFile.txt"},
    {Method(2, TInitialRuns::Straight, 1024, 1, TMergeScheme::TwoPhase), TDataShape::Descending, 16, 264, false,
     "Проход 4 из 4 · длина серии 8 · вызов 264 из 264",
     "Слияние: TempFile1.txt прочитан до конца",
     "Pass 4 of 4 · run length 8 · call 264 of 264",
     "Merge: TempFile1.txt read to its end"},
    {Method(2, TInitialRuns::Natural, 1024, 1, TMergeScheme::TwoPhase), TDataShape::Ascending, 16, 0, false,
     "Проход 0 из 0 · 1 серия · вызов 0 из 16",
     "Перед сортировкой: данные в TestFile.txt",
     "Pass 0 of 0 · 1 run · call 0 of 16",
     "Before the sort: the data in TestFile.txt"},
    {Method(2, TInitialRuns::Natural, 1024, 1, TMergeScheme::TwoPhase), TDataShape::Descending, 2, 0, false,
     "Проход 0 из 1 · 2 серии · вызов 0 из 12",
     "Перед сортировкой: данные в TestFile.txt",
     "Pass 0 of 1 · 2 runs · call 0 of 12",
     "Before the sort: the data in TestFile.txt"},
    {Method(2, TInitialRuns::Natural, 1024, 1, TMergeScheme::TwoPhase), TDataShape::Descending, 5, 0, false,
     "Проход 0 из 3 · 5 серий · вызов 0 из 71",
     "Перед сортировкой: данные в TestFile.txt",
     "Pass 0 of 3 · 5 runs · call 0 of 71",
     "Before the sort: the data in TestFile.txt"},
    {Method(2, TInitialRuns::Natural, 1024, 1, TMergeScheme::TwoPhase), TDataShape::Descending, 11, 36, false,
     "Проход 1 из 4 · 11 серий · вызов 36 из 195",
     "Слияние: 10 из TempFile2.txt → TestFile.txt",
     "Pass 1 of 4 · 11 runs · call 36 of 195",
     "Merge: 10 from TempFile2.txt → TestFile.txt"},
    {Method(2, TInitialRuns::Natural, 1024, 1, TMergeScheme::TwoPhase), TDataShape::Descending, 21, 0, false,
     "Проход 0 из 5 · 21 серия · вызов 0 из 451",
     "Перед сортировкой: данные в TestFile.txt",
     "Pass 0 of 5 · 21 runs · call 0 of 451",
     "Before the sort: the data in TestFile.txt"},
    {Method(2, TInitialRuns::Natural, 1024, 1, TMergeScheme::TwoPhase), TDataShape::Descending, 22, 0, false,
     "Проход 0 из 5 · 22 серии · вызов 0 из 472",
     "Перед сортировкой: данные в TestFile.txt",
     "Pass 0 of 5 · 22 runs · call 0 of 472",
     "Before the sort: the data in TestFile.txt"},
    {Method(2, TInitialRuns::Natural, 1024, 1, TMergeScheme::TwoPhase), TDataShape::Descending, 25, 0, false,
     "Проход 0 из 5 · 25 серий · вызов 0 из 535",
     "Перед сортировкой: данные в TestFile.txt",
     "Pass 0 of 5 · 25 runs · call 0 of 535",
     "Before the sort: the data in TestFile.txt"},
    {Method(2, TInitialRuns::InMemory, 2, 1, TMergeScheme::TwoPhase), TDataShape::Descending, 64, 3, false,
     "Проход 0 из 5 · длина серии 2 · вызов 2 из 1290",
     "Сортировка в памяти: 2 значения",
     "Pass 0 of 5 · run length 2 · call 2 of 1290",
     "Sorting in memory, values: 2"},
    {Method(2, TInitialRuns::InMemory, 2, 1, TMergeScheme::TwoPhase), TDataShape::Descending, 64, 9, false,
     "Проход 0 из 5 · длина серии 2 · вызов 7 из 1290",
     "Сортировка в памяти: 61 → TempFile2.txt, серия 1",
     "Pass 0 of 5 · run length 2 · call 7 of 1290",
     "Sorted in memory: 61 → TempFile2.txt, run 1"},
    {Method(2, TInitialRuns::InMemory, 11, 1, TMergeScheme::TwoPhase), TDataShape::Descending, 64, 12, false,
     "Проход 0 из 3 · длина серии 11 · вызов 11 из 774",
     "Сортировка в памяти: 11 значений",
     "Pass 0 of 3 · run length 11 · call 11 of 774",
     "Sorting in memory, values: 11"},
    {Method(2, TInitialRuns::InMemory, 21, 1, TMergeScheme::TwoPhase), TDataShape::Descending, 64, 22, false,
     "Проход 0 из 2 · длина серии 21 · вызов 21 из 516",
     "Сортировка в памяти: 21 значение",
     "Pass 0 of 2 · run length 21 · call 21 of 516",
     "Sorting in memory, values: 21"},
    {Method(2, TInitialRuns::InMemory, 21, 1, TMergeScheme::TwoPhase), TDataShape::Descending, 64, 131, false,
     "Проход 0 из 2 · длина серии 21 · вызов 127 из 516",
     "Сортировка в памяти: 1 значение",
     "Pass 0 of 2 · run length 21 · call 127 of 516",
     "Sorting in memory, values: 1"},
    {Method(2, TInitialRuns::InMemory, 22, 1, TMergeScheme::TwoPhase), TDataShape::Descending, 64, 23, false,
     "Проход 0 из 2 · длина серии 22 · вызов 22 из 516",
     "Сортировка в памяти: 22 значения",
     "Pass 0 of 2 · run length 22 · call 22 of 516",
     "Sorting in memory, values: 22"},
    {Method(2, TInitialRuns::InMemory, 25, 1, TMergeScheme::TwoPhase), TDataShape::Descending, 64, 26, false,
     "Проход 0 из 2 · длина серии 25 · вызов 25 из 516",
     "Сортировка в памяти: 25 значений",
     "Pass 0 of 2 · run length 25 · call 25 of 516",
     "Sorting in memory, values: 25"},
    {Method(2, TInitialRuns::InMemory, 25, 1, TMergeScheme::TwoPhase), TDataShape::Descending, 64, 117, false,
     "Проход 0 из 2 · длина серии 25 · вызов 114 из 516",
     "Сортировка в памяти: 14 значений",
     "Pass 0 of 2 · run length 25 · call 114 of 516",
     "Sorting in memory, values: 14"},
    {Method(2, TInitialRuns::Straight, 1024, 2, TMergeScheme::TwoPhase), TDataShape::Descending, 64, 65, false,
     "Проход 1 из 6 · длина серии 1 · вызов 65 из 780",
     "Слияние: прочитан блок из 2 значений: 64, 62 из TempFile1.txt · TestFile.txt с начала, TempFile1.txt с начала, TempFile2.txt с начала",
     "Pass 1 of 6 · run length 1 · call 65 of 780",
     "Merge: read a block of 2 values: 64, 62 from TempFile1.txt · TestFile.txt from the start, TempFile1.txt from the start, TempFile2.txt from the start"},
    {Method(2, TInitialRuns::Straight, 1024, 2, TMergeScheme::TwoPhase), TDataShape::Descending, 64, 67, false,
     "Проход 1 из 6 · длина серии 1 · вызов 67 из 780",
     "Слияние: блок из 2 значений: 63, 64 из TempFile2.txt, TempFile1.txt → TestFile.txt",
     "Pass 1 of 6 · run length 1 · call 67 of 780",
     "Merge: a block of 2 values: 63, 64 from TempFile2.txt, TempFile1.txt → TestFile.txt"},
    {Method(2, TInitialRuns::Straight, 1024, 11, TMergeScheme::TwoPhase), TDataShape::Descending, 64, 1, false,
     "Проход 1 из 6 · длина серии 1 · вызов 1 из 156",
     "Распределение: блок из 11 значений: 64, 63, 62, …, 54 из TestFile.txt, серии 1–11 · TestFile.txt с начала, TempFile1.txt очищен, TempFile2.txt очищен",
     "Pass 1 of 6 · run length 1 · call 1 of 156",
     "Distribution: a block of 11 values: 64, 63, 62, …, 54 from TestFile.txt, runs 1–11 · TestFile.txt from the start, TempFile1.txt emptied, TempFile2.txt emptied"},
    {Method(2, TInitialRuns::Straight, 1024, 21, TMergeScheme::TwoPhase), TDataShape::Descending, 64, 1, false,
     "Проход 1 из 6 · длина серии 1 · вызов 1 из 108",
     "Распределение: блок из 21 значения: 64, 63, 62, …, 44 из TestFile.txt, серии 1–21 · TestFile.txt с начала, TempFile1.txt очищен, TempFile2.txt очищен",
     "Pass 1 of 6 · run length 1 · call 1 of 108",
     "Distribution: a block of 21 values: 64, 63, 62, …, 44 from TestFile.txt, runs 1–21 · TestFile.txt from the start, TempFile1.txt emptied, TempFile2.txt emptied"},
    {Method(2, TInitialRuns::Straight, 1024, 22, TMergeScheme::TwoPhase), TDataShape::Descending, 64, 1, false,
     "Проход 1 из 6 · длина серии 1 · вызов 1 из 96",
     "Распределение: блок из 22 значений: 64, 63, 62, …, 43 из TestFile.txt, серии 1–22 · TestFile.txt с начала, TempFile1.txt очищен, TempFile2.txt очищен",
     "Pass 1 of 6 · run length 1 · call 1 of 96",
     "Distribution: a block of 22 values: 64, 63, 62, …, 43 from TestFile.txt, runs 1–22 · TestFile.txt from the start, TempFile1.txt emptied, TempFile2.txt emptied"},
    {Method(2, TInitialRuns::Straight, 1024, 1, TMergeScheme::Polyphase), TDataShape::Descending, 16, 1, false,
     "Распределение, уровень 6: 13 и 8 серий, фиктивных 2 и 3 · 16 серий · вызов 1 из 202",
     "Распределение: 16 из TestFile.txt, серия 1 · TempFile1.txt очищен, TempFile2.txt очищен, TestFile.txt с начала",
     "Distribution, level 6: 13 and 8 runs, dummy 2 and 3 · 16 runs · call 1 of 202",
     "Distribution: 16 from TestFile.txt, run 1 · TempFile1.txt emptied, TempFile2.txt emptied, TestFile.txt from the start"},
    {Method(3, TInitialRuns::Straight, 1024, 1, TMergeScheme::Polyphase), TDataShape::Descending, 25, 53, false,
     "Фаза 1 из 5 · 25 серий и 6 фиктивных · вызов 51 из 210",
     "Слияние: прочитано 25 из TempFile1.txt · TempFile1.txt … TempFile3.txt с начала, TestFile.txt очищен",
     "Phase 1 of 5 · 25 runs and 6 dummy ones · call 51 of 210",
     "Merge: read 25 from TempFile1.txt · TempFile1.txt … TempFile3.txt from the start, TestFile.txt emptied"},
    {Method(3, TInitialRuns::Straight, 1024, 1, TMergeScheme::Cascade), TDataShape::Descending, 25, 257, false,
     "Копирование в TestFile.txt · вызов 251 из 300",
     "Копирование: прочитано 1 из TempFile1.txt · TempFile1.txt с начала, TestFile.txt очищен",
     "Copy to TestFile.txt · call 251 of 300",
     "Copy: read 1 from TempFile1.txt · TempFile1.txt from the start, TestFile.txt emptied"},
    {Method(3, TInitialRuns::Straight, 1024, 1, TMergeScheme::Balanced), TDataShape::Descending, 22, 45, false,
     "Проход 1 из 3 · 22 серии · вызов 45 из 176",
     "Слияние: прочитано 22 из TempFile1.txt · TempFile1.txt … TempFile3.txt с начала, TempFile4.txt … TempFile6.txt очищены",
     "Pass 1 of 3 · 22 runs · call 45 of 176",
     "Merge: read 22 from TempFile1.txt · TempFile1.txt … TempFile3.txt from the start, TempFile4.txt … TempFile6.txt emptied"},
    {Method(2, TInitialRuns::Natural, 1024, 1, TMergeScheme::Polyphase), TDataShape::Descending, 21, 1, false,
     "Фаза 0 из 6 · 21 серия · вызов 1 из 297",
     "Естественные серии: 21 из TestFile.txt, серия 1 · TestFile.txt с начала",
     "Phase 0 of 6 · 21 runs · call 1 of 297",
     "Natural runs: 21 from TestFile.txt, run 1 · TestFile.txt from the start"},
    {Method(2, TInitialRuns::Replacement, 4, 1, TMergeScheme::TwoPhase), TDataShape::Descending, 16, 7, false,
     "Проход 0 из 2 · 4 серии · вызов 7 из 132",
     "Выбор с замещением: 14 → TempFile1.txt, серия 1",
     "Pass 0 of 2 · 4 runs · call 7 of 132",
     "Replacement selection: 14 → TempFile1.txt, run 1"},
    {Method(2, TInitialRuns::InMemory, 4, 1, TMergeScheme::TwoPhase), TDataShape::Descending, 16, 5, true,
     "Проход 0 из 2 · длина серии 4 · вызов 4 из 132 · память M = 4, четверть значений",
     "Сортировка в памяти: 4 значения",
     "Pass 0 of 2 · run length 4 · call 4 of 132 · memory M = 4, a quarter of the values",
     "Sorting in memory, values: 4"},
    {Method(16, TInitialRuns::Straight, 1024, 1, TMergeScheme::TwoPhase), TDataShape::Descending, 64, 1, false,
     "Проход 1 из 2 · длина серии 1 · вызов 1 из 544",
     "Распределение: 64 из TestFile.txt, серия 1 · TestFile.txt с начала, TempFile1.txt … TempFile16.txt очищены",
     "Pass 1 of 2 · run length 1 · call 1 of 544",
     "Distribution: 64 from TestFile.txt, run 1 · TestFile.txt from the start, TempFile1.txt … TempFile16.txt emptied"},
};

// The record of a sort of n values of shape by method, on files in a temp folder.
TSortRecord Recorded(const TNarrated& c) {
    // dir and data are destroyed on return, but the record is built first, because a return value
    // is constructed before the function's locals are destroyed. The texts are later made from the
    // record alone.
    TTempDir dir;
    // The data file has the fixed name DataFileName inside the temp folder. This is the
    // TestFile.txt the expected texts name.
    TFileStream data(dir.Path() + "/" + DataFileName);
    FillData(data, c.N, c.Shape);
    // RecordSort takes the data stream, the folder for its temporary files and the method. The
    // two-phase rows show that for two ways it works on TestFile.txt, TempFile1.txt and
    // TempFile2.txt.
    return RecordSort(data, dir.Path(), c.Method);
}

// language picks the translation and russian picks the matching column of each row. Both must
// agree, or every comparison fails.
void ExpectNarration(const char* language, bool russian) {
    // Kept alive for the whole loop, so every StatusText and OperationText call below is made
    // while this translation is held.
    const TProgramTranslation translation(language);
    // Every row is sorted again under each language. Nothing is shared between rows, so one row's
    // failure does not disturb the next.
    for (const TNarrated& c : Cases) {
        const TSortRecord record = Recorded(c);
        // A step equal to Steps() is allowed, as in the row asking for step 264 of a sort with 264
        // calls. ASSERT stops the test before StateAt is asked for a step beyond the record.
        ASSERT_LE(c.Step, record.Steps());
        const TSortState state = record.StateAt(c.Step);
        // Names the failing row in the message. The two enums are printed as their integer values.
        const std::string what = "ways " + std::to_string(c.Method.Ways) + ", runs " + std::to_string(int(c.Method.Runs)) +
                                 ", M " + std::to_string(c.Method.Memory) + ", B " + std::to_string(c.Method.Block) +
                                 ", scheme " + std::to_string(int(c.Method.Scheme)) + ", " + std::to_string(c.N) +
                                 " values, step " + std::to_string(c.Step);
        // Only the status text depends on QuarterMemory. The operation text is made from the
        // record and the state alone.
        EXPECT_EQ(StatusText(record, state, c.QuarterMemory).toStdString(), russian ? c.StatusRu : c.StatusEn) << what;
        EXPECT_EQ(OperationText(record, state).toStdString(), russian ? c.OperationRu : c.OperationEn) << what;
    }
}

// Same rows as the English test, checked against the Russian columns.
TEST(StepNarration, RussianTextsOfEverySchemeAndFormation) { ExpectNarration("ru", true); }

// Same rows, checked against the English columns with the English translation.
TEST(StepNarration, EnglishTextsOfEverySchemeAndFormation) { ExpectNarration("en", false); }

// The steps a scheme with phases of its own adds without a call, and the names of a
// cascade phase's steps: the first step of a polyphase phase with dummy runs on both
// inputs, its end, and the cascade's 3-way, 2-way and copying steps.
void ExpectSchemeSteps(const char* language, bool russian) {
    const TProgramTranslation translation(language);
    // Straight runs of 16 descending values on two ways make the perfect distribution of level 6,
    // 13 and 8, with 2 and 3 dummy runs. The four texts are empty because this case is only
    // recorded, never compared through Cases.
    const TNarrated polyphase{Method(2, TInitialRuns::Straight, 1024, 1, TMergeScheme::Polyphase),
                              TDataShape::Descending, 16, 0, false, "", "", "", ""};
    const TSortRecord record = Recorded(polyphase);
    // The first step of phase 1. The two inputs are first short of a dummy run each, so this step
    // merges dummy runs alone and reads and writes no value.
    const TSortState dummy = record.StateAt(record.PassStart(1));
    EXPECT_EQ(OperationText(record, dummy).toStdString(),
              russian ? "Слияние фиктивных серий: 1 из TempFile1.txt, 1 из TempFile2.txt → фиктивная серия на TestFile.txt"
                      : "Merge of dummy runs: 1 from TempFile1.txt, 1 from TempFile2.txt → a dummy run on TestFile.txt");
    // The call count is 32 here although this step makes no call of its own. The total is taken
    // from CallSteps() rather than written out, so the check does not depend on how many calls the
    // whole sort makes.
    EXPECT_EQ(StatusText(record, dummy, false).toStdString(),
              (russian ? "Фаза 1 из 6 · 16 серий и 5 фиктивных · вызов 32 из "
                       : "Phase 1 of 6 · 16 runs and 5 dummy ones · call 32 of ") +
                  std::to_string(record.CallSteps()));
    // PassEnd(1) is a step of its own that ends the phase. Its text names the file whose runs ran
    // out, which is also the file the next phase writes.
    EXPECT_EQ(OperationText(record, record.StateAt(record.PassEnd(1))).toStdString(),
              russian ? "Конец фазы 1: кончились серии на TempFile2.txt · следующая фаза пишет на TempFile2.txt"
                      : "End of phase 1: TempFile2.txt ran out of runs · the next phase writes TempFile2.txt");
    // The third merge: a real run of the first file and a dummy one of the second, read
    // and written; the read after it is of the fourth merge, of real runs alone.
    const QString dummies = russian ? QStringLiteral(" · фиктивные серии: TempFile2.txt")
                                    : QStringLiteral(" · dummy runs: TempFile2.txt");
    // Offsets 0 and 1 are the two dummy merges that the trace of the same sort lists, so offset 2
    // falls on the third merge, the first one with a real run.
    const QString third = OperationText(record, record.StateAt(record.PassStart(1) + 2));
    // Both parts are needed: the real run comes from TempFile1.txt, while the dummy-run note names
    // TempFile2.txt as the file that lends nothing.
    EXPECT_TRUE(third.contains(dummies) && third.contains(QStringLiteral("TempFile1.txt"))) << third.toStdString();
    // Two steps later, the dummy runs the first merges took are used up, so the note must be gone.
    const QString ahead = OperationText(record, record.StateAt(record.PassStart(1) + 4));
    EXPECT_FALSE(ahead.contains(dummies)) << ahead.toStdString();

    // Three ways and 25 descending values make a cascade whose phase 1 holds 3-way merges, 2-way
    // merges and a copy. The loop below needs all three.
    const TNarrated cascade{Method(3, TInitialRuns::Straight, 1024, 1, TMergeScheme::Cascade), TDataShape::Descending,
                            25, 0, false, "", "", "", ""};
    const TSortRecord steps = Recorded(cascade);
    // Rows are indexed by the number of inputs minus one: one input is a copy, two are a 2-way
    // merge, three are a 3-way merge. Column 0 is Russian and column 1 is English.
    const char* const names[][2] = {{"Копирование: ", "Copy: "},
                                    {"2-путевое слияние: ", "2-way merge: "},
                                    {"3-путевое слияние: ", "3-way merge: "}};
    // One flag per row of names, set when a step of that width is met.
    bool seen[3] = {false, false, false};
    // Covers phase 1 alone: from its first step up to, but not including, the first step of phase
    // 2.
    for (std::int64_t step = steps.PassStart(1); step < steps.PassStart(2); ++step) {
        const TSortState state = steps.StateAt(step);
        // Marked steps, such as a phase's end, and steps with no inputs do not name a merge by its
        // width, so they are left out.
        if (state.Mark != TStepMark::None || state.Inputs.empty()) {
            continue;
        }
        // Keeps the index into names in range. A step reading from more than three files would
        // otherwise index past the table.
        ASSERT_LE(state.Inputs.size(), 3u);
        // Each remaining step's text must start with the name for its number of inputs, whatever
        // follows.
        const std::string text = OperationText(steps, state).toStdString();
        const std::string name = names[state.Inputs.size() - 1][russian ? 0 : 1];
        // substr from position 0 never throws. A text shorter than the name yields a shorter
        // string and fails the comparison.
        EXPECT_EQ(text.substr(0, name.size()), name) << "step " << step << ": " << text;
        seen[state.Inputs.size() - 1] = true;
    }
    // Fails if phase 1 lacked any of the three kinds, even when every step seen was named
    // correctly.
    EXPECT_TRUE(seen[0] && seen[1] && seen[2]);
}

// Checks the Russian texts of the non-call steps and the cascade's step names.
TEST(StepNarration, RussianStepsWithoutCallsAndCascadeSteps) { ExpectSchemeSteps("ru", true); }

// The same checks, made with the English translation and the English names.
TEST(StepNarration, EnglishStepsWithoutCallsAndCascadeSteps) { ExpectSchemeSteps("en", false); }

}  // namespace
}  // namespace kelvaro::test
