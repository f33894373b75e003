// The chart: its zoom, its logarithmic axis and the search behind its tooltips.
#include "FormFixture.h"

#include <QApplication>
#include <QImage>
#include <QRegularExpression>
#include <QTest>
#include <cmath>

namespace kelvaro::test {
namespace {

using ChartTest = ChartFixture;        // the chart alone
using ChartRunTest = FormFixture;  // the chart of the window's runs

TEST_F(ChartTest, DragZoomsInAndDraggingBackShowsAll) {
    TChart* chart = ShownChart().Chart();
    chart->Repaint();
    ASSERT_TRUE(ShowsAll(chart));
    const TShownRanges shown = ShownRanges(*chart);
    const QCPRange full = shown.Keys;
    auto drag = [&](QPoint from, QPoint to) { DragZoom(chart, from, to); };
    drag({300, 100}, {500, 300});
    EXPECT_TRUE(ZoomedIn(*chart, shown));
    EXPECT_LT(chart->xAxis->range().size(), full.size() / 2);
    const TShownRanges zoomed = ShownRanges(*chart);
    chart->Repaint();  // a redraw keeps the zoom
    EXPECT_TRUE(ShownRanges(*chart) == zoomed);
    EXPECT_TRUE(ZoomedIn(*chart, shown));
    drag({500, 300}, {300, 100});
    chart->Repaint();
    EXPECT_TRUE(ShowsAll(chart));
    EXPECT_DOUBLE_EQ(chart->xAxis->range().lower, full.lower);
    EXPECT_DOUBLE_EQ(chart->xAxis->range().upper, full.upper);

    drag({300, 100}, {500, 300});
    ASSERT_TRUE(ZoomedIn(*chart, shown));
    QTest::mouseDClick(chart, Qt::LeftButton, Qt::NoModifier, QPoint(400, 200));
    QApplication::processEvents();  // the redraw that shows it
    EXPECT_TRUE(ShownRanges(*chart) == shown);
    EXPECT_TRUE(ShowsAll(chart));
}

// Logarithmic: the origins leave the graphs but stay the series' points, and come
// back on the linear axis; the export saves the chart as shown.
TEST_F(ChartRunTest, LogarithmicAxisLeavesTheOriginsOut) {
    TFormKelvaro& form = CreateShownForm();
    Ui(form).SpinEditTestsCount->SetValue(2);
    RunToEnd(form);
    const Points measured = {{0, 0}, {100, 7}, {200, 8}};
    ASSERT_EQ(PointsOf(*form.RunChart().Measured()), measured);
    Ui(form).ActionLogScale->setChecked(true);
    TChart* chart = form.RunChart().Chart();
    EXPECT_TRUE(chart->IsLogarithmicX());
    EXPECT_EQ(chart->xAxis->scaleType(), QCPAxis::stLogarithmic);
    EXPECT_TRUE(chart->xAxis->ticker().dynamicCast<QCPAxisTickerLog>());
    EXPECT_EQ(form.RunChart().Measured()->HiddenCount(), 1);
    EXPECT_EQ(PointsOf(*form.RunChart().Measured()), measured);
    EXPECT_EQ(form.RunChart().Model()->LinePoints().constFirst().key, 1.0);
    EXPECT_EQ(form.RunChart().Model()->Count(), 201);
    EXPECT_GT(chart->xAxis->range().lower, 0);
    EXPECT_LT(chart->xAxis->range().lower, 1);
    form.SaveChartBmp(QStringLiteral("log.bmp"));  // saved as shown
    EXPECT_EQ(QImage(QStringLiteral("log.bmp")).size(), chart->size());
    RunToEnd(form);  // a run on the logarithmic axis
    EXPECT_EQ(form.RunChart().Measured()->HiddenCount(), 1);
    EXPECT_EQ(PointsOf(*form.RunChart().Measured()), measured);
    Ui(form).ActionLogScale->setChecked(false);
    EXPECT_FALSE(chart->IsLogarithmicX());
    EXPECT_EQ(chart->xAxis->scaleType(), QCPAxis::stLinear);
    EXPECT_EQ(form.RunChart().Measured()->HiddenCount(), 0);
    EXPECT_EQ(PointsOf(*form.RunChart().Measured()), measured);
    EXPECT_EQ(form.RunChart().Model()->LinePoints().constFirst().key, 0.0);
    EXPECT_DOUBLE_EQ(chart->xAxis->range().lower, -4);
    EXPECT_TRUE(Messages.isEmpty()) << Messages.join('\n').toStdString();
}

TEST_F(ChartRunTest, TooltipAtAMeasuredPointIsItsTestsRow) {
    TFormKelvaro& form = CreateShownForm();
    RunToEnd(form);
    TChart* chart = form.RunChart().Chart();
    chart->Repaint();
    auto pixel = [&](double x, double y) {
        return QPoint(int(std::lround(chart->xAxis->coordToPixel(x))), int(std::lround(chart->yAxis->coordToPixel(y))));
    };
    const TTestRow& row = form.RunChart().Table().Rows()[4];
    EXPECT_EQ(form.RunChart().HoverText(pixel(500, 9) + QPoint(2, -1)),
              QStringLiteral("Количество данных: 500\nЧисло операций: 9\nЧтений и записей: %1\nБайт: %2\nВремя: %3 мс\n"
                             "Фаз: 9\nКопий данных: 18,00\nСравнений: %4\nПересылок: 9000")
                  .arg(row.Calls).arg(row.Bytes)
                  .arg(QString::number(row.Milliseconds, 'f', 3).replace(QLatin1Char('.'), QLatin1Char(',')))
                  .arg(row.Comparisons));
    EXPECT_EQ(form.RunChart().HoverText(pixel(0, 0)), QStringLiteral("n = 0"));  // the origin is no test: the curve's
    const QString curve = form.RunChart().HoverText(pixel(50, std::log2(50.0)));
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^n = (4[6-9]|5[0-4])\nlog₂ n = [0-9],[0-9]{3}$")).match(curve).hasMatch())
        << curve.toStdString();
    EXPECT_EQ(form.RunChart().HoverText(pixel(900, 2)), QString());  // near neither

    // On the logarithmic axis, which leaves the origin out of the graph, each point
    // still names its own test.
    Ui(form).ActionLogScale->setChecked(true);
    chart->Repaint();
    for (const std::size_t k : {std::size_t(0), std::size_t(4), std::size_t(9)}) {
        const TTestRow& test = form.RunChart().Table().Rows()[k];
        EXPECT_EQ(form.RunChart().HoverText(pixel(test.N, test.Passes)), TRunTable::Tooltip(test)) << "N = " << test.N;
    }
    EXPECT_TRUE(Messages.isEmpty()) << Messages.join('\n').toStdString();
}

}  // namespace
}  // namespace kelvaro::test
