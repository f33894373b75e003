// Numbers as the program writes them for a reader.
#pragma once

#include <QString>
#include <cstdint>

// A number with its decimals fixed, a decimal comma and no group separators ("763,5").
QString DecimalComma(double value, int decimals);

// A byte count: "512 байт", "78,1 КБ", "7,5 ГБ".
QString FormatBytes(std::int64_t bytes);
