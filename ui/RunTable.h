// The figures of the current run, one row per test, and the forms a user takes
// them away in: tab-separated text for the clipboard, and CSV.
#pragma once

#include "TestRun.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <vector>


class TRunTable {
public:
    void Clear() { Rows_.clear(); }
    // Writes the method columns (the block transfers "Чтений", "Записей",
    // "Позиционирований", then "Серий в начале", "Метод") whatever the rows; without it
    // they are written when a row is of another method than the default (IsPlainRow).
    void SetMethodColumns(bool on) { MethodColumns_ = on; }
    void Add(const kelvaro::TTestRow& row) { Rows_.push_back(row); }
    bool IsEmpty() const { return Rows_.empty(); }
    const std::vector<kelvaro::TTestRow>& Rows() const { return Rows_; }

    // "Количество данных", "Число операций", "Чтений и записей", "Байт", "Время, мс",
    // "Фаз" (the passes, or a distribution's merge phases), "Копий данных" (the values
    // the sort wrote over the values, two decimals).
    // "Сравнений" (the key comparisons C), "Пересылок" (the moves M: values written).
    static QStringList Header();
    // A row's fields for the CSV file: whole numbers without group separators, the
    // time with three decimals and a point, so that any spreadsheet reads them.
    static QStringList Fields(const kelvaro::TTestRow& row);
    // The same as the program shows numbers to a reader, in the tooltip and on the
    // clipboard: the time with a decimal comma ("16,057"), as a Russian spreadsheet
    // reads a number.
    static QStringList TextFields(const kelvaro::TTestRow& row);

    // A row for the chart's tooltip, one field a line after the quantity it is:
    // "Количество данных: 500", ..., "Время: 16,057 мс", "Сравнений: 4488",
    // "Пересылок: 9000"; then the method columns (the block transfers, the initial runs
    // and the method), for a row of another method than the default. For such a row the
    // copies' line says what they count, and the passes over the data without the final
    // copy follow it (CopiesMeaning, PassesWithoutCopyLine).
    static QString Tooltip(const kelvaro::TTestRow& row);

    // The values of row's final copy onto the data file: n where its scheme's last
    // phase wrote a temp file and the one run was copied back, else 0 (the cost model's
    // for the runs the test formed; the copy is the scheme's, whatever the values).
    static std::uint64_t FinalCopyValues(const kelvaro::TTestRow& row);
    // The passes over the data as Knuth counts them: the values written without the
    // final copy's, over n ("5,57" where the copies are "6,57"); 0 without values.
    static double PassesWithoutCopy(const kelvaro::TTestRow& row);
    // What the copies of row count, in parentheses: " (записанные значения ÷ n, с
    // копией на файл данных)", or "... без копии: её не было" where there was none.
    static QString CopiesMeaning(const kelvaro::TTestRow& row);
    // "Проходов по данным без копии на файл данных (мера Кнута): 5,57".
    static QString PassesWithoutCopyLine(const kelvaro::TTestRow& row);

    // The header and the rows (TextFields) as cells, the method columns as ToText
    // writes them: the report's table.
    std::vector<QStringList> TextCells() const;
    // The column of TextCells that holds the method's name ("Метод"), the one column of
    // text; -1 when the method columns aren't written.
    int NameColumn() const;
    // Header and rows (TextFields), tab-separated, one line each ("\n").
    QString ToText() const;
    // The same as RFC 4180 CSV in UTF-8: commas, CRLF line ends, quotes only around
    // fields that hold a comma, a quote or a line break.
    QByteArray ToCsv() const;

private:
    bool WithMethod() const;

    std::vector<kelvaro::TTestRow> Rows_;
    bool MethodColumns_ = false;
};

// fields as one line of RFC 4180 CSV, as ToCsv writes them, CRLF at its end.
QString CsvLine(const QStringList& fields);
