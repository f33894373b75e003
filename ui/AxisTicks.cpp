/*
 * Formats the chart's tick labels. TickLabel writes a decimal-comma number with as many decimals
 * as the tick step needs, or, from 10^6 up and below 10^-4, a mantissa times a superscript power
 * of ten. TAxisTicker keeps the step QCustomPlot picks in getTickStep, and createLabelVector
 * labels every tick with that stored step. TLogAxisTicker uses each tick's own power of ten as its
 * step.
 */
#include "AxisTicks.h"

#include "NumberText.h"

#include <cmath>

namespace {

// The exponent in superscript digits: "⁹", "⁻⁵", "¹²".
QString Superscript(int exponent) {
    static const char16_t digits[] = u"⁰¹²³⁴⁵⁶⁷⁸⁹";
    QString text = QString::number(exponent);
    for (QChar& c : text) {
        // The minus sign becomes a superscript minus, and each digit indexes the superscript table
        // by its value, so -5 becomes "⁻⁵".
        c = c == QLatin1Char('-') ? QChar(0x207B) : QChar(digits[c.digitValue()]);
    }
    return text;
}

// The fewest decimals (up to 9) that write step exactly.
int DecimalsOf(double step) {
    double scaled = std::abs(step);
    for (int decimals = 0; decimals < 9; ++decimals, scaled *= 10) {
        // The tolerance grows with the scaled value to absorb binary rounding. For a step of 0.25
        // the test passes at 25, giving 2 decimals.
        if (std::abs(scaled - std::round(scaled)) <= 1e-9 * std::max(1.0, scaled)) {
            return decimals;
        }
    }
    return 9;
}

// A decimal-comma number without the zeros that end its decimals ("1,5", "2").
QString Trimmed(double value, int decimals) {
    QString text = DecimalComma(value, decimals);
    const QString separator = DecimalSeparator();
    if (text.contains(separator)) {
        while (text.endsWith(QLatin1Char('0'))) {
            text.chop(1);
        }
        if (text.endsWith(separator)) {
            text.chop(separator.size());
        }
    }
    return text;
}

}  // namespace

QString TickLabel(double value, double step) {
    const double magnitude = std::abs(value);
    // Treats float noise near zero, such as 1e-17 on a step of 0.1, as a plain "0".
    if (magnitude <= std::abs(step) * 1e-6 || magnitude == 0) {
        return QStringLiteral("0");
    }
    if (magnitude >= 1e6 || magnitude < 1e-4) {
        int exponent = int(std::floor(std::log10(magnitude)));
        double mantissa = value / std::pow(10.0, exponent);
        // For 9.99996e6 the mantissa 9.99996 rounds to 10.000, so the label becomes 1·10⁷ rather
        // than 10·10⁶.
        if (std::abs(std::round(mantissa * 1000) / 1000) >= 10) {  // 9,9996 rounds up to 10
            mantissa /= 10;
            ++exponent;
        }
        return Trimmed(mantissa, 3) + QStringLiteral("·10") + Superscript(exponent);
    }
    return DecimalComma(value, DecimalsOf(step));
}

double TAxisTicker::getTickStep(const QCPRange& range) {
    double step = QCPAxisTicker::getTickStep(range);
    if (Whole_) {
        // Floors the step and keeps it at least 1: a step of 2.5 becomes 2, and 0.5 becomes 1.
        step = std::max(1.0, std::floor(step));
    }
    Step_ = step;
    return step;
}

QVector<QString> TAxisTicker::createLabelVector(const QVector<double>& ticks, const QLocale&, QChar, int) {
    QVector<QString> labels;
    labels.reserve(ticks.size());
    for (const double tick : ticks) {
        labels.append(TickLabel(tick, Step_));
    }
    return labels;
}

QString TLogAxisTicker::getTickLabel(double tick, const QLocale&, QChar, int) {
    // Powers of ten, or a multiple of one: the tick itself is its step's scale.
    return TickLabel(tick, std::pow(10.0, std::floor(std::log10(std::abs(tick)))));
}
