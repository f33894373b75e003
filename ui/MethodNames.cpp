#include "MethodNames.h"

#include "MethodTable.h"

#include <QCoreApplication>

using kelvaro::TDataShape;
using kelvaro::TMergeScheme;
using kelvaro::TSortMethod;

// The method's texts keep the translation context "MethodTexts", where they were first
// written with its models and its setting, so that their translations stay where they are.

namespace {

// A text of a row, translated; empty for none (nullptr) and for a value past the table.
QString RowText(const char* text) {
    return text != nullptr ? QCoreApplication::translate("MethodTexts", text) : QString();
}

// The runs' names in a line of text, after the ways (%1 is M): none for straight runs,
// the default's.
// With buffers, whose wording names M = P B, a memory formation goes by its bare name.
QString RunsInLine(const TSortMethod& method) {
    const kelvaro::TFormationRow* row = kelvaro::FindFormation(method.Runs);
    if (row != nullptr && method.Buffers > 0 && method.UsesMemory()) {
        QString name = RowText(row->Name);
        if (!name.isEmpty()) {
            name[0] = name[0].toLower();  // "Сортировка в памяти" in a line: "сортировка в памяти"
        }
        return name;
    }
    const QString runs = RowText(row != nullptr ? row->InLine : nullptr);
    return method.UsesMemory() ? runs.arg(method.Memory) : runs;
}

// The scheme's name in a line of text: none for the two-phase scheme, the default's.
QString SchemeInLine(const TSortMethod& method) {
    const kelvaro::TSchemeRow* row = kelvaro::FindScheme(method.Scheme);
    return RowText(row != nullptr ? row->InLine : nullptr);
}

// "многофазное слияние, " before the ways, for a scheme other than the two-phase one.
QString SchemeBefore(const TSortMethod& method) {
    const QString scheme = SchemeInLine(method);
    return scheme.isEmpty() ? scheme : scheme + QStringLiteral(", ");
}

// The data's name in a line of text; random's for a shape past the table.
QString ShapeInLine(TDataShape shape) {
    const kelvaro::TShapeRow* row = kelvaro::FindShape(shape);
    return RowText((row != nullptr ? row : kelvaro::FindShape(TDataShape::Random))->InLine);
}

// "2 пути", "5 путей": the ways with the noun's form for the number.
QString Ways(int ways) {
    return (ways >= 2 && ways <= 4 ? QCoreApplication::translate("MethodTexts", "%1 пути")
                                   : QCoreApplication::translate("MethodTexts", "%1 путей"))
        .arg(ways);
}

// "P = 5 буферов по 16": the buffers and their B values, the noun's form for the number.
QString BuffersInLine(const TSortMethod& method) {
    const int buffers = method.Buffers;
    return (buffers >= 2 && buffers <= 4 ? QCoreApplication::translate("MethodTexts", "P = %1 буфера по %2")
                                         : QCoreApplication::translate("MethodTexts", "P = %1 буферов по %2"))
        .arg(buffers)
        .arg(method.Block);
}

// ", 8 потоков" for more than one thread, else empty: "%1 поток" for 21, 31, ...,
// "%1 потока" for 2 ... 4, 22 ... 24, ..., "%1 потоков" for the rest.
QString ThreadsInLine(const TSortMethod& method) {
    const int threads = method.Threads;
    if (threads <= 1) {
        return QString();
    }
    const int last = threads % 10;
    const int lastTwo = threads % 100;
    const QString text = last == 1 && lastTwo != 11 ? QCoreApplication::translate("MethodTexts", "%1 поток")
                         : last >= 2 && last <= 4 && (lastTwo < 12 || lastTwo > 14)
                             ? QCoreApplication::translate("MethodTexts", "%1 потока")
                             : QCoreApplication::translate("MethodTexts", "%1 потоков");
    return QStringLiteral(", ") + text.arg(threads);
}

}  // namespace

QStringList InitialRunsNames() {
    QStringList names;
    for (const kelvaro::TFormationRow& row : kelvaro::Formations()) {
        names << RowText(row.Name);
    }
    return names;
}

QStringList MergeSchemeNames() {
    QStringList names;
    for (const kelvaro::TSchemeRow& row : kelvaro::Schemes()) {
        names << RowText(row.Name);
    }
    return names;
}

QStringList DataShapeNames() {
    QStringList names;
    for (const TDataShape shape : DialogShapes) {
        names << RowText(kelvaro::FindShape(shape)->Name);
    }
    return names;
}

QString MethodTitle(const TMethodChoice& choice) {
    // Today's sort, on random data or the worst case, is what the title's first line says
    // (unless its data come from a starting number).
    if (choice.Method.IsDefault() && !choice.FillNumber() &&
        (choice.Shape == TDataShape::Random || choice.Shape == TDataShape::Descending)) {
        return QString();
    }
    // Named as the table's method column names it: the scheme (none for the two-phase
    // one) and the ways.
    QString line = SchemeAndWays(choice.Method);
    const QString runs = RunsInLine(choice.Method);
    if (!runs.isEmpty()) {
        line += QStringLiteral(", ") + runs;
    }
    line += BlockInLine(choice.Method) + ThreadsInLine(choice.Method);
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
    return name + BlockInLine(method) + ThreadsInLine(method) + QStringLiteral(", ") + ShapeInLine(shape) +
           NumberInLine(number);
}

bool IsPlainRow(const kelvaro::TTestRow& row) {
    return row.Method.IsDefault() && (row.Shape == TDataShape::Random || row.Shape == TDataShape::Descending);
}

QString SchemeAndWays(const TSortMethod& method) {
    return SchemeBefore(method) + (method.Buffers > 0 ? BuffersInLine(method) : Ways(method.Ways));
}

QString BlockInLine(const TSortMethod& method) {
    return method.Block > 1 && method.Buffers == 0
               ? QCoreApplication::translate("MethodTexts", ", блок %1").arg(method.Block)
               : QString();
}
