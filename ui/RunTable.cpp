/*
 * Turns the run's test rows into the text forms a user sees and takes away: the header, each row's
 * fields (a decimal point for the CSV, a decimal comma for the tooltip and clipboard) and the
 * tooltip. The seven base quantities come first, then the two counts. The method columns are
 * appended only when WithMethod holds, so TextCells, ToText, ToCsv and NameColumn agree on one
 * column layout. Labels are only marked for translation where they are defined, and are translated
 * when Text reads them.
 */
#include "RunTable.h"

#include "MethodModels.h"
#include "MethodNames.h"
#include "NumberText.h"

#include <QCoreApplication>
#include <algorithm>
#include <iterator>

using kelvaro::TTestRow;

namespace {

// What the fields of a row are, in their order; the time is in milliseconds.
const char* const Quantities[] = {
    QT_TRANSLATE_NOOP("RunTable", "Количество данных"), QT_TRANSLATE_NOOP("RunTable", "Число операций"),
    QT_TRANSLATE_NOOP("RunTable", "Чтений и записей"), QT_TRANSLATE_NOOP("RunTable", "Байт"),
    QT_TRANSLATE_NOOP("RunTable", "Время"), QT_TRANSLATE_NOOP("RunTable", "Фаз"),
    QT_TRANSLATE_NOOP("RunTable", "Копий данных")};
// Indices into Quantities and into the list Fields returns: the time and the copies are the two
// fields TextFields rewrites with a decimal comma and Tooltip extends.
constexpr int TimeField = 4;
constexpr int CopiesField = 6;
const char* const TimeUnit = QT_TRANSLATE_NOOP("RunTable", "мс");
// The counts after the time: the key comparisons C and the moves M.
const char* const CountQuantities[] = {QT_TRANSLATE_NOOP("RunTable", "Сравнений"),
                                       QT_TRANSLATE_NOOP("RunTable", "Пересылок")};
const char* const InMemoryUncounted = QT_TRANSLATE_NOOP("RunTable", " (без сортировки в памяти: она не считается)");
// The method's fields, after the time.
const char* const MethodQuantities[] = {QT_TRANSLATE_NOOP("RunTable", "Серий в начале"),
                                        QT_TRANSLATE_NOOP("RunTable", "Метод")};
// The block transfers before them: the sort's reads and writes that moved values (the
// fill's aside) and the positionings among them.
const char* const TransferQuantities[] = {QT_TRANSLATE_NOOP("RunTable", "Чтений"),
                                          QT_TRANSLATE_NOOP("RunTable", "Записей"),
                                          QT_TRANSLATE_NOOP("RunTable", "Позиционирований")};

// The context must match the one the labels were marked with, or no translation is found.
QString Text(const char* text) { return QCoreApplication::translate("RunTable", text); }

QStringList TransferFields(const TTestRow& row) {
    return {QString::number(row.Transfers.Reads), QString::number(row.Transfers.Writes),
            QString::number(row.Transfers.Positionings)};
}

// The transfers' columns, then the method's: its name, the one column of text, last.
QStringList MethodFields(const TTestRow& row) {
    return TransferFields(row) + QStringList{QString::number(row.InitialRuns), RunName(row.Method, row.Shape)};
}

QStringList MethodHeader() {
    QStringList header;
    for (const char* quantity : TransferQuantities) {
        header << Text(quantity);
    }
    for (const char* quantity : MethodQuantities) {
        header << Text(quantity);
    }
    return header;
}

}  // namespace

QStringList TRunTable::Header() {
    QStringList header;
    for (const char* quantity : Quantities) {
        header << Text(quantity);
    }
    // The unit goes onto the time's label after the loop, giving "Время, мс"; the tooltip puts it
    // after the value instead.
    header[TimeField] += QStringLiteral(", ") + Text(TimeUnit);
    for (const char* quantity : CountQuantities) {
        header << Text(quantity);
    }
    return header;
}

QStringList TRunTable::Fields(const TTestRow& row) {
    return {QString::number(row.N),      QString::number(row.Passes), QString::number(row.Calls),
            QString::number(row.Bytes),  QString::number(row.Milliseconds, 'f', 3),
            QString::number(row.Passes), QString::number(row.Copies(), 'f', 2),
            QString::number(row.Comparisons), QString::number(row.Written)};
}

QStringList TRunTable::TextFields(const TTestRow& row) {
    QStringList fields = Fields(row);
    // Only these two fields carry decimals; the others are whole numbers and read the same either
    // way.
    fields[TimeField] = DecimalComma(row.Milliseconds, 3);
    fields[CopiesField] = DecimalComma(row.Copies(), 2);
    return fields;
}

QString TRunTable::Tooltip(const TTestRow& row) {
    const QStringList fields = TextFields(row);
    QStringList lines;
    const qsizetype quantities = qsizetype(std::size(Quantities));
    for (qsizetype i = 0; i < quantities; ++i) {
        lines << Text(Quantities[i]) + QStringLiteral(": ") + fields[i];
    }
    lines[TimeField] += QLatin1Char(' ') + Text(TimeUnit);
    // Plain rows skip both the copies' explanation here and the method lines further down;
    // IsPlainRow decides both.
    if (!IsPlainRow(row)) {
        lines[CopiesField] += CopiesMeaning(row);
        lines.insert(CopiesField + 1, PassesWithoutCopyLine(row));
    }
    // Taken after the possible insert, so it indexes the comparisons' line either way: 7 for a
    // plain row, 8 when the passes line went in after the copies.
    const qsizetype counts = lines.size();
    // The fields beyond the seven quantities are the counts, labelled from CountQuantities by
    // their offset past them.
    for (qsizetype i = quantities; i < fields.size(); ++i) {
        lines << Text(CountQuantities[i - quantities]) + QStringLiteral(": ") + fields[i];
    }
    if (row.Method.Runs == kelvaro::TInitialRuns::InMemory) {
        // The comparisons' line: the chunks' sort in memory is one step of its own.
        lines[counts] += Text(InMemoryUncounted);
    }
    if (!IsPlainRow(row)) {
        const QStringList method = MethodFields(row);
        const QStringList header = MethodHeader();
        for (qsizetype i = 0; i < method.size(); ++i) {
            lines << header[i] + QStringLiteral(": ") + method[i];
        }
    }
    return lines.join(QLatin1Char('\n'));
}

std::uint64_t TRunTable::FinalCopyValues(const TTestRow& row) {
    // A row without values gets 0 without asking the cost model.
    return row.N > 0 ? kelvaro::TestCost(std::int64_t(row.N), row.Method, row.InitialRuns).Copied : 0;
}

double TRunTable::PassesWithoutCopy(const TTestRow& row) {
    // Clamped so the unsigned subtraction can't wrap; with n = 100, 657 values written and a final
    // copy of 100, the result is 5.57.
    const std::uint64_t copied = std::min(FinalCopyValues(row), row.Written);
    return row.N > 0 ? double(row.Written - copied) / row.N : 0.0;
}

QString TRunTable::CopiesMeaning(const TTestRow& row) {
    return FinalCopyValues(row) > 0
               ? Text(QT_TRANSLATE_NOOP("RunTable", " (записанные значения ÷ n, с копией на файл данных в конце)"))
               : Text(QT_TRANSLATE_NOOP("RunTable", " (записанные значения ÷ n; копии на файл данных в конце не было)"));
}

QString TRunTable::PassesWithoutCopyLine(const TTestRow& row) {
    return Text(QT_TRANSLATE_NOOP("RunTable", "Проходов по данным без копии на файл данных (мера Кнута): %1"))
        .arg(DecimalComma(PassesWithoutCopy(row), 2));
}

bool TRunTable::WithMethod() const {
    // Forced by SetMethodColumns, or needed as soon as any one row isn't plain, so every row of a
    // table gets the same columns.
    return MethodColumns_ || std::any_of(Rows_.begin(), Rows_.end(), [](const TTestRow& row) { return !IsPlainRow(row); });
}

int TRunTable::NameColumn() const {
    // The name is the last method column: 9 header columns plus 5 method columns make column 13.
    return WithMethod() ? int(Header().size() + MethodHeader().size()) - 1 : -1;
}

std::vector<QStringList> TRunTable::TextCells() const {
    const bool method = WithMethod();
    std::vector<QStringList> cells;
    // One line for the header plus one per row.
    cells.reserve(Rows_.size() + 1);
    cells.push_back(Header() + (method ? MethodHeader() : QStringList()));
    for (const TTestRow& row : Rows_) {
        cells.push_back(TextFields(row) + (method ? MethodFields(row) : QStringList()));
    }
    return cells;
}

QString TRunTable::ToText() const {
    QString text;
    for (const QStringList& line : TextCells()) {
        text += line.join(QLatin1Char('\t')) + QLatin1Char('\n');
    }
    return text;
}

namespace {

QString CsvField(const QString& field) {
    // A field without a comma, quote or line break goes out as it is; any other is quoted with its
    // quotes doubled, so a"b becomes "a""b".
    if (!field.contains(QLatin1Char(',')) && !field.contains(QLatin1Char('"')) && !field.contains(QLatin1Char('\n')) &&
        !field.contains(QLatin1Char('\r'))) {
        return field;
    }
    QString quoted = field;
    quoted.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

}  // namespace

QString CsvLine(const QStringList& fields) {
    QStringList out;
    for (const QString& field : fields) {
        out << CsvField(field);
    }
    return out.join(QLatin1Char(',')) + QStringLiteral("\r\n");
}

QByteArray TRunTable::ToCsv() const {
    const bool method = WithMethod();
    // Fields, not TextFields: the CSV keeps the decimal point whatever the reader's locale.
    QString csv = CsvLine(Header() + (method ? MethodHeader() : QStringList()));
    for (const TTestRow& row : Rows_) {
        csv += CsvLine(Fields(row) + (method ? MethodFields(row) : QStringList()));
    }
    return csv.toUtf8();
}
