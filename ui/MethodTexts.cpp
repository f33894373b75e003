/*
 * Builds the window's Russian texts for a sort method: dialog entries, the chart title's second
 * line, legend and table names, model titles and tooltips, and run-length histogram labels. It
 * also picks each chart view's model curve and saves or loads the dialog's choice with QSettings.
 * Small helpers in the anonymous namespace (runs, scheme, ways, block, shape) are combined by
 * MethodTitle, RunName and the model titles, so a change to one helper changes every text built
 * from it. The model functions fall back to ViewModel, ModelTitle and ModelTooltip for the default
 * method and for the time view. LoadMethodChoice and SaveMethodChoice share the "method/..." keys
 * and the settings file, so they must change together.
 */
#include "MethodTexts.h"

#include "MethodModels.h"
#include "NumberText.h"
#include "RunTime.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <algorithm>
#include <cmath>

using kelvaro::TDataShape;
using kelvaro::TInitialRuns;
using kelvaro::TMergeScheme;
using kelvaro::TSortMethod;

namespace {

// The runs' names in a line of text, after the ways.
QString RunsInLine(const TSortMethod& method) {
    // Straight runs add no text, so callers check for an empty result before adding ", ".
    switch (method.Runs) {
    case TInitialRuns::Straight:
        break;
    case TInitialRuns::Natural:
        return QCoreApplication::translate("MethodTexts", "естественные серии");
    case TInitialRuns::InMemory:
        return QCoreApplication::translate("MethodTexts", "сортировка в памяти (M = %1)").arg(method.Memory);
    case TInitialRuns::Replacement:
        return QCoreApplication::translate("MethodTexts", "выбор с замещением (M = %1)").arg(method.Memory);
    }
    return QString();
}

// The scheme's name in a line of text; none for the two-phase scheme, the default's.
QString SchemeInLine(const TSortMethod& method) {
    // The two-phase scheme gives an empty string; SchemeBefore and MethodModelTitle rely on this
    // to drop the scheme prefix.
    switch (method.Scheme) {
    case TMergeScheme::TwoPhase:
        break;
    case TMergeScheme::Balanced:
        return QCoreApplication::translate("MethodTexts", "сбалансированное слияние");
    case TMergeScheme::Polyphase:
        return QCoreApplication::translate("MethodTexts", "многофазное слияние");
    case TMergeScheme::Cascade:
        return QCoreApplication::translate("MethodTexts", "каскадное слияние");
    }
    return QString();
}

// "многофазное слияние, " before the ways, for a scheme other than the two-phase one.
QString SchemeBefore(const TSortMethod& method) {
    const QString scheme = SchemeInLine(method);
    // The separator is added only when there is a scheme name, so a two-phase method starts
    // directly with the ways, as in "2 пути".
    return scheme.isEmpty() ? scheme : scheme + QStringLiteral(", ");
}

// The data shape's name in a line of text. Random breaks out of the switch and reaches the final
// "случайные", and so does any value the switch does not list.
QString ShapeInLine(TDataShape shape) {
    switch (shape) {
    case TDataShape::Random:
        break;
    case TDataShape::Descending:
        return QCoreApplication::translate("MethodTexts", "по убыванию");
    case TDataShape::Ascending:
        return QCoreApplication::translate("MethodTexts", "по возрастанию");
    case TDataShape::NearlySorted:
        return QCoreApplication::translate("MethodTexts", "почти упорядоченные");
    case TDataShape::FewDistinct:
        return QCoreApplication::translate("MethodTexts", "мало различных");
    }
    return QCoreApplication::translate("MethodTexts", "случайные");
}

// "2 пути", "5 путей": the ways with the noun's form for the number.
QString Ways(int ways) {
    // The noun's form depends on the number: 3 gives "3 пути", 5 gives "5 путей".
    return (ways >= 2 && ways <= 4 ? QCoreApplication::translate("MethodTexts", "%1 пути")
                                   : QCoreApplication::translate("MethodTexts", "%1 путей"))
        .arg(ways);
}

// ", блок 64" for a block of more than one value.
QString BlockInLine(const TSortMethod& method) {
    // A block of 1 or less adds nothing to the line.
    return method.Block > 1 ? QCoreApplication::translate("MethodTexts", ", блок %1").arg(method.Block) : QString();
}

// The base k logarithm's subscript: "log₄", "log₁₆".
QString LogName(int ways) {
    // Each decimal digit of ways is mapped through its digitValue to a subscript digit; for
    // example, 16 gives '1' and '6', so the result is "log₁₆".
    static const QChar digits[] = {u'₀', u'₁', u'₂', u'₃', u'₄', u'₅', u'₆', u'₇', u'₈', u'₉'};
    QString name = QStringLiteral("log");
    for (const QChar c : QString::number(ways)) {
        name += digits[c.digitValue()];
    }
    return name;
}

// The argument of the passes' logarithm: R(n) as a formula.
QString RunsFormula(const TSortMethod& method) {
    switch (method.Runs) {
    case TInitialRuns::Straight:
        break;
    case TInitialRuns::Natural:
        return QStringLiteral("((n + 1)/2)");
    case TInitialRuns::InMemory:
        return QStringLiteral("(n/M)");
    case TInitialRuns::Replacement:
        return QStringLiteral("(1 + (n − (e − 1)M)/2M)");
    }
    // The leading space separates the subscript from a bare n, as in "log₂ n". The other formulas
    // start with a bracket, as in "log₄(n/M)".
    return QStringLiteral(" n");
}

// R(n) of the passes' curve, continuous in n.
long double CurveRuns(std::int64_t n, const TSortMethod& method) {
    // Unlike the integer run count, this value is continuous in n. Natural runs with n = 9 give 5.
    // In memory with n = 1000 and M = 256 it gives 3.90625. Replacement selection with M = 100 and
    // n = 1000 gives 1 + (1000 − 171.8)/200 ≈ 5.14.
    switch (method.Runs) {
    case TInitialRuns::Straight:
        break;
    case TInitialRuns::Natural:
        return (n + 1) / 2.0L;
    case TInitialRuns::InMemory:
        return n / static_cast<long double>(method.Memory);
    case TInitialRuns::Replacement:  // a first run of about (e - 1) M values, then 2M each
        // For small n this falls to 1 or below, even negative; the passes curve treats that as
        // zero passes.
        return 1 + (n - (std::exp(1.0L) - 1) * method.Memory) / (2.0L * method.Memory);
    }
    return n;
}

}  // namespace

// LoadMethodChoice casts the kept 0...3 straight into TInitialRuns, so this order and that enum's
// order must match.
QStringList InitialRunsNames() {
    return {QCoreApplication::translate("MethodTexts", "Прямое слияние"),
            QCoreApplication::translate("MethodTexts", "Естественные серии"),
            QCoreApplication::translate("MethodTexts", "Сортировка в памяти"),
            QCoreApplication::translate("MethodTexts", "Выбор с замещением")};
}

// Index i names TMergeScheme value i; LoadMethodChoice accepts up to int(TMergeScheme::Cascade).
QStringList MergeSchemeNames() {
    return {QCoreApplication::translate("MethodTexts", "Двухфазное слияние"),
            QCoreApplication::translate("MethodTexts", "Сбалансированное слияние"),
            QCoreApplication::translate("MethodTexts", "Многофазное слияние"),
            QCoreApplication::translate("MethodTexts", "Каскадное слияние")};
}

// Entry i names DialogShapes[i], and the kept "method/data" is that index; Descending has no entry
// here.
QStringList DataShapeNames() {
    return {QCoreApplication::translate("MethodTexts", "Случайные"),
            QCoreApplication::translate("MethodTexts", "По возрастанию"),
            QCoreApplication::translate("MethodTexts", "Почти упорядоченные"),
            QCoreApplication::translate("MethodTexts", "Мало различных")};
}

QString MethodTitle(const TMethodChoice& choice) {
    // Today's sort, on random data or the worst case, is what the title's first line says
    // (unless its data come from a starting number).
    if (choice.Method.IsDefault() && !choice.FillNumber() &&
        (choice.Shape == TDataShape::Random || choice.Shape == TDataShape::Descending)) {
        return QString();
    }
    // The two-phase scheme uses the number as an adjective, "4-путевое слияние". Other schemes
    // name the scheme and then the ways, "многофазное слияние, 4 пути".
    QString line = choice.Method.Scheme == TMergeScheme::TwoPhase
                       ? QCoreApplication::translate("MethodTexts", "%1-путевое слияние").arg(choice.Method.Ways)
                       : SchemeBefore(choice.Method) + Ways(choice.Method.Ways);
    const QString runs = RunsInLine(choice.Method);
    if (!runs.isEmpty()) {
        line += QStringLiteral(", ") + runs;
    }
    line += BlockInLine(choice.Method);
    if (choice.Shape != TDataShape::Random) {
        line += QCoreApplication::translate("MethodTexts", ", данные: ") + ShapeInLine(choice.Shape);
    }
    // A starting number appears only when the fills do not seed from the clock.
    return line + NumberInLine(choice.FillNumber());
}

QString MemoryHoldsAllText() {
    return QCoreApplication::translate("MethodTexts", "M ≥ n: все значения в памяти, одна серия, слияния нет");
}

QString NumberInLine(std::optional<std::uint32_t> number) {
    return number ? QCoreApplication::translate("MethodTexts", ", начальное число %1").arg(*number) : QString();
}

// Unlike MethodTitle, this is never empty: it always names the ways and the shape, random
// included, and the scheme when it is not two-phase.
QString RunName(const TSortMethod& method, TDataShape shape, std::optional<std::uint32_t> number) {
    QString name = SchemeBefore(method) + Ways(method.Ways);
    const QString runs = RunsInLine(method);
    if (!runs.isEmpty()) {
        name += QStringLiteral(", ") + runs;
    }
    return name + BlockInLine(method) + QStringLiteral(", ") + ShapeInLine(shape) + NumberInLine(number);
}

// Same test as MethodTitle's empty case, except that the starting number is not considered.
bool IsPlainRow(const kelvaro::TTestRow& row) {
    return row.Method.IsDefault() && (row.Shape == TDataShape::Random || row.Shape == TDataShape::Descending);
}

TModel MethodViewModel(TChartView view, const std::optional<kelvaro::TNLogNFit>& fit, const TSortMethod& method) {
    // The default method and the time view keep the general model, because the time fit does not
    // depend on the method.
    if (method.IsDefault() || view == TChartView::Time) {
        return ViewModel(view, fit);
    }
    // method is captured by value, so the returned closures do not depend on the caller's
    // argument. Runs are recomputed by InitialRunsFor on each call.
    const auto cost = [method](std::int64_t n) {
        return kelvaro::TestCost(n, method, kelvaro::InitialRunsFor(n, method));
    };
    switch (view) {
    case TChartView::Passes: {
        if (method.Scheme != TMergeScheme::TwoPhase) {
            // The phases of the scheme's own distribution: a step in n, not a logarithm.
            return [cost](std::int64_t n) { return double(cost(n).Passes); };
        }
        // Change of base: log_k R = log₂ R / log₂ k; for k = 4 and R = 16 that is 4 / 2 = 2.
        const long double base = kelvaro::Log2(method.Ways);
        return [method, base](std::int64_t n) {
            const long double runs = CurveRuns(n, method);
            // At most one run means no merge pass, so the result is 0. This covers n/M ≤ 1 when M
            // ≥ n, and the replacement formula below 1 for small n.
            return n < 1 || runs <= 1 ? 0.0 : double(kelvaro::Log2(runs) / base);
        };
    }
    case TChartView::Calls:
        return [cost](std::int64_t n) { return double(cost(n).Calls); };
    case TChartView::Bytes:
        return [cost](std::int64_t n) { return double(cost(n).Bytes); };
    case TChartView::Copies:
        // Copies per value: the values written divided by n. The n < 1 guard avoids dividing by
        // zero.
        return [cost](std::int64_t n) { return n < 1 ? 0.0 : double(cost(n).Written) / double(n); };
    case TChartView::Comparisons:
        return [cost](std::int64_t n) { return double(cost(n).Comparisons); };
    case TChartView::Moves:
        return [cost](std::int64_t n) { return double(cost(n).Written); };
    case TChartView::RunLengths:
    case TChartView::Time:
        break;
    }
    return ViewModel(view, fit);
}

QString MethodModelTitle(TChartView view, const std::optional<kelvaro::TNLogNFit>& fit, const TSortMethod& method) {
    // Same fallback rule as MethodViewModel, so the legend names the curve that is actually drawn.
    if (method.IsDefault() || view == TChartView::Time) {
        return ModelTitle(view, fit);
    }
    switch (view) {
    case TChartView::Passes:
        if (method.Scheme != TMergeScheme::TwoPhase) {
            return QCoreApplication::translate("MethodTexts", "Модель фаз: ") + SchemeBefore(method) + Ways(method.Ways);
        }
        // The two-phase passes curve is the general log model, so it keeps the general title.
        return ModelTitle(view, fit);
    case TChartView::Calls:
        return QCoreApplication::translate("MethodTexts", "Модель вызовов: ") + SchemeBefore(method) +
               Ways(method.Ways) + BlockInLine(method);
    case TChartView::Bytes:
        return QCoreApplication::translate("MethodTexts", "Модель байтов: ") + SchemeBefore(method) + Ways(method.Ways);
    case TChartView::Copies:
        return QCoreApplication::translate("MethodTexts", "Модель копий: ") + SchemeBefore(method) + Ways(method.Ways);
    case TChartView::Comparisons:
        return QCoreApplication::translate("MethodTexts", "Граница сравнений сверху: ") + SchemeBefore(method) +
               Ways(method.Ways);
    case TChartView::Moves:
        return QCoreApplication::translate("MethodTexts", "Модель пересылок: ") + SchemeBefore(method) +
               Ways(method.Ways);
    case TChartView::RunLengths:
    case TChartView::Time:
        break;
    }
    return ModelTitle(view, fit);
}

QString MethodModelTooltip(TChartView view, std::int64_t n, double value, const TSortMethod& method) {
    // n = 0 also gets the general tooltip.
    if (method.IsDefault() || view == TChartView::Time || n == 0) {
        return ModelTooltip(view, n, value);
    }
    if (view == TChartView::Passes && method.Scheme != TMergeScheme::TwoPhase) {
        // Phases are whole counts, printed with no decimals.
        QString text = QCoreApplication::translate("MethodTexts", "n = %1\nфаз = %2").arg(n).arg(value, 0, 'f', 0);
        if (method.RunsFromData()) {
            text += QCoreApplication::translate("MethodTexts", "\n(для ожидаемого числа серий на случайных данных)");
        }
        return text;
    }
    if (view == TChartView::Copies) {
        return QCoreApplication::translate("MethodTexts", "n = %1\nкопий = %2").arg(n).arg(DecimalComma(value, 2));
    }
    if (view == TChartView::Passes) {
        QString text = QStringLiteral("n = %1\n%2%3 = %4")
                           .arg(n)
                           .arg(LogName(method.Ways), RunsFormula(method), DecimalComma(value, 3));
        if (method.RunsFromData()) {
            text += QCoreApplication::translate("MethodTexts", "\n(для ожидаемого числа серий на случайных данных)");
        }
        // Explains why the curve is zero here: the memory formation holds all n values in one run.
        if (method.UsesMemory() && n <= method.Memory) {
            text += QStringLiteral("\n") + MemoryHoldsAllText();
        }
        return text;
    }
    if (view == TChartView::Comparisons) {
        return QCoreApplication::translate(
                   "MethodTexts",
                   "n = %1\nсравнения ≤ %2\n(граница сверху: не больше k − 1 сравнений на каждое значение "
                   "слияния и сравнения образования серий)")
            .arg(n)
            .arg(QString::number(value, 'f', 0));
    }
    // Bytes keeps this word; Calls and Moves replace it below.
    QString quantity = QCoreApplication::translate("MethodTexts", "байты");
    if (view == TChartView::Calls) {
        quantity = QCoreApplication::translate("MethodTexts", "вызовы");
    } else if (view == TChartView::Moves) {
        quantity = QCoreApplication::translate("MethodTexts", "пересылки");
    }
    return QStringLiteral("n = %1\n%2 = %3").arg(n).arg(quantity, QString::number(value, 'f', 0));
}

QString RunLengthsTitle(const kelvaro::TRunHistogram& runs) {
    // For the memory formations, the first run and the mean of the others are shown in units of M;
    // for example, First = 174 with M = 100 gives 1,74 by DecimalComma.
    if (runs.Method.UsesMemory()) {
        const double memory = runs.Method.Memory;
        return QCoreApplication::translate("MethodTexts", "Последний опыт: серий %1, первая %2M, далее %3M")
            .arg(runs.Runs)
            .arg(DecimalComma(double(runs.First) / memory, 2), DecimalComma(runs.MeanAfterFirst() / memory, 2));
    }
    return QCoreApplication::translate("MethodTexts", "Последний опыт: серий %1, средняя длина %2")
        .arg(runs.Runs)
        .arg(DecimalComma(runs.Mean(), 2));
}

QString RunLengthsTheoryTitle(const TSortMethod& method) {
    switch (method.Runs) {
    case TInitialRuns::Replacement:
        return QCoreApplication::translate("MethodTexts", "Теория на случайных: первая ≈ (e − 1)M, далее 2M");
    case TInitialRuns::Natural:
        return QCoreApplication::translate("MethodTexts", "Теория на случайных: средняя длина 2");
    case TInitialRuns::InMemory:
        return QCoreApplication::translate("MethodTexts", "Теория: все серии по M, последняя — остаток");
    case TInitialRuns::Straight:
        break;
    }
    return QCoreApplication::translate("MethodTexts", "Теория: все серии длиной 1");
}

QString RunLengthsBinText(const kelvaro::TRunHistogram& runs, std::uint64_t bin) {
    // Each bin covers Width lengths counted from 1. With Width 4, bin 0 is 1…4 and bin 2 is 9…12.
    // With Width 1, from equals to and the single-length text is used.
    const std::uint64_t from = bin * runs.Width + 1;
    const std::uint64_t to = from + runs.Width - 1;
    // A bin past the end of Counts reports zero runs instead of being read.
    const quint64 count = bin < runs.Counts.size() ? runs.Counts[bin] : 0;
    if (from == to) {
        return QCoreApplication::translate("MethodTexts", "Длина %1: серий %2").arg(from).arg(count);
    }
    return QCoreApplication::translate("MethodTexts", "Длины %1 … %2: серий %3").arg(from).arg(to).arg(count);
}

namespace {

// A setting of the kept choice: its value when the file holds a whole number in
// low ... high, else fallback (each setting on its own).
int KeptSetting(const QSettings& settings, const char* key, int fallback, int low, int high) {
    // A missing or non-numeric value leaves whole false, so the fallback is used. Each key is
    // judged on its own, so one bad value does not reset the others.
    bool whole = false;
    const int value = settings.value(QLatin1String(key)).toInt(&whole);
    return whole && value >= low && value <= high ? value : fallback;
}

// Why the settings file at path can't be written, as far as can be told from outside.
QString SettingsWriteReason(const QString& path) {
    // Retraces the write from outside. First it makes the folder, naming the folder if that fails.
    // Then it opens the file for append, which creates it if absent without truncating, and gives
    // the open's error if that fails. If both work, it gives a generic reason.
    const QFileInfo file(path);
    const QString folder = file.absolutePath();
    if (!QDir().mkpath(folder)) {
        return QCoreApplication::translate("MethodTexts", "не удалось создать папку \"%1\"")
            .arg(QDir::toNativeSeparators(folder));
    }
    QFile probe(path);
    if (!probe.open(QIODevice::WriteOnly | QIODevice::Append)) {  // appends nothing
        return probe.errorString();
    }
    return QCoreApplication::translate("MethodTexts", "файл не записан");
}

}  // namespace

QString PassesFormula(const TSortMethod& method) {
    // A scheme beside the two-phase one has its phases from its own distribution, no formula.
    return method.Scheme == TMergeScheme::TwoPhase ? LogName(method.Ways) + RunsFormula(method) : QString();
}

TMethodChoice LoadMethodChoice() {
    // SaveMethodChoice must use this same organization and application pair to reach the same
    // file.
    const QSettings settings(QStringLiteral("kelvaro"), QStringLiteral("kelvaro"));
    const TSortMethod defaults;
    TMethodChoice choice;
    choice.Method.Ways = KeptSetting(settings, "method/ways", defaults.Ways, kelvaro::MinWays, kelvaro::MaxWays);
    // 0...3 are the four TInitialRuns values.
    choice.Method.Runs = TInitialRuns(KeptSetting(settings, "method/runs", int(defaults.Runs), 0, 3));
    choice.Method.Memory =
        KeptSetting(settings, "method/memory", defaults.Memory, kelvaro::MinMemory, kelvaro::MaxMemory);
    choice.Method.Block = KeptSetting(settings, "method/block", defaults.Block, kelvaro::MinBlock, kelvaro::MaxBlock);
    choice.Method.Scheme =
        TMergeScheme(KeptSetting(settings, "method/scheme", int(defaults.Scheme), 0, int(TMergeScheme::Cascade)));
    // The ways and the scheme are each checked alone first. A ways value valid in general can
    // still exceed what the kept scheme allows, and then it falls back to the default.
    if (choice.Method.Ways > kelvaro::MaxWaysOf(choice.Method.Scheme)) {
        choice.Method.Ways = defaults.Ways;  // more ways than the scheme's files allow
    }
    // Read as a bool with default true; unlike the others it has no range check.
    choice.SeedFromClock = settings.value(QStringLiteral("method/seedFromClock"), true).toBool();
    choice.Seed = KeptSetting(settings, "method/seed", 0, 0, MaxSeed);
    // The data are kept as an index into DialogShapes, not as the enum value. The range check
    // keeps the array index in bounds.
    choice.Shape = DialogShapes[KeptSetting(settings, "method/data", 0, 0, int(std::size(DialogShapes)) - 1)];
    return choice;
}

QString SaveMethodChoice(const TMethodChoice& choice) {
    QSettings settings(QStringLiteral("kelvaro"), QStringLiteral("kelvaro"));
    settings.setValue(QStringLiteral("method/ways"), choice.Method.Ways);
    settings.setValue(QStringLiteral("method/runs"), int(choice.Method.Runs));
    settings.setValue(QStringLiteral("method/memory"), choice.Method.Memory);
    settings.setValue(QStringLiteral("method/block"), choice.Method.Block);
    settings.setValue(QStringLiteral("method/scheme"), int(choice.Method.Scheme));
    // A shape not in DialogShapes leaves at at the end, so the stored index equals the array size.
    // LoadMethodChoice rejects that index and falls back to index 0, Random.
    const auto at = std::find(std::begin(DialogShapes), std::end(DialogShapes), choice.Shape);
    settings.setValue(QStringLiteral("method/data"), int(at - std::begin(DialogShapes)));
    settings.setValue(QStringLiteral("method/seedFromClock"), choice.SeedFromClock);
    settings.setValue(QStringLiteral("method/seed"), choice.Seed);
    // Writes the settings now, so status() reflects this write before returning.
    settings.sync();
    if (settings.status() == QSettings::NoError) {
        return QString();
    }
    // The choice still holds for this session. The message gives the file in native separators and
    // SettingsWriteReason's guess at the cause.
    return QCoreApplication::translate("MethodTexts",
                                       "Выбранный метод действует до конца работы программы, но не будет "
                                       "сохранён: файл настроек \"%1\" не удалось записать (%2)")
        .arg(QDir::toNativeSeparators(settings.fileName()), SettingsWriteReason(settings.fileName()));
}
