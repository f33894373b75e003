/*
 * Builds the report's texts: translated paragraphs that describe a sort method, the model's
 * formulas, the cell grids of the fit and copies tables, and the column definitions.
 * MethodDescription and ModelFormulas switch on method.Runs and method.Scheme, and the helpers in
 * the anonymous namespace supply the pieces for initial-run formation. ModelFormulas calls
 * PerfectLevels, which steps kelvaro::NextLevel until a perfect distribution holds the test's
 * runs. FitCells divides each test's measured figures by kelvaro::TestCost for that test's own
 * method and runs. ColumnDefinitions pairs TRunTable's header with a fixed list of meanings by
 * position; nothing here keeps state between calls.
 */
#include "ReportText.h"

#include "MethodModels.h"
#include "MethodNames.h"
#include "MethodTable.h"
#include "NumberText.h"
#include "RunTable.h"

#include <QCoreApplication>
#include <cmath>
#include <iterator>

using kelvaro::TInitialRuns;
using kelvaro::TMergeScheme;
using kelvaro::TSortMethod;
using kelvaro::TTestRow;

namespace {

// Translates under context "Report". The text passed must be the exact source string marked with
// QT_TRANSLATE_NOOP, so that lupdate collects it and the lookup finds its translation; any other
// text comes back untranslated.
QString T(const char* text) { return QCoreApplication::translate("Report", text); }

// A row's name, translated as the dialog has it.
QString MethodText(const char* text) { return QCoreApplication::translate("MethodTexts", text); }

// measured / model with three decimals, "—" where the model's is 0.
QString Ratio(double measured, double model) {
    // Any model value of zero or below gives the dash rather than a division. For example,
    // measured 12 over model 10 is 1.2, which DecimalComma writes with three decimals.
    return model > 0 ? DecimalComma(measured / model, 3) : QStringLiteral("—");
}

// The formation's pieces of the model in words.
QString RunsFormula(const TSortMethod& method) {
    switch (method.Runs) {
    case TInitialRuns::Natural:
        return T(QT_TRANSLATE_NOOP("Report", "R — серии, найденные просмотром (столбец «Серий в начале»); на случайных "
                                             "данных в среднем R ≈ (n + 1)/2"));
    case TInitialRuns::InMemory:
        return T(QT_TRANSLATE_NOOP("Report", "R = ⌈n/M⌉, M = %1")).arg(method.Memory);
    case TInitialRuns::Replacement:
        return T(QT_TRANSLATE_NOOP("Report", "R — серии, выведенные кучей (столбец «Серий в начале»); на случайных данных "
                                             "первая ≈ (e − 1)M, остальные ≈ 2M, и R ≈ 1 + ⌈(n − (e − 1)M)/2M⌉ при "
                                             "n > (e − 1)M, иначе 1; M = %1"))
            .arg(method.Memory);
    case TInitialRuns::Straight:
    default:
        return T(QT_TRANSLATE_NOOP("Report", "R = n: каждое значение — серия длины 1"));
    }
}

// The formation's term in the call formula of ModelFormulas. For the in-memory case with n = 10, M
// = 4 and B = 2: ⌊10/4⌋·⌈4/2⌉ = 4, plus ⌈2/2⌉ = 1, gives 5, and doubling for reading and writing
// gives 10.
QString FormationCalls(const TSortMethod& method) {
    switch (method.Runs) {
    case TInitialRuns::Natural:
        return T(QT_TRANSLATE_NOOP("Report", "⌈n/B⌉ на просмотр"));
    case TInitialRuns::InMemory:
        return T(QT_TRANSLATE_NOOP("Report", "2(⌊n/M⌋⌈M/B⌉ + ⌈(n mod M)/B⌉) на чтение кусков и их запись"));
    case TInitialRuns::Replacement:
        return T(QT_TRANSLATE_NOOP("Report", "2⌈n/B⌉ на чтение и запись серий"));
    case TInitialRuns::Straight:
    default:
        return T(QT_TRANSLATE_NOOP("Report", "0 на образование серий"));
    }
}

// Left untranslated because it is only a formula. At 4 bytes a value, a natural scan reads the
// data once (4n), while in-memory and replacement formation read and write it (8n).
QString FormationBytes(const TSortMethod& method) {
    switch (method.Runs) {
    case TInitialRuns::Natural:
        return QStringLiteral("4n");
    case TInitialRuns::InMemory:
    case TInitialRuns::Replacement:
        return QStringLiteral("8n");
    case TInitialRuns::Straight:
    default:
        return QStringLiteral("0");
    }
}

// The formation's term added to the comparison bound in ModelFormulas. Straight runs and any
// unlisted value add nothing.
QString FormationComparisons(const TSortMethod& method) {
    switch (method.Runs) {
    case TInitialRuns::Natural:
        return T(QT_TRANSLATE_NOOP("Report", "n − 1 сравнений просмотра"));
    case TInitialRuns::InMemory:
        return T(QT_TRANSLATE_NOOP("Report", "сортировка кусков в памяти не считается"));
    case TInitialRuns::Replacement:
        return T(QT_TRANSLATE_NOOP("Report", "кучи: 3m + 2⌊log₂ m⌋·n + (⌊log₂ m⌋ + 1)(n − m), m = min(M, n)"));
    case TInitialRuns::Straight:
    default:
        return T(QT_TRANSLATE_NOOP("Report", "0 на образование серий"));
    }
}

}  // namespace

// Returns nothing for two-phase, balanced or any other scheme, for fewer than one way, and for a
// single run or none, since that needs no merge.
std::vector<TPerfectLevel> PerfectLevels(TMergeScheme scheme, int ways, std::uint64_t runs) {
    std::vector<TPerfectLevel> levels;
    if ((scheme != TMergeScheme::Polyphase && scheme != TMergeScheme::Cascade) || ways < 1 || runs <= 1) {
        return levels;
    }
    // ways is at least 1 here, so level[0] exists. This vector is level 0, (1, 0, …, 0), which is
    // never pushed, so the result starts at level 1.
    std::vector<std::uint64_t> level(std::size_t(ways), 0);
    level[0] = 1;
    for (int at = 1; at < 200; ++at) {  // totals grow at least by one a level; 2^62 at most
        level = kelvaro::NextLevel(scheme, level);
        TPerfectLevel perfect;
        perfect.Level = at;
        perfect.Runs = level;
        for (const std::uint64_t count : level) {
            perfect.Total += count;
        }
        levels.push_back(perfect);
        // The level that first reaches runs is pushed before the break, and ModelFormulas takes
        // back() as the chosen level. With runs = 5 and totals 2, 3, 5, three levels come back. If
        // 199 steps never reach runs, every step is returned.
        if (perfect.Total >= runs) {
            break;
        }
    }
    return levels;
}

// Joins the per-tape counts in tape order; a level with no tapes gives "()".
QString LevelRunsText(const TPerfectLevel& level) {
    QStringList runs;
    for (const std::uint64_t count : level.Runs) {
        runs << QString::number(count);
    }
    return QStringLiteral("(") + runs.join(QStringLiteral(", ")) + QStringLiteral(")");
}

// Paragraphs come in a fixed order: formation, scheme, buffers (only when Buffers > 0), block
// size, page-cache bypass (only when Direct), then the test data. Unlisted formation or scheme
// values fall to the straight and two-phase texts.
QStringList MethodDescription(const TSortMethod& method, kelvaro::TDataShape shape) {
    QStringList paragraphs;
    switch (method.Runs) {
    case TInitialRuns::Natural:
        paragraphs << T(QT_TRANSLATE_NOOP("Report", "Начальные серии — естественные: один читающий просмотр файла данных "
                                                    "находит в нём участки, уже упорядоченные по возрастанию; каждый "
                                                    "такой участок — серия."));
        break;
    case TInitialRuns::InMemory:
        paragraphs << T(QT_TRANSLATE_NOOP("Report", "Начальные серии образуются сортировкой в памяти: файл данных "
                                                    "читается кусками по M = %1 значений, каждый кусок сортируется в "
                                                    "памяти и записывается как серия длины M (последняя — остаток)."))
                          .arg(method.Memory);
        break;
    case TInitialRuns::Replacement:
        paragraphs << T(QT_TRANSLATE_NOOP("Report", "Начальные серии образуются выбором с замещением: куча держит "
                                                    "M = %1 значений; наименьшее из тех, что не меньше последнего "
                                                    "выведенного, уходит в текущую серию, и его место занимает "
                                                    "следующее значение файла; меньшее последнего выведенного ждёт "
                                                    "следующей серии. На случайных данных серии в среднем длиной 2M."))
                          .arg(method.Memory);
        break;
    case TInitialRuns::Straight:
    default:
        paragraphs << T(QT_TRANSLATE_NOOP("Report", "Начальные серии — прямые: каждое значение файла данных — серия "
                                                    "длины 1."));
        break;
    }
    // For the balanced scheme, method.Ways is k, one group's size, so the file count printed is
    // 2k.
    switch (method.Scheme) {
    case TMergeScheme::Balanced:
        paragraphs << T(QT_TRANSLATE_NOOP("Report", "Сбалансированное слияние: 2k = %1 временных файлов, две группы по "
                                                    "k = %2. Серии раздаются по очереди на файлы первой группы; каждая "
                                                    "фаза сливает по k серий, по одной с каждого файла одной группы, на "
                                                    "файлы другой группы по очереди, и группы меняются ролями; последняя "
                                                    "фаза пишет одну серию в файл данных."))
                          .arg(2 * method.Ways)
                          .arg(method.Ways);
        break;
    case TMergeScheme::Polyphase:
        paragraphs << T(QT_TRANSLATE_NOOP("Report", "Многофазное слияние: файл данных и k = %1 временных файлов. Серии "
                                                    "раздаются на временные файлы по совершенному распределению "
                                                    "(числам Фибоначчи порядка k), недостающие до него серии — "
                                                    "фиктивные (пустые, сливаются первыми). Каждая фаза сливает по k "
                                                    "серий, по одной с каждого непустого файла, на пустой файл, пока "
                                                    "один из входных файлов не опустеет; он становится выходом "
                                                    "следующей фазы. Если последняя фаза писала во временный файл, "
                                                    "единственная серия копируется в файл данных."))
                          .arg(method.Ways);
        break;
    case TMergeScheme::Cascade:
        paragraphs << T(QT_TRANSLATE_NOOP("Report", "Каскадное слияние: файл данных и k = %1 временных файлов. Серии "
                                                    "раздаются на временные файлы по совершенному распределению каскада, "
                                                    "недостающие серии — фиктивные. Каждая фаза сливает k-путём на "
                                                    "пустой файл, пока самый короткий вход не опустеет, затем "
                                                    "(k − 1)-путём на освободившийся файл, и так далее до копирования. "
                                                    "Если последняя фаза писала во временный файл, единственная серия "
                                                    "копируется в файл данных."))
                          .arg(method.Ways);
        break;
    case TMergeScheme::TwoPhase:
    default:
        paragraphs << T(QT_TRANSLATE_NOOP("Report", "Двухфазное слияние через k = %1 временных файлов: каждый проход "
                                                    "раздаёт серии файла данных по очереди на временные файлы "
                                                    "(распределение) и сливает их по k обратно в файл данных (слияние); "
                                                    "за проход серии становятся в k раз длиннее и в k раз меньше "
                                                    "числом."))
                          .arg(method.Ways);
        break;
    }
    // Prints method.Ways and method.Memory as the method holds them. It does not compute them from
    // Buffers and Block, so k = P − 1 and M = P·B appear as stored.
    if (method.Buffers > 0) {
        paragraphs << T(QT_TRANSLATE_NOOP("Report", "Память сортировки — P = %1 буферов по B = %2 значений: слияние "
                                                    "идёт k = P − 1 = %3 путями, в памяти M = P·B = %4 значений."))
                          .arg(method.Buffers)
                          .arg(method.Block)
                          .arg(method.Ways)
                          .arg(method.Memory);
    }
    // A Block of 1 or less gets the one-value text, with no number filled in.
    paragraphs << (method.Block > 1
                       ? T(QT_TRANSLATE_NOOP("Report", "Каждый вызов чтения или записи переносит блок до B = %1 значений."))
                             .arg(method.Block)
                       : T(QT_TRANSLATE_NOOP("Report", "Каждый вызов чтения или записи переносит одно значение (B = 1).")));
    if (method.Direct) {
        paragraphs << T(QT_TRANSLATE_NOOP("Report", "Файлы читаются и пишутся мимо страничного кэша (O_DIRECT, где блок "
                                                    "позволяет, иначе страницы сбрасываются после каждой фазы)."));
    }
    // A shape with no row falls back to the row of TDataShape::Random. The row's InLine text is
    // translated under the "MethodTexts" context, as the dialog shows it.
    const kelvaro::TShapeRow* row = kelvaro::FindShape(shape);
    paragraphs << T(QT_TRANSLATE_NOOP("Report", "Данные тестов: %1."))
                      .arg(MethodText((row != nullptr ? row : kelvaro::FindShape(kelvaro::TDataShape::Random))->InLine));
    return paragraphs;
}

// Lines come in order: runs formula; the phases rule (balanced, perfect-distribution or two-phase,
// with any other scheme treated as two-phase); calls; bytes; moves; copies and Knuth's passes;
// comparisons; and, for n ≥ 1, the figures of this test's model.
QStringList ModelFormulas(const TSortMethod& method, std::int64_t n, std::uint64_t runs) {
    QStringList lines;
    lines << T(QT_TRANSLATE_NOOP("Report", "Начальные серии: %1.")).arg(RunsFormula(method));
    const bool perfect = method.Scheme == TMergeScheme::Polyphase || method.Scheme == TMergeScheme::Cascade;
    if (method.Scheme == TMergeScheme::Balanced) {
        lines << T(QT_TRANSLATE_NOOP("Report", "Фазы: ⌈log_k R⌉, k = %1: каждая фаза сливает по k серий в одну."))
                     .arg(method.Ways);
    } else if (perfect) {
        lines << (method.Scheme == TMergeScheme::Polyphase
                      ? T(QT_TRANSLATE_NOOP("Report", "Совершенные распределения многофазного слияния на k = %1 файлах: "
                                                      "уровень 0 — (1, 0, …, 0), каждый следующий из (a₁, …, a_k) — "
                                                      "(a₁ + a₂, a₁ + a₃, …, a₁ + a_k, a₁)."))
                      : T(QT_TRANSLATE_NOOP("Report", "Совершенные распределения каскадного слияния на k = %1 файлах: "
                                                      "уровень 0 — (1, 0, …, 0), каждый следующий из (a₁, …, a_k) — "
                                                      "(a₁ + … + a_k, a₁ + … + a_{k−1}, …, a₁).")))
                     .arg(method.Ways);
        lines << T(QT_TRANSLATE_NOOP("Report", "Фазы: уровень L наименьшего совершенного распределения, в котором не "
                                               "меньше R серий; недостающие до него серии — фиктивные; фаз слияния L."));
        // runs is the R the test formed, so the level shown is the smallest perfect distribution
        // holding it. Its dummy count is Total − R; a total of 5 for R = 4 gives 1 dummy run. The
        // lines are skipped when PerfectLevels returns none.
        const std::vector<TPerfectLevel> levels = PerfectLevels(method.Scheme, method.Ways, runs);
        if (!levels.empty()) {
            const TPerfectLevel& top = levels.back();
            lines << T(QT_TRANSLATE_NOOP("Report", "Последний тест: n = %1, R = %2 — уровень %3, распределение %4, "
                                                   "всего серий %5, фиктивных %6."))
                         .arg(n)
                         .arg(runs)
                         .arg(top.Level)
                         .arg(LevelRunsText(top))
                         .arg(top.Total)
                         .arg(top.Total - runs);
            QStringList below;
            // Lists every level up to the chosen one, each as "level: (runs per tape) = total",
            // separated by semicolons.
            for (const TPerfectLevel& level : levels) {
                below << QStringLiteral("%1: %2 = %3").arg(level.Level).arg(LevelRunsText(level)).arg(level.Total);
            }
            lines << T(QT_TRANSLATE_NOOP("Report", "Уровни: %1.")).arg(below.join(QStringLiteral("; ")));
        }
    } else {
        lines << T(QT_TRANSLATE_NOOP("Report", "Проходы: ⌈log_k R⌉, k = %1: каждый проход раздаёт серии и сливает по k "
                                               "в одну."))
                     .arg(method.Ways);
    }
    // The formation's calls fill %1 between the fill's ⌈n/B⌉ and the scheme's per-file terms; B
    // fills %2.
    lines << T(QT_TRANSLATE_NOOP("Report", "Вызовы чтения и записи: ⌈n/B⌉ заполнения + %1 + ⌈d/B⌉ на каждый файл, "
                                           "записанный схемой, и столько же на каждый прочитанный (d — значений в нём; "
                                           "вход, читаемый на значение вперёд, — на вызов больше: он находит конец); "
                                           "B = %2."))
                 .arg(FormationCalls(method))
                 .arg(method.Block);
    lines << T(QT_TRANSLATE_NOOP("Report", "Байты: 4n заполнения + %1 образования серий + 4 байта на каждое значение, "
                                           "записанное или прочитанное схемой."))
                 .arg(FormationBytes(method));
    // Two-phase counts moves per pass, two times n each, while the other schemes sum what each
    // phase writes. The two texts differ only in how the merge's share of M is stated.
    if (method.Scheme == TMergeScheme::TwoPhase) {
        lines << T(QT_TRANSLATE_NOOP("Report", "Пересылки M: 2n на проход (распределение и слияние), M = 2n⌈log_k R⌉; "
                                               "образование серий в памяти пишет ещё n, если все значения уместились в "
                                               "памяти, а иначе пишет серии прямо на временные файлы как первое "
                                               "распределение."));
    } else {
        lines << T(QT_TRANSLATE_NOOP("Report", "Пересылки M: n первого распределения (или образования серий в памяти, "
                                               "пишущего серии прямо на временные файлы) + значения, записанные каждой "
                                               "фазой слияния, + n копии в файл данных, где последняя фаза писала во "
                                               "временный файл."));
    }
    lines << T(QT_TRANSLATE_NOOP("Report", "Копии данных: M/n. Проходы по данным (мера Кнута): (M − n·[копия в конце])/n — "
                                           "без копии в файл данных, с первым распределением."));
    lines << (method.Scheme == TMergeScheme::TwoPhase
                  ? T(QT_TRANSLATE_NOOP("Report", "Сравнения C ≤ (k − 1)·n на проход, C ≤ (k − 1)·n·⌈log_k R⌉, + %1; "
                                                  "граница достигается, только если ни одна серия слияния не кончается "
                                                  "раньше других."))
                  : T(QT_TRANSLATE_NOOP("Report", "Сравнения C ≤ m − 1 на каждое значение слияния m серий, + %1; "
                                                  "граница достигается, только если ни одна серия слияния не кончается "
                                                  "раньше других.")))
                 .arg(FormationComparisons(method));
    // The figures line divides by n for the copies and Knuth's passes, so it is left out for n of
    // 0 or less.
    if (n >= 1) {
        const kelvaro::TMethodCost cost = kelvaro::TestCost(n, method, runs);
        lines << T(QT_TRANSLATE_NOOP("Report", "Модель теста n = %1, R = %2: фаз %3, вызовов %4, байт %5, копий %6, "
                                               "проходов по Кнуту %7, C ≤ %8, M = %9."))
                     .arg(n)
                     .arg(runs)
                     .arg(cost.Passes)
                     .arg(cost.Calls)
                     .arg(cost.Bytes)
                     .arg(DecimalComma(double(cost.Written) / double(n), 2),
                          DecimalComma(double(cost.Written - cost.Copied) / double(n), 2))
                     .arg(cost.Comparisons)
                     .arg(cost.Written);
    }
    return lines;
}

// The first row is the header, then one row per test. Each row computes TestCost from that row's
// own method and initial runs, so tests of different methods in one list are each measured against
// their own model.
std::vector<QStringList> FitCells(const std::vector<TTestRow>& rows, const std::optional<kelvaro::TNLogNFit>& fit) {
    std::vector<QStringList> cells;
    cells.push_back({QStringLiteral("n"), T(QT_TRANSLATE_NOOP("Report", "Фаз")), T(QT_TRANSLATE_NOOP("Report", "Вызовов")),
                     T(QT_TRANSLATE_NOOP("Report", "Байт")), QStringLiteral("C"),
                     QStringLiteral("M"), T(QT_TRANSLATE_NOOP("Report", "Обменов")),
                     T(QT_TRANSLATE_NOOP("Report", "Время"))});
    for (const TTestRow& row : rows) {
        const kelvaro::TMethodCost cost = kelvaro::TestCost(std::int64_t(row.N), row.Method, row.InitialRuns);
        // Without a fit the time's model is 0, so Ratio shows the dash in the time column. With a
        // fit it is the coefficient times NLog2N(N).
        const double model = fit ? double(fit->Coefficient * kelvaro::NLog2N(row.N)) : 0.0;
        cells.push_back({QString::number(row.N), Ratio(row.Passes, cost.Passes), Ratio(double(row.Calls), double(cost.Calls)),
                         Ratio(double(row.Bytes), double(cost.Bytes)),
                         Ratio(double(row.Comparisons), double(cost.Comparisons)),
                         Ratio(double(row.Written), double(cost.Written)),
                         Ratio(double(row.Transfers.Reads + row.Transfers.Writes), double(cost.Reads + cost.Writes)),
                         Ratio(row.Milliseconds, model)});
    }
    return cells;
}

// Describes the columns that FitCells produces, so the two must name the same columns.
QString FitExplanation() {
    return T(QT_TRANSLATE_NOOP("Report", "Каждое число — измеренное значение, делённое на значение модели для серий, "
                                         "образованных этим тестом (1,000 — совпадение). Модель сравнений — граница "
                                         "сверху, её отношение не больше 1; отношение копий данных то же, что у M. "
                                         "Время сравнивается с c·n·log₂ n, c подобрано по тестам серии наименьшими "
                                         "квадратами. «—»: значение модели равно нулю."));
}

// Header first, then one row per test with two decimals. A test with N = 0 shows 0 for the final
// copy rather than dividing. For N = 1000 with 1000 values in the final copy, the share is 1.
std::vector<QStringList> CopiesCells(const std::vector<TTestRow>& rows) {
    std::vector<QStringList> cells;
    cells.push_back({QStringLiteral("n"), T(QT_TRANSLATE_NOOP("Report", "Копий данных")),
                     T(QT_TRANSLATE_NOOP("Report", "Копия в конце")),
                     T(QT_TRANSLATE_NOOP("Report", "Проходов без копии (Кнут)"))});
    for (const TTestRow& row : rows) {
        cells.push_back({QString::number(row.N), DecimalComma(row.Copies(), 2),
                         DecimalComma(row.N > 0 ? double(TRunTable::FinalCopyValues(row)) / row.N : 0.0, 2),
                         DecimalComma(TRunTable::PassesWithoutCopy(row), 2)});
    }
    return cells;
}

// Meanings are matched to TRunTable::Header by position, and the loop stops at the shorter of the
// two. Extra header columns get no line and extra meanings are dropped, so reordering the header
// misassigns the texts.
QStringList ColumnDefinitions(bool methodColumns) {
    const QStringList header = TRunTable::Header();
    const char* const meanings[] = {
        QT_TRANSLATE_NOOP("Report", "n, значений (32-битных целых) в файле данных теста."),
        QT_TRANSLATE_NOOP("Report", "проходы сортировки: у двухфазного слияния — проходы распределения и слияния, у "
                                    "других схем — фазы слияния (первое распределение и копия в конце не считаются)."),
        QT_TRANSLATE_NOOP("Report", "вызовы чтения и записи файла данных и временных файлов, заполнение включено."),
        QT_TRANSLATE_NOOP("Report", "байты, перенесённые этими вызовами."),
        QT_TRANSLATE_NOOP("Report", "заполнение и сортировка, по монотонным часам, в миллисекундах."),
        QT_TRANSLATE_NOOP("Report", "то же, что «%1»: проходы или фазы слияния."),
        QT_TRANSLATE_NOOP("Report", "все значения, записанные сортировкой в файл данных и временные файлы (M), делённые на "
                                    "n: запись серий при образовании в памяти, каждое распределение (первое тоже), "
                                    "каждая фаза слияния и копия единственной серии в файл данных там, где последняя "
                                    "фаза писала во временный файл; заполнение не считается. Проходы по данным без "
                                    "этой копии (мера Кнута) даёт таблица «Копии данных и проходы по Кнуту»."),
        QT_TRANSLATE_NOOP("Report", "C, сравнения двух ключей: выбор наименьшего при слиянии (только между сериями, "
                                    "ещё не кончившимися), куча выбора с замещением и выбор серии для каждого значения, "
                                    "просмотр естественных серий (n − 1); сортировка куска в памяти не считается."),
        QT_TRANSLATE_NOOP("Report", "M, пересылки: значения, записанные сортировкой в файл данных и временные файлы, "
                                    "заполнение не считается."),
    };
    QStringList lines;
    for (qsizetype i = 0; i < header.size() && i < qsizetype(std::size(meanings)); ++i) {
        const QString meaning = T(meanings[i]);
        // Only the entry that says it is the same as another column holds %1. It is filled with
        // header[1], the passes column's title, and checked on the translated text.
        lines << header[i] + QStringLiteral(": ") + (meaning.contains(QStringLiteral("%1")) ? meaning.arg(header[1]) : meaning);
    }
    if (methodColumns) {
        const char* const methodMeanings[] = {
            QT_TRANSLATE_NOOP("Report", "вызовы чтения сортировки, перенёсшие значения (блоки до B значений), без "
                                        "заполнения."),
            QT_TRANSLATE_NOOP("Report", "вызовы записи сортировки, перенёсшие значения, без заполнения."),
            QT_TRANSLATE_NOOP("Report", "из этих чтений и записей — те, что обращаются к другому файлу или к другому "
                                        "месту, чем там, где кончился предыдущий перенос (первый тоже)."),
            QT_TRANSLATE_NOOP("Report", "R, начальные серии, образованные до первого прохода."),
            QT_TRANSLATE_NOOP("Report", "метод и данные теста."),
        };
        // A table with method columns on is built only to read its first text row as the full
        // header. The columns past the plain header are paired by offset with methodMeanings,
        // again up to the shorter list.
        TRunTable withMethod;
        withMethod.SetMethodColumns(true);
        const QStringList all = withMethod.TextCells().front();
        for (qsizetype i = header.size(); i < all.size() && i - header.size() < qsizetype(std::size(methodMeanings));
             ++i) {
            lines << all[i] + QStringLiteral(": ") + T(methodMeanings[i - header.size()]);
        }
    }
    return lines;
}
