// The chart's models through their one place: the default method's as the window has
// always drawn and named them (the closed forms of RunCost.h, their formulas in the
// legend and the tooltip), and the other methods' texts beside them.
#include "CostOracles.h"
#include "ViewModels.h"

#include "MethodModels.h"
#include "MethodTable.h"
#include "RunCost.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <iterator>
#include <string>
#include <vector>

using kelvaro::TInitialRuns;
using kelvaro::TMergeScheme;
using kelvaro::TNLogNFit;
using kelvaro::TSortMethod;

namespace {

// ceil(log2 n) by doubling, 0 for n <= 1: the passes of the straight two-way merge.
double CeilLog2(std::int64_t n) {
    int passes = 0;
    while (passes < 63 && (std::int64_t(1) << passes) < n) {
        ++passes;
    }
    return passes;
}

// The data counts the models are held to: every one up to 4100 (past 2^12) and around
// the powers of two beyond, up to a test's largest, 2^31 - 1.
std::vector<std::int64_t> Counts() {
    std::vector<std::int64_t> counts;
    for (std::int64_t n = 0; n <= 4100; ++n) {
        counts.push_back(n);
    }
    for (int power = 13; power <= 31; ++power) {
        const std::int64_t two = std::int64_t(1) << power;
        for (const std::int64_t n : {two - 1, two, two + 1}) {
            if (n <= 2147483647) {
                counts.push_back(n);
            }
        }
    }
    counts.push_back(1000000000);
    return counts;
}

// The default method's model of each view: the legend's entry and the tooltip at 450
// as the window has always written them, and the curve equal, at every data count, to
// the default's closed form.
TEST(ViewModelsTest, TheDefaultMethodsModelsAreItsClosedForms) {
    struct Case {
        TChartView View;
        const char* Title;
        const char* Tooltip;  // at n = 450, on the curve
        double (*Expected)(std::int64_t n);
    };
    const Case cases[] = {
        {TChartView::Passes, "Теоретическое значение", "n = 450\nlog₂ n = 8,814",
         [](std::int64_t n) { return n < 1 ? 0.0 : double(std::log2(static_cast<long double>(n))); }},
        {TChartView::Calls, "Модель: n + ⌈log₂ n⌉(4n + 2)", "n = 450\nn + ⌈log₂ n⌉(4n + 2) = 16668",
         [](std::int64_t n) { return double(kelvaro::test::TestCalls(n)); }},
        {TChartView::Bytes, "Модель: 4n + 16n⌈log₂ n⌉", "n = 450\n4n + 16n⌈log₂ n⌉ = 66600",
         [](std::int64_t n) { return double(kelvaro::test::TestBytes(n)); }},
        {TChartView::Copies, "Модель: 2⌈log₂ n⌉", "n = 450\n2⌈log₂ n⌉ = 18,00",
         [](std::int64_t n) { return n < 1 ? 0.0 : 2 * CeilLog2(n); }},
        {TChartView::Comparisons, "Граница сверху: C ≤ n⌈log₂ n⌉", "n = 450\nC ≤ n⌈log₂ n⌉ = 4050 (граница сверху)",
         [](std::int64_t n) { return n < 1 ? 0.0 : double(n) * CeilLog2(n); }},
        {TChartView::Moves, "Модель: 2n⌈log₂ n⌉", "n = 450\n2n⌈log₂ n⌉ = 8100",
         [](std::int64_t n) { return n < 1 ? 0.0 : 2 * double(n) * CeilLog2(n); }},
    };
    const std::vector<std::int64_t> counts = Counts();
    for (const Case& c : cases) {
        const TViewModel model = ViewModelOf(c.View, TSortMethod());
        EXPECT_EQ(model.Title, QString::fromUtf8(c.Title));
        ASSERT_TRUE(model.Model) << c.Title;
        EXPECT_EQ(model.Tooltip(450, model.Model(450)), QString::fromUtf8(c.Tooltip));
        EXPECT_EQ(model.Tooltip(0, 0), QStringLiteral("n = 0"));
        for (const std::int64_t n : counts) {
            // Exactly: the curve's pixels and the tooltip's digits follow the value.
            ASSERT_EQ(model.Model(n), c.Expected(n)) << c.Title << " at n = " << n;
        }
    }
    // The report's passes formula and the run lengths' theory.
    EXPECT_EQ(PassesFormula(TSortMethod()), QStringLiteral("log₂ n"));
    const TViewModel runLengths = ViewModelOf(TChartView::RunLengths, TSortMethod());
    EXPECT_EQ(runLengths.Title, QStringLiteral("Теория: все серии длиной 1"));
    EXPECT_FALSE(runLengths.Model);
}

// The time's model is the same for every method: c n log2 n for the fit, none without one.
TEST(ViewModelsTest, TheTimesModelIsTheFitForEveryMethod) {
    TNLogNFit fit;
    fit.Coefficient = 0.0123;
    fit.RelativeRms = 0.034;
    TSortMethod replacement;
    replacement.Ways = 4;
    replacement.Runs = TInitialRuns::Replacement;
    replacement.Memory = 50;
    TSortMethod polyphase;
    polyphase.Scheme = TMergeScheme::Polyphase;
    for (const TSortMethod& method : {TSortMethod(), replacement, polyphase}) {
        const TViewModel none = ViewModelOf(TChartView::Time, method);
        EXPECT_EQ(none.Title, QStringLiteral("Оценка c · n·log₂ n: нет испытаний"));
        EXPECT_FALSE(none.Model);
        const TViewModel fitted = ViewModelOf(TChartView::Time, method, fit);
        EXPECT_EQ(fitted.Title, QStringLiteral("Оценка: 12 мкс · n·log₂ n (отклонение 3 %)"));
        ASSERT_TRUE(fitted.Model);
        for (const std::int64_t n : {0, 1, 2, 450, 1000000}) {
            EXPECT_EQ(fitted.Model(n), double(0.0123L * kelvaro::NLog2N(n))) << n;
        }
        EXPECT_EQ(fitted.Tooltip(450, 1.5), QStringLiteral("n = 450\nc · n·log₂ n = 1,500 мс"));
        EXPECT_EQ(fitted.Tooltip(0, 0), QStringLiteral("n = 0"));
    }
}

// Another method's models name the method instead of a closed form, and count its
// runs: the legend's entries and the tooltips as the window writes them.
TEST(ViewModelsTest, AnotherMethodsModelsNameTheMethod) {
    struct Case {
        TSortMethod Method;
        TChartView View;
        const char* Title;
        std::int64_t N;
        double Value;
        const char* Tooltip;
    };
    TSortMethod blocks;  // straight runs
    blocks.Ways = 4;
    blocks.Block = 64;
    TSortMethod memory = blocks;
    memory.Runs = TInitialRuns::InMemory;
    memory.Memory = 100;
    memory.Block = 1;
    TSortMethod polyphase;
    polyphase.Ways = 3;
    polyphase.Runs = TInitialRuns::Natural;
    polyphase.Scheme = TMergeScheme::Polyphase;
    const Case cases[] = {
        {blocks, TChartView::Passes, "Теоретическое значение", 450, 4.4, "n = 450\nlog₄ n = 4,400"},
        {blocks, TChartView::Calls, "Модель вызовов: 4 пути, блок 64", 450, 120, "n = 450\nвызовы = 120"},
        {blocks, TChartView::Bytes, "Модель байтов: 4 пути", 450, 9000, "n = 450\nбайты = 9000"},
        {blocks, TChartView::Copies, "Модель копий: 4 пути", 450, 10, "n = 450\nкопий = 10,00"},
        {blocks, TChartView::Moves, "Модель пересылок: 4 пути", 450, 4500, "n = 450\nпересылки = 4500"},
        {blocks, TChartView::Comparisons, "Граница сравнений сверху: 4 пути", 450, 6750,
         "n = 450\nсравнения ≤ 6750\n(граница сверху: не больше k − 1 сравнений на каждое значение слияния и "
         "сравнения образования серий)"},
        {memory, TChartView::Passes, "Теоретическое значение", 90, 0,
         "n = 90\nlog₄(n/M) = 0,000\nM ≥ n: все значения в памяти, одна серия, слияния нет"},
        {polyphase, TChartView::Passes, "Модель фаз: многофазное слияние, 3 пути", 450, 5,
         "n = 450\nфаз = 5\n(для ожидаемого числа серий на случайных данных)"},
        {polyphase, TChartView::Calls, "Модель вызовов: многофазное слияние, 3 пути", 450, 7, "n = 450\nвызовы = 7"},
    };
    for (const Case& c : cases) {
        const TViewModel model = ViewModelOf(c.View, c.Method);
        EXPECT_EQ(model.Title, QString::fromUtf8(c.Title));
        EXPECT_EQ(model.Tooltip(c.N, c.Value), QString::fromUtf8(c.Tooltip));
        EXPECT_EQ(model.Tooltip(0, 0), QStringLiteral("n = 0"));
    }
    // The curves are TestCost's for the runs the method forms.
    for (const TSortMethod& method : {blocks, memory, polyphase}) {
        for (const std::int64_t n : {1, 2, 99, 100, 101, 450, 5000}) {
            const kelvaro::TMethodCost cost = kelvaro::TestCost(n, method, kelvaro::ExpectedInitialRuns(n, method));
            EXPECT_EQ(ViewModelOf(TChartView::Calls, method).Model(n), double(cost.Calls)) << n;
            EXPECT_EQ(ViewModelOf(TChartView::Moves, method).Model(n), double(cost.Written)) << n;
            EXPECT_EQ(ViewModelOf(TChartView::Copies, method).Model(n), double(cost.Written) / double(n)) << n;
        }
    }
    EXPECT_EQ(PassesFormula(memory), QStringLiteral("log₄(n/M)"));
    EXPECT_EQ(PassesFormula(polyphase), QString());
}

}  // namespace

// One row a view, in the order of the chart's menu, each with its own command-line word
// and its texts; a test's measured value in each view is the row's field it names.
TEST(ViewModelsTest, OneRowAViewInTheMenusOrder) {
    const std::vector<std::string> words = {"passes", "calls", "bytes", "time", "copies", "comparisons", "moves",
                                            "runs", "transfers", "disk"};
    ASSERT_EQ(ViewRows().size(), std::size(AllChartViews));
    ASSERT_EQ(ViewRows().size(), words.size());
    kelvaro::TTestRow row;
    row.N = 1000;
    row.Passes = 3;
    row.Calls = 11;
    row.Bytes = 12;
    row.Milliseconds = 1.5;
    row.Written = 4000;
    row.Comparisons = 13;
    row.Transfers.Reads = 5;
    row.Transfers.Writes = 6;
    const double measured[] = {3, 11, 12, 1.5, 4, 13, 4000, 0, 11, 1.5};
    for (std::size_t i = 0; i < ViewRows().size(); ++i) {
        const TViewRow& view = ViewRows()[i];
        EXPECT_EQ(view.View, AllChartViews[i]);
        EXPECT_EQ(&ViewRowOf(view.View), &view);
        EXPECT_EQ(view.Word, words[i]);
        EXPECT_EQ(ViewName(view.View), QCoreApplication::translate("ChartViews", view.Name));
        EXPECT_FALSE(ViewName(view.View).isEmpty()) << view.Word;
        EXPECT_FALSE(MeasuredTitle(view.View).isEmpty()) << view.Word;
        EXPECT_EQ(MeasuredValue(view.View, row), measured[i]) << view.Word;
        EXPECT_EQ(IsCurveView(view.View), view.View != TChartView::RunLengths) << view.Word;
        EXPECT_EQ(CountsWholeThings(view.View),
                  view.View != TChartView::Time && view.View != TChartView::Copies && view.View != TChartView::Disk)
            << view.Word;
    }
}
