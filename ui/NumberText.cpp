#include "NumberText.h"

#include <iterator>

QString DecimalComma(double value, int decimals) {
    return QString::number(value, 'f', decimals).replace(QLatin1Char('.'), QLatin1Char(','));
}

QString FormatBytes(std::int64_t bytes) {
    static const char* const units[] = {"КБ", "МБ", "ГБ", "ТБ"};
    if (bytes < 1024) {
        return QStringLiteral("%1 байт").arg(bytes);
    }
    double value = double(bytes) / 1024;
    std::size_t unit = 0;
    while (value >= 1024 && unit + 1 < std::size(units)) {
        value /= 1024;
        ++unit;
    }
    return DecimalComma(value, 1) + QLatin1Char(' ') + QString::fromUtf8(units[unit]);
}
