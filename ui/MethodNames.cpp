#include "MethodNames.h"

#include <QCoreApplication>

using kelvaro::TDataShape;
using kelvaro::TInitialRuns;
using kelvaro::TMergeScheme;
using kelvaro::TSortMethod;

// The method's texts keep the translation context "MethodTexts", where they were first
// written with its models and its setting, so that their translations stay where they are.

namespace {

// The runs' names in a line of text, after the ways, in the order of TInitialRuns
// (%1 is M): none for straight runs, the default's.
constexpr const char* RunsInLineTexts[] = {
    nullptr,
    QT_TRANSLATE_NOOP("MethodTexts", "естественные серии"),
    QT_TRANSLATE_NOOP("MethodTexts", "сортировка в памяти (M = %1)"),
    QT_TRANSLATE_NOOP("MethodTexts", "выбор с замещением (M = %1)"),
};
QString RunsInLine(const TSortMethod& method) {
    const QString runs = MethodText(RunsInLineTexts, method.Runs);
    return method.UsesMemory() ? runs.arg(method.Memory) : runs;
}

// The scheme's name in a line of text, in the order of TMergeScheme: none for the
// two-phase scheme, the default's.
constexpr const char* SchemeInLineTexts[] = {
    nullptr,
    QT_TRANSLATE_NOOP("MethodTexts", "сбалансированное слияние"),
    QT_TRANSLATE_NOOP("MethodTexts", "многофазное слияние"),
    QT_TRANSLATE_NOOP("MethodTexts", "каскадное слияние"),
};
QString SchemeInLine(const TSortMethod& method) { return MethodText(SchemeInLineTexts, method.Scheme); }

// "многофазное слияние, " before the ways, for a scheme other than the two-phase one.
QString SchemeBefore(const TSortMethod& method) {
    const QString scheme = SchemeInLine(method);
    return scheme.isEmpty() ? scheme : scheme + QStringLiteral(", ");
}

// The data's names in a line of text, in the order of TDataShape.
constexpr const char* ShapeInLineTexts[] = {
    QT_TRANSLATE_NOOP("MethodTexts", "случайные"),
    QT_TRANSLATE_NOOP("MethodTexts", "по убыванию"),
    QT_TRANSLATE_NOOP("MethodTexts", "по возрастанию"),
    QT_TRANSLATE_NOOP("MethodTexts", "почти упорядоченные"),
    QT_TRANSLATE_NOOP("MethodTexts", "мало различных"),
};
QString ShapeInLine(TDataShape shape) {
    const QString name = MethodText(ShapeInLineTexts, shape);
    return name.isEmpty() ? MethodText(ShapeInLineTexts, TDataShape::Random) : name;
}

// "2 пути", "5 путей": the ways with the noun's form for the number.
QString Ways(int ways) {
    return (ways >= 2 && ways <= 4 ? QCoreApplication::translate("MethodTexts", "%1 пути")
                                   : QCoreApplication::translate("MethodTexts", "%1 путей"))
        .arg(ways);
}

}  // namespace

QStringList InitialRunsNames() {
    return {QCoreApplication::translate("MethodTexts", "Прямое слияние"),
            QCoreApplication::translate("MethodTexts", "Естественные серии"),
            QCoreApplication::translate("MethodTexts", "Сортировка в памяти"),
            QCoreApplication::translate("MethodTexts", "Выбор с замещением")};
}

QStringList MergeSchemeNames() {
    return {QCoreApplication::translate("MethodTexts", "Двухфазное слияние"),
            QCoreApplication::translate("MethodTexts", "Сбалансированное слияние"),
            QCoreApplication::translate("MethodTexts", "Многофазное слияние"),
            QCoreApplication::translate("MethodTexts", "Каскадное слияние")};
}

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
    QString line = choice.Method.Scheme == TMergeScheme::TwoPhase
                       ? QCoreApplication::translate("MethodTexts", "%1-путевое слияние").arg(choice.Method.Ways)
                       : SchemeAndWays(choice.Method);
    const QString runs = RunsInLine(choice.Method);
    if (!runs.isEmpty()) {
        line += QStringLiteral(", ") + runs;
    }
    line += BlockInLine(choice.Method);
    if (choice.Shape != TDataShape::Random) {
        line += QCoreApplication::translate("MethodTexts", ", данные: ") + ShapeInLine(choice.Shape);
    }
    return line + NumberInLine(choice.FillNumber());
}

QString NumberInLine(std::optional<std::uint32_t> number) {
    return number ? QCoreApplication::translate("MethodTexts", ", начальное число %1").arg(*number) : QString();
}

QString RunName(const TSortMethod& method, TDataShape shape, std::optional<std::uint32_t> number) {
    QString name = SchemeAndWays(method);
    const QString runs = RunsInLine(method);
    if (!runs.isEmpty()) {
        name += QStringLiteral(", ") + runs;
    }
    return name + BlockInLine(method) + QStringLiteral(", ") + ShapeInLine(shape) + NumberInLine(number);
}

bool IsPlainRow(const kelvaro::TTestRow& row) {
    return row.Method.IsDefault() && (row.Shape == TDataShape::Random || row.Shape == TDataShape::Descending);
}


QString SchemeAndWays(const TSortMethod& method) { return SchemeBefore(method) + Ways(method.Ways); }

QString BlockInLine(const TSortMethod& method) {
    return method.Block > 1 ? QCoreApplication::translate("MethodTexts", ", блок %1").arg(method.Block) : QString();
}
