// Numbers as the program writes them for a reader.
#pragma once

#include <QString>
#include <cstdint>
#include <utility>

// The decimal separator of the window's numbers in the user's language: a comma in
// Russian (the program's own), a point in English.
QString DecimalSeparator();

// A number with its decimals fixed, the language's decimal separator (a comma in
// Russian) and no group separators ("763,5").
QString DecimalComma(double value, int decimals);

// A byte count: "512 байт", "78,1 КБ", "7,5 ГБ".
QString FormatBytes(std::int64_t bytes);
// The same with digits digits after the comma.
QString FormatBytes(std::int64_t bytes, int digits);
// Two sizes set side by side ("нужно …, свободно …"): as FormatBytes, with as many more
// digits as it takes for two different sizes not to read alike (up to 9).
std::pair<QString, QString> FormatBytesApart(std::int64_t first, std::int64_t second);
