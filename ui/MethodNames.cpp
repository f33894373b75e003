#include "MethodNames.h"

#include <QCoreApplication>

using kelvaro::TDataShape;
using kelvaro::TInitialRuns;
using kelvaro::TMergeScheme;
using kelvaro::TSortMethod;

// The method's texts keep the translation context "MethodTexts", where they were first
// written with its models and its setting, so that their translations stay where they are.

namespace {

// The runs' names in a line of text, after the ways.
QString RunsInLine(const TSortMethod& method) {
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
    return scheme.isEmpty() ? scheme : scheme + QStringLiteral(", ");
}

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
