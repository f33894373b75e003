// The chart's views of a run: passes, system calls, bytes and time, each beside its
// model, chosen in the chart's menu.
#include "CostOracles.h"
#include "FormFixture.h"

#include "DiskModel.h"
#include "FunctionSeries.h"
#include "MethodModels.h"
#include "SortEngine.h"
#include "ViewModels.h"

#include <QActionGroup>
#include <QApplication>
#include <QImage>
#include <QTest>
#include <cmath>

namespace kelvaro::test {
namespace {

using ChartViewAloneTest = ChartFixture;  // the chart alone

// The graph of the run lengths' theory as the chart draws it: the one graph in the
// model's pen with no legend entry of its own (the model's entry names it), beside the
// measured series; none when there is no such graph, or more than one.
QCPGraph* TheoryGraph(const TRunChart& run) {
    QCPGraph* theory = nullptr;
    TChart* chart = run.Chart();
    for (int i = 0; i < chart->graphCount(); ++i) {
        QCPGraph* graph = chart->graph(i);
        if (graph != run.Measured()->Graph() && graph->pen() == run.Model()->pen() &&
            !chart->legend->hasItemWithPlottable(graph)) {
            if (theory != nullptr) {
                return nullptr;
            }
            theory = graph;
        }
    }
    return theory;
}

class ChartViewTest : public FormFixture {
protected:
    // The menu's entry of view.
    QAction* Entry(TChartView view) { return Ui(*Form).ActionsChartView[int(view)]; }

    // The measured series holds the origin and one point a test of the table, in the
    // view's quantity; the model's curve runs over the run's data counts.
    void ExpectViewOfTheTable(TChartView view) {
        const auto& rows = Form->RunChart().Table().Rows();
        ASSERT_EQ(Form->RunChart().Measured()->Count(), std::int64_t(rows.size()) + 1);
        EXPECT_EQ(Form->RunChart().Measured()->XValue(0), 0);
        EXPECT_EQ(Form->RunChart().Measured()->YValue(0), 0);
        for (std::size_t k = 0; k < rows.size(); ++k) {
            const TTestRow& row = rows[k];
            const double n = row.N;
            const double calls = double(TestCalls(row.N));
            const double bytes = double(TestBytes(row.N));
            const double measured[] = {double(row.Passes),      double(row.Calls),   double(row.Bytes), row.Milliseconds,
                                       row.Copies(),            double(row.Comparisons), double(row.Written)};
            EXPECT_EQ(Form->RunChart().Measured()->XValue(std::int64_t(k) + 1), n);
            EXPECT_EQ(Form->RunChart().Measured()->YValue(std::int64_t(k) + 1), measured[int(view)]) << "N = " << n;
            // The curve at the test's n (its index in the domain 0, 1, 2, ...).
            const double model = Form->RunChart().Model()->YValue(row.N);
            switch (view) {
            case TChartView::Passes:
                EXPECT_EQ(model, std::log2(n)) << "N = " << n;
                EXPECT_EQ(std::ceil(model), row.Passes);
                break;
            case TChartView::Calls:  // the points lie on the model exactly
                EXPECT_EQ(model, calls) << "N = " << n;
                EXPECT_EQ(model, double(row.Calls));
                break;
            case TChartView::Bytes:
                EXPECT_EQ(model, bytes) << "N = " << n;
                EXPECT_EQ(model, double(row.Bytes));
                break;
            case TChartView::Comparisons:  // a bound: n ceil(log2 n), reached by none of these
                EXPECT_EQ(model, n * std::ceil(std::log2(n))) << "N = " << n;
                EXPECT_LE(double(row.Comparisons), model) << "N = " << n;
                break;
            case TChartView::Moves:  // exact: each pass writes every value twice
                EXPECT_EQ(model, 2 * n * std::ceil(std::log2(n))) << "N = " << n;
                EXPECT_EQ(model, double(row.Written));
                break;
            case TChartView::RunLengths:
            case TChartView::Transfers:  // their own test, below
            case TChartView::Disk:
                ADD_FAILURE() << "no curve over the data counts";
                break;
            case TChartView::Time: {
                TNLogNFit fit;
                ASSERT_TRUE(FitNLog2N(rows, fit));
                EXPECT_NEAR(model, fit.Coefficient * n * std::log2(n), 1e-9 * (1 + model)) << "N = " << n;
                break;
            }
            case TChartView::Copies:  // two copies a pass, exactly
                EXPECT_EQ(model, 2.0 * row.Passes) << "N = " << n;
                EXPECT_EQ(model, row.Copies());
                break;
            }
        }
    }
};

// The submenu after "Показать всё": ten entries, one checked at a time, the passes
// first and chosen.
TEST_F(ChartViewTest, MenuOffersTenExclusiveViews) {
    TFormKelvaro& form = CreateForm();
    const QList<QAction*> entries = Ui(form).ChartMenu->actions();
    const int showAll = entries.indexOf(Ui(form).ActionShowAll);
    ASSERT_GE(showAll, 0);
    ASSERT_GE(entries.size(), showAll + 2);
    EXPECT_EQ(entries[showAll + 1]->menu(), Ui(form).ChartViewMenu);
    EXPECT_EQ(entries[showAll + 1]->text(), QStringLiteral("Показывать"));
    QStringList texts;
    for (QAction* entry : Ui(form).ChartViewMenu->actions()) {
        texts << entry->text();
        EXPECT_TRUE(entry->isCheckable());
        ASSERT_NE(entry->actionGroup(), nullptr);
        EXPECT_TRUE(entry->actionGroup()->isExclusive());
    }
    EXPECT_EQ(texts, (QStringList{QStringLiteral("Число операций"), QStringLiteral("Чтения и записи"),
                                  QStringLiteral("Байты"), QStringLiteral("Время, мс"),
                                  QStringLiteral("Копий данных"), QStringLiteral("Сравнения"),
                                  QStringLiteral("Пересылки"), QStringLiteral("Длины серий"),
                                  QStringLiteral("Обмены блоками"), QStringLiteral("Время на диске (модель)")}));
    EXPECT_TRUE(Entry(TChartView::Passes)->isChecked());
    EXPECT_EQ(form.ChartView(), TChartView::Passes);
    Entry(TChartView::Bytes)->trigger();
    EXPECT_EQ(form.ChartView(), TChartView::Bytes);
    EXPECT_FALSE(Entry(TChartView::Passes)->isChecked());
    EXPECT_TRUE(Messages.isEmpty()) << Messages.join('\n').toStdString();
}

// Every view of a run of n = 1, 2, 3 and of the default run, random and worst: the
// measured points from the table, the model beside them, the axis and the legend.
TEST_F(ChartViewTest, EachViewPlotsTheTableBesideItsModel) {
    struct Texts {
        TChartView view;
        const char* axis;
        const char* measured;
        const char* model;  // the time's depends on the fit
    };
    const Texts texts[] = {
        {TChartView::Passes, "Число операций", "Результаты опытов", "Теоретическое значение"},
        {TChartView::Calls, "Чтения и записи", "Чтения и записи в опытах", "Модель: n + ⌈log₂ n⌉(4n + 2)"},
        {TChartView::Bytes, "Байты", "Байты в опытах", "Модель: 4n + 16n⌈log₂ n⌉"},
        {TChartView::Time, "Время, мс", "Время опытов, мс", nullptr},
        {TChartView::Copies, "Копий данных", "Копии данных в опытах", "Модель: 2⌈log₂ n⌉"},
        {TChartView::Comparisons, "Сравнения", "Сравнения в опытах", "Граница сверху: C ≤ n⌈log₂ n⌉"},
        {TChartView::Moves, "Пересылки", "Пересылки в опытах", "Модель: 2n⌈log₂ n⌉"},
    };
    TFormKelvaro& form = CreateForm();
    for (auto [step, worst] : {std::pair{1, false}, {100, false}, {100, true}}) {
        Ui(form).SpinEditStep->SetValue(step);
        Ui(form).SpinEditTestsCount->SetValue(step == 1 ? 3 : 10);
        Ui(form).CheckBoxWorstData->setChecked(worst);
        RunToEnd(form);
        ASSERT_TRUE(Messages.isEmpty()) << Messages.join('\n').toStdString();
        for (const Texts& t : texts) {
            SCOPED_TRACE(t.axis);
            form.ShowChartView(t.view);
            ExpectViewOfTheTable(t.view);
            EXPECT_EQ(form.RunChart().Model()->Count(), std::int64_t(step) * (step == 1 ? 3 : 10) + 1);
            EXPECT_EQ(form.RunChart().Chart()->yAxis->label(), QString::fromUtf8(t.axis));
            EXPECT_EQ(form.RunChart().Measured()->Title(), QString::fromUtf8(t.measured));
            if (t.model != nullptr) {
                EXPECT_EQ(form.RunChart().Model()->Title(), QString::fromUtf8(t.model));
            } else {
                EXPECT_TRUE(form.RunChart().Model()->Title().startsWith(QStringLiteral("Оценка: "))) << form.RunChart().Model()->Title().toStdString();
            }
        }
    }
    form.ShowChartView(TChartView::Passes);
    EXPECT_EQ(form.RunChart().Chart()->legend->itemCount(), 2);
}

// The time's model on fixed rows: c by least squares, in microseconds, and the fit's
// deviation, both in the legend; with no test, no curve, and the legend says so.
TEST_F(ChartViewAloneTest, TimeViewShowsTheFittedCoefficientAndItsDeviation) {
    TRunChart& run = *Run;
    run.ShowView(TChartView::Time);
    EXPECT_EQ(run.Model()->Title(), QStringLiteral("Оценка c · n·log₂ n: нет испытаний"));
    EXPECT_TRUE(run.Model()->IsEmpty());
    EXPECT_EQ(run.Measured()->Count(), 0);
    // With nothing to draw, the x axis still spans the run's data counts, 0 ... 1000.
    run.Chart()->Repaint();
    EXPECT_LE(run.Chart()->xAxis->range().lower, 0);
    EXPECT_GE(run.Chart()->xAxis->range().upper, 1000);
    EXPECT_LE(run.Chart()->xAxis->range().upper, 1100);
    // f = n log2 n: 1000 -> 9965.78..., 2000 -> 21931.56...; times 3 and 6 ms.
    TTestRow first, second;
    first.N = 1000, first.Milliseconds = 3;
    second.N = 2000, second.Milliseconds = 6;
    run.AddTest(first, true);
    run.AddTest(second, true);
    run.ShowView(TChartView::Time);
    const double f1 = 1000 * std::log2(1000.0), f2 = 2000 * std::log2(2000.0);
    const double c = (3 * f1 + 6 * f2) / (f1 * f1 + f2 * f2);  // ms
    const double rms = std::sqrt((std::pow(3 - c * f1, 2) + std::pow(6 - c * f2, 2)) / 2) / 4.5;
    ASSERT_NEAR(c * 1000, 0.28, 0.005);  // so the legend reads 0,28
    ASSERT_NEAR(rms * 100, 3.91, 0.01);  // and 4 %, rounded
    EXPECT_EQ(run.Model()->Title(), QStringLiteral("Оценка: 0,28 мкс · n·log₂ n (отклонение %1 %)")
                                    .arg(std::lround(rms * 100)));
    run.Model()->SetDomain(2000, 1);
    EXPECT_NEAR(run.Model()->YValue(2000), c * f2, 1e-12);
    EXPECT_EQ(run.Measured()->Count(), 0);  // no run started: no measured points
}

// The choice holds across runs, and a change during a run redraws the points so far
// and takes the next ones in the new view.
TEST_F(ChartViewTest, ChoiceHoldsAcrossRunsAndChangesMidRun) {
    TFormKelvaro& form = CreateForm();
    form.ShowChartView(TChartView::Calls);
    RunToEnd(form);
    EXPECT_EQ(form.ChartView(), TChartView::Calls);
    ExpectViewOfTheTable(TChartView::Calls);

    // The reports reach the window in order, after the window's own handler of each:
    // the switch comes with two rows shown and two tests to come, whatever the tests'
    // size.
    Ui(form).SpinEditStep->SetValue(1000);
    Ui(form).SpinEditTestsCount->SetValue(4);
    bool switched = false;
    QObject::connect(Ui(form).Worker, &TRunThread::TestDone, &form, [&](const TTestRow&) {
        if (!switched && form.RunChart().Table().Rows().size() == 2) {
            switched = true;
            EXPECT_TRUE(form.IsRunning());
            Entry(TChartView::Bytes)->trigger();
            ExpectViewOfTheTable(TChartView::Bytes);  // the two tests so far, redrawn
        }
    }, Qt::QueuedConnection);
    RunToEnd(form);
    ASSERT_TRUE(switched);
    EXPECT_EQ(form.RunChart().Table().Rows().size(), 4u);
    ExpectViewOfTheTable(TChartView::Bytes);
    EXPECT_TRUE(Entry(TChartView::Bytes)->isChecked());
    EXPECT_TRUE(Messages.isEmpty()) << Messages.join('\n').toStdString();
}

// The export draws the chart as shown: in the calls view, its points and model.
TEST_F(ChartViewTest, ExportDrawsTheViewShown) {
    TFormKelvaro& form = CreateForm();
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    RunToEnd(form);
    form.SaveChartBmp(QStringLiteral("passes.bmp"));
    form.ShowChartView(TChartView::Calls);
    QApplication::processEvents();
    form.SaveChartBmp(QStringLiteral("calls.bmp"));
    ASSERT_TRUE(Messages.isEmpty()) << Messages.join('\n').toStdString();
    const QImage calls(QStringLiteral("calls.bmp"), "BMP");
    ASSERT_EQ(calls.size(), form.RunChart().Chart()->size());
    EXPECT_NE(calls, QImage(QStringLiteral("passes.bmp"), "BMP"));
    EXPECT_EQ(calls.convertToFormat(QImage::Format_RGB32),
              form.RunChart().Chart()->toPixmap(form.RunChart().Chart()->width(), form.RunChart().Chart()->height())
                  .toImage()
                  .convertToFormat(QImage::Format_RGB32));
    // A red star at every test's point, on the model's curve.
    for (const TTestRow& row : form.RunChart().Table().Rows()) {
        const QPoint at(int(std::lround(form.RunChart().Chart()->xAxis->coordToPixel(row.N))),
                        int(std::lround(form.RunChart().Chart()->yAxis->coordToPixel(double(row.Calls)))));
        bool red = false;
        for (int dy = -3; dy <= 3; ++dy)
            for (int dx = -3; dx <= 3; ++dx) {
                const QRgb c = calls.pixel(at + QPoint(dx, dy));
                red = red || (qRed(c) > 200 && qGreen(c) < 90 && qBlue(c) < 90);
            }
        EXPECT_TRUE(red) << "N = " << row.N;
    }
}

// The tooltip on a model's curve gives the model's value at the whole number there.
TEST_F(ChartViewTest, TooltipOnTheModelGivesItsValue) {
    TFormKelvaro& form = CreateForm();
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    RunToEnd(form);
    struct Case {
        TChartView view;
        QString text;  // at n = 450
    };
    const Case cases[] = {
        {TChartView::Calls, QStringLiteral("n = 450\nn + ⌈log₂ n⌉(4n + 2) = 16668")},
        {TChartView::Bytes, QStringLiteral("n = 450\n4n + 16n⌈log₂ n⌉ = 66600")},
        {TChartView::Passes, QStringLiteral("n = 450\nlog₂ n = 8,814")},
        {TChartView::Comparisons, QStringLiteral("n = 450\nC ≤ n⌈log₂ n⌉ = 4050 (граница сверху)")},
        {TChartView::Moves, QStringLiteral("n = 450\n2n⌈log₂ n⌉ = 8100")},
    };
    for (const Case& c : cases) {
        form.ShowChartView(c.view);
        form.RunChart().Chart()->Repaint();
        // Halfway between the tests at 400 and 500, where no measured point is near.
        const double y = form.RunChart().Model()->YValue(450);
        const QPoint at(int(std::lround(form.RunChart().Chart()->xAxis->coordToPixel(450))),
                        int(std::lround(form.RunChart().Chart()->yAxis->coordToPixel(y))));
        const QString text = form.RunChart().HoverText(at);
        // The nearest whole number may be a neighbour of 450 at this scale.
        const std::int64_t n = text.section(QLatin1Char('\n'), 0, 0).mid(4).toLongLong();
        EXPECT_LE(std::abs(n - 450), 2) << text.toStdString();
        EXPECT_EQ(text, ViewModelOf(c.view, TSortMethod()).Tooltip(n, form.RunChart().Model()->YValue(n)));
        EXPECT_EQ(ViewModelOf(c.view, TSortMethod()).Tooltip(450, form.RunChart().Model()->YValue(450)), c.text);
        EXPECT_EQ(ViewModelOf(c.view, TSortMethod()).Tooltip(0, 0), QStringLiteral("n = 0"));
    }
}

// The run lengths' view: the last test's histogram of initial runs in units of M for
// replacement selection, beside the theory's lines at (e - 1)M and 2M; the tooltip on a
// bin; back in the passes' view, the chart as before.
TEST_F(ChartViewTest, RunLengthsShowTheLastTestsHistogramBesideTheTheory) {
    TFormKelvaro& form = CreateForm();
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    TMethodChoice choice;
    choice.Method.Runs = TInitialRuns::Replacement;
    choice.Method.Memory = 10;
    form.SetMethodChoice(choice);
    Ui(form).SpinEditStep->SetValue(1000);
    Ui(form).SpinEditTestsCount->SetValue(3);
    RunToEnd(form);
    ASSERT_TRUE(Messages.isEmpty()) << Messages.join('\n').toStdString();
    TRunChart& chart = form.RunChart();
    ASSERT_TRUE(chart.RunLengths());
    const TRunHistogram& runs = *chart.RunLengths();
    EXPECT_EQ(runs.Values, 3000u);
    EXPECT_EQ(runs.Runs, chart.Table().Rows().back().InitialRuns);
    form.ShowChartView(TChartView::RunLengths);
    EXPECT_EQ(chart.Chart()->xAxis->label(), QStringLiteral("Длина серии, M"));
    EXPECT_EQ(chart.Chart()->yAxis->label(), QStringLiteral("Число серий"));
    ASSERT_EQ(chart.Measured()->Count(), std::int64_t(runs.Counts.size()) + 2);
    const double width = double(runs.Width);
    for (std::size_t b = 0; b < runs.Counts.size(); ++b) {
        EXPECT_DOUBLE_EQ(chart.Measured()->XValue(std::int64_t(b) + 1), (double(b) * width + (width + 1) / 2) / 10);
        EXPECT_EQ(chart.Measured()->YValue(std::int64_t(b) + 1), double(runs.Counts[b]));
    }
    EXPECT_EQ(chart.Measured()->Title(), RunLengthsTitle(runs));
    EXPECT_TRUE(chart.Measured()->Title().startsWith(QStringLiteral("Последний опыт: серий %1, первая ").arg(runs.Runs)));
    EXPECT_EQ(chart.Model()->Title(), QStringLiteral("Теория на случайных: первая ≈ (e − 1)M, далее 2M"));
    EXPECT_EQ(chart.Model()->Count(), 0);
    QCPGraph* theory = TheoryGraph(chart);
    ASSERT_NE(theory, nullptr);
    EXPECT_TRUE(theory->visible());
    ASSERT_EQ(theory->data()->size(), 4);
    EXPECT_NEAR(theory->data()->at(0)->key, std::exp(1.0) - 1, 1e-9);
    EXPECT_EQ(theory->data()->at(3)->key, 2);
    // About 3000 / 20 runs: the mean after the first near 2M.
    EXPECT_NEAR(runs.MeanAfterFirst(), 20, 4);
    // The tooltip of the highest bin.
    chart.Chart()->Repaint();
    const auto most = std::max_element(runs.Counts.begin(), runs.Counts.end());
    const auto bin = std::size_t(most - runs.Counts.begin());
    const QPoint at(int(std::lround(chart.Chart()->xAxis->coordToPixel(chart.Measured()->XValue(std::int64_t(bin) + 1)))),
                    int(std::lround(chart.Chart()->yAxis->coordToPixel(double(*most)))));
    EXPECT_EQ(chart.HoverText(at), RunLengthsBinText(runs, bin));
    EXPECT_TRUE(chart.HoverText(at).endsWith(QStringLiteral(": серий %1").arg(*most))) << chart.HoverText(at).toStdString();

    form.ShowChartView(TChartView::Passes);
    EXPECT_EQ(chart.Chart()->xAxis->label(), QStringLiteral("Количество данных"));
    ASSERT_EQ(TheoryGraph(chart), theory);
    EXPECT_EQ(theory->data()->size(), 0);
    EXPECT_EQ(chart.Chart()->legend->itemCount(), 2);
    EXPECT_EQ(chart.Measured()->Count(), std::int64_t(chart.Table().Rows().size()) + 1);  // the origin and the tests
    // A new run starts with no histogram until its first test.
    Ui(form).SpinEditTestsCount->SetValue(1);
    form.SetMethodChoice(TMethodChoice{});
    RunToEnd(form);
    ASSERT_TRUE(chart.RunLengths());
    EXPECT_EQ(chart.RunLengths()->Counts, std::vector<std::uint64_t>{1000});  // straight runs of one
}

// The curves on the chart beside the model, in the legend after the others: none for
// the views but the block transfers'.
std::vector<TFunctionSeries*> OtherCurves(const TRunChart& run) {
    std::vector<TFunctionSeries*> curves;
    for (int i = 0; i < run.Chart()->plottableCount(); ++i) {
        auto* curve = dynamic_cast<TFunctionSeries*>(run.Chart()->plottable(i));
        if (curve != nullptr && curve != run.Model() && run.Chart()->legend->hasItemWithPlottable(curve)) {
            curves.push_back(curve);
        }
    }
    return curves;
}

// The block transfers beside the scheme's model (a curve for runs sorted in memory,
// exact, with the course's curve; points at the tests for natural runs, from the runs
// each formed), and the disk model's time of each test's transfers beside its time; the
// passes' view after them as before.
TEST_F(ChartViewTest, TransfersAndDiskViewsBesideTheirModels) {
    TFormKelvaro& form = CreateForm();
    TRunChart& chart = form.RunChart();
    Ui(form).SpinEditStep->SetValue(500);
    Ui(form).SpinEditTestsCount->SetValue(4);
    for (const TInitialRuns runs : {TInitialRuns::InMemory, TInitialRuns::Natural}) {
        SCOPED_TRACE(int(runs));
        form.SetMethodChoice(Choice(3, runs, 100, 8));
        RunToEnd(form);
        ASSERT_TRUE(Messages.isEmpty()) << Messages.join('\n').toStdString();
        const auto& rows = chart.Table().Rows();
        ASSERT_EQ(rows.size(), 4u);

        form.ShowChartView(TChartView::Transfers);
        EXPECT_EQ(chart.Chart()->yAxis->label(), QStringLiteral("Обмены блоками"));
        EXPECT_EQ(chart.Measured()->Title(), QStringLiteral("Обмены блоками в опытах"));
        EXPECT_TRUE(chart.Model()->Title().startsWith(QStringLiteral("Модель обменов: 3 пути, блок 8")))
            << chart.Model()->Title().toStdString();
        ASSERT_EQ(chart.Measured()->Count(), 5);
        QCPGraph* atTests = TheoryGraph(chart);
        const std::vector<TFunctionSeries*> course = OtherCurves(chart);
        for (std::size_t k = 0; k < rows.size(); ++k) {
            const TTestRow& row = rows[k];
            const double measured = double(row.Transfers.Reads + row.Transfers.Writes);
            EXPECT_GT(measured, 0);
            EXPECT_EQ(chart.Measured()->YValue(std::int64_t(k) + 1), measured);
            const TMethodCost cost = TestCost(row.N, row.Method, row.InitialRuns);
            if (runs == TInitialRuns::InMemory) {
                EXPECT_EQ(chart.Model()->YValue(row.N), double(cost.Reads + cost.Writes)) << row.N;
                EXPECT_EQ(chart.Model()->YValue(row.N), measured) << row.N;  // exact
                ASSERT_EQ(course.size(), 1u);
                EXPECT_EQ(course[0]->YValue(row.N), double(CourseTransfers(std::uint64_t(row.N), row.Method)));
            } else {
                ASSERT_NE(atTests, nullptr);
                ASSERT_EQ(atTests->data()->size(), 5);
                EXPECT_EQ(atTests->data()->at(int(k) + 1)->key, row.N);
                EXPECT_EQ(atTests->data()->at(int(k) + 1)->value, double(cost.Reads + cost.Writes));
                EXPECT_TRUE(course.empty());
            }
        }
        if (runs == TInitialRuns::InMemory) {
            EXPECT_TRUE(course[0]->Title().startsWith(QStringLiteral("Курс: 2N(1 + ⌈log_k⌈n/M⌉⌉), N = ⌈n/B⌉")))
                << course[0]->Title().toStdString();
            EXPECT_EQ(chart.Chart()->legend->itemCount(), 3);
        }

        form.ShowChartView(TChartView::Disk);
        EXPECT_EQ(chart.Chart()->yAxis->label(), QStringLiteral("Время на диске (модель)"));
        EXPECT_EQ(chart.Model()->Title(),
                  QStringLiteral("Модель диска: 8,0 мс на позиционирование, 150 МБ/с, 1,0 мкс на вызов"));
        EXPECT_TRUE(OtherCurves(chart).empty());
        atTests = TheoryGraph(chart);
        ASSERT_NE(atTests, nullptr);
        ASSERT_EQ(atTests->data()->size(), 5);
        for (std::size_t k = 0; k < rows.size(); ++k) {
            EXPECT_EQ(chart.Measured()->YValue(std::int64_t(k) + 1), rows[k].Milliseconds);
            EXPECT_EQ(atTests->data()->at(int(k) + 1)->value, DiskMilliseconds(rows[k].Transfers, HardDiskModel()));
        }

        form.ShowChartView(TChartView::Passes);
        EXPECT_EQ(chart.Chart()->legend->itemCount(), 2);
        EXPECT_TRUE(OtherCurves(chart).empty());
        EXPECT_EQ(TheoryGraph(chart)->data()->size(), 0);
    }
}

}  // namespace
}  // namespace kelvaro::test
