// The chart's tick labels: the program's number format under any locale, and whole
// ticks on the axes that count.
#include "AxisTicks.h"
#include "Chart.h"
#include "FormFixture.h"

#include <QLocale>
#include <QScopeGuard>
#include <gtest/gtest.h>

namespace kelvaro::test {
namespace {

// Labels use a decimal comma and ·10 with a superscript exponent for large or tiny values.
// 9.99996e6 by a step of 1e6 rounds up to 1·10⁷, and noise such as 1e-17 or -0.0 prints as "0".
TEST(AxisTicksTest, LabelsInTheProgramsNumberFormat) {
    const struct {
        double value, step;
        const char* label;
    } cases[] = {
        {0, 1, "0"},          {200, 200, "200"},        {12.5, 2.5, "12,5"},          {0.25, 0.25, "0,25"},
        {3, 0.5, "3,0"},      {-2, 1, "-2"},            {999999, 1, "999999"},        {1e6, 2e5, "1·10⁶"},
        {1.5e9, 5e8, "1,5·10⁹"}, {2147483647, 1e9, "2,147·10⁹"}, {1.2e15, 2e14, "1,2·10¹⁵"}, {-4e-5, 1e-5, "-4·10⁻⁵"},
        {9.99996e6, 1e6, "1·10⁷"}, {1e-17, 0.2, "0"},   {-0.0, 1, "0"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TickLabel(c.value, c.step).toStdString(), c.label) << c.value << " by " << c.step;
    }
}

// The tick labels a chart alone draws on its axes, fitted to points from the origin,
// or from (1, 1) on the logarithmic axis, to (x, y).
struct TLabels {
    QVector<QString> X, Y;
};
TLabels LabelsFor(TChart& chart, TLineSeries& series, double x, double y) {
    series.Clear();
    // A logarithmic axis cannot show 0, so the first point is (1, 1) there.
    series.AddXY(chart.IsLogarithmicX() ? 1 : 0, chart.IsLogarithmicX() ? 1 : 0);
    series.AddXY(x, y);
    // The repaint refits the axes to the two points, so the tick labels read below belong to the
    // new range.
    chart.Repaint();
    return {chart.xAxis->tickVectorLabels(), chart.yAxis->tickVectorLabels()};
}

bool HasFraction(const QVector<QString>& labels) {
    for (const QString& label : labels) {
        // Both separators are checked, so a label printed with the locale's '.' instead of the
        // program's comma also counts as a fraction.
        if (label.contains(QLatin1Char(',')) || label.contains(QLatin1Char('.'))) {
            return true;
        }
    }
    return false;
}

TEST(AxisTicksTest, SameLabelsUnderEveryLocaleAndWholeTicksWhereCounted) {
    const QLocale before;
    // The default locale is process-wide; the guard restores it even when a failed assertion
    // leaves the test early.
    const auto restore = qScopeGuard([&] { QLocale::setDefault(before); });
    for (const QLocale& locale : {QLocale(QLocale::Russian, QLocale::Russia), QLocale::c(),
                                  QLocale(QLocale::English, QLocale::UnitedStates), QLocale(QLocale::German)}) {
        QLocale::setDefault(locale);
        TChart chart(nullptr);
        // A fixed size keeps the number of ticks, and so the expected labels, the same on every
        // machine.
        chart.resize(832, 470);
        TLineSeries& series = *chart.AddLineSeries(QStringLiteral("points"), Qt::red);
        const std::string name = locale.name().toStdString();
        const TLabels large = LabelsFor(chart, series, 2.1e9, 31);
        EXPECT_EQ(large.X, (QVector<QString>{"0", "5·10⁸", "1·10⁹", "1,5·10⁹", "2·10⁹"})) << name;
        EXPECT_EQ(LabelsFor(chart, series, 10000, 14).X.last(), QStringLiteral("10000")) << name;
        // Counts: no tick between whole numbers, whatever the range.
        for (const double y : {0.0, 1.0, 3.0, 12.5}) {
            const TLabels counts = LabelsFor(chart, series, 5, y);
            // By default an axis counts whole values, so even a range of 0 to 1 gets no tick such
            // as 0,5.
            EXPECT_FALSE(HasFraction(counts.Y) || HasFraction(counts.X)) << name << " up to " << y;
            EXPECT_TRUE(counts.Y.contains(QStringLiteral("0"))) << name << " up to " << y;
        }
        // Once whole values are off, a range up to 1 gets steps of 0,2 and one up to 12,5 steps of
        // 2,5.
        chart.SetWholeValues(false);  // a measure: fractions, with a comma
        EXPECT_TRUE(LabelsFor(chart, series, 5, 1).Y.contains(QStringLiteral("0,2"))) << name;
        EXPECT_TRUE(LabelsFor(chart, series, 5, 12.5).Y.contains(QStringLiteral("2,5"))) << name;
        // Each decade has one tick. Values up to 100000 print plainly, and 10⁶ switches to the
        // power-of-ten form.
        chart.SetLogarithmicX(true);
        EXPECT_EQ(LabelsFor(chart, series, 2e6, 21).X,
                  (QVector<QString>{"1", "10", "100", "1000", "10000", "100000", "1·10⁶"}))
            << name;
    }
}

}  // namespace
}  // namespace kelvaro::test
