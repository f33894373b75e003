/*
 * Turns numbers into text for a reader. DecimalComma fixes the decimals and swaps the point for
 * the translated separator. FormatBytes divides by 1024 until the value fits a unit.
 * FormatBytesApart adds decimals, up to nine, until two different sizes read differently; equal
 * sizes keep one decimal.
 */
#include "NumberText.h"

#include <QCoreApplication>
#include <iterator>

QString DecimalSeparator() {
    //: The decimal separator of the numbers the window shows: a comma in Russian, a point in English.
    return QCoreApplication::translate("NumberText", ",", "decimal separator");
}

QString DecimalComma(double value, int decimals) {
    // QString::number with 'f' writes a point and no group separators, so only the separator needs
    // replacing.
    return QString::number(value, 'f', decimals).replace(QLatin1Char('.'), DecimalSeparator());
}

QString FormatBytes(std::int64_t bytes) { return FormatBytes(bytes, 1); }

QString FormatBytes(std::int64_t bytes, int digits) {
    static const char* const units[] = {QT_TRANSLATE_NOOP("NumberText", "КБ"), QT_TRANSLATE_NOOP("NumberText", "МБ"),
                                        QT_TRANSLATE_NOOP("NumberText", "ГБ"), QT_TRANSLATE_NOOP("NumberText", "ТБ")};
    if (bytes < 1024) {
        return QCoreApplication::translate("NumberText", "%n байт", nullptr, int(bytes));
    }
    double value = double(bytes) / 1024;
    std::size_t unit = 0;
    // Example: 5368709120 bytes gives 5242880 KB, then 5120 MB, then 5 at unit 2, "5,0 ГБ"; values
    // past ТБ stay in ТБ.
    while (value >= 1024 && unit + 1 < std::size(units)) {
        value /= 1024;
        ++unit;
    }
    return DecimalComma(value, digits) + QLatin1Char(' ') + QCoreApplication::translate("NumberText", units[unit]);
}

std::pair<QString, QString> FormatBytesApart(std::int64_t first, std::int64_t second) {
    int digits = 1;
    while (digits < 9 && first != second && FormatBytes(first, digits) == FormatBytes(second, digits)) {
        ++digits;
    }
    return {FormatBytes(first, digits), FormatBytes(second, digits)};
}
