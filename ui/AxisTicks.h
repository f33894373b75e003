// The chart's axis ticks in the program's own number format, whatever the system's
// locale: a decimal comma, no group separator, and large or small numbers as a power
// of ten ("1,5·10⁹") instead of an "E+" exponent; on the axes that count something,
// whole numbers only.
#pragma once

#include <qcustomplot.h>

#include <QString>

// The label of a tick at value on an axis whose ticks lie step apart: as many
// decimals as step needs ("0,25", "200"), or from 10^6 up and below 10^-4 a mantissa
// of up to three decimals times a power of ten ("1·10⁶", "2,5·10⁹", "-4·10⁻⁵").
// A value within a millionth of a step of 0 is "0".
QString TickLabel(double value, double step);

// A linear axis's ticks in the program's format; with whole numbers on, no tick step
// is below 1 or fractional (2 where QCustomPlot would take 2.5).
class TAxisTicker : public QCPAxisTicker {
public:
    void SetWholeNumbers(bool on) { Whole_ = on; }
    bool WholeNumbers() const { return Whole_; }

protected:
    double getTickStep(const QCPRange& range) override;
    QVector<QString> createLabelVector(const QVector<double>& ticks, const QLocale& locale, QChar formatChar,
                                       int precision) override;

private:
    bool Whole_ = false;
    double Step_ = 1;  // of the ticks being made
};

// A logarithmic axis's ticks (powers of ten) in the program's format.
class TLogAxisTicker : public QCPAxisTickerLog {
protected:
    QString getTickLabel(double tick, const QLocale& locale, QChar formatChar, int precision) override;
};
