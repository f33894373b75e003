#include "MethodTexts.h"

#include "MethodModels.h"
#include "NumberText.h"
#include "RunTime.h"

#include <QCoreApplication>
#include <QSettings>
#include <algorithm>
#include <cmath>

using kelvaro::TDataShape;
using kelvaro::TInitialRuns;
using kelvaro::TSortMethod;

namespace {

// The runs' names in a line of text, after the ways.
QString RunsInLine(const TSortMethod& method) {
    switch (method.Runs) {
    case TInitialRuns::Straight:
        break;
    case TInitialRuns::Natural:
        return QCoreApplication::translate("MethodTexts", "естественные серии");
    case TInitialRuns::InMemory:
        return QCoreApplication::translate("MethodTexts", "сортировка в памяти (M = %1)").arg(method.Memory);
    case TInitialRuns::Replacement:
        return QCoreApplication::translate("MethodTexts", "выбор с замещением (M = %1)").arg(method.Memory);
    }
    return QString();
}

QString ShapeInLine(TDataShape shape) {
    switch (shape) {
    case TDataShape::Random:
        break;
    case TDataShape::Descending:
        return QCoreApplication::translate("MethodTexts", "по убыванию");
    case TDataShape::Ascending:
        return QCoreApplication::translate("MethodTexts", "по возрастанию");
    case TDataShape::NearlySorted:
        return QCoreApplication::translate("MethodTexts", "почти упорядоченные");
    case TDataShape::FewDistinct:
        return QCoreApplication::translate("MethodTexts", "мало различных");
    }
    return QCoreApplication::translate("MethodTexts", "случайные");
}

// "2 пути", "5 путей": the ways with the noun's form for the number.
QString Ways(int ways) {
    return (ways >= 2 && ways <= 4 ? QCoreApplication::translate("MethodTexts", "%1 пути")
                                   : QCoreApplication::translate("MethodTexts", "%1 путей"))
        .arg(ways);
}

// ", блок 64" for a block of more than one value.
QString BlockInLine(const TSortMethod& method) {
    return method.Block > 1 ? QCoreApplication::translate("MethodTexts", ", блок %1").arg(method.Block) : QString();
}

// The base k logarithm's subscript: "log₄", "log₁₆".
QString LogName(int ways) {
    static const QChar digits[] = {u'₀', u'₁', u'₂', u'₃', u'₄', u'₅', u'₆', u'₇', u'₈', u'₉'};
    QString name = QStringLiteral("log");
    for (const QChar c : QString::number(ways)) {
        name += digits[c.digitValue()];
    }
    return name;
}

// The argument of the passes' logarithm: R(n) as a formula.
QString RunsFormula(const TSortMethod& method) {
    switch (method.Runs) {
    case TInitialRuns::Straight:
        break;
    case TInitialRuns::Natural:
        return QStringLiteral("((n + 1)/2)");
    case TInitialRuns::InMemory:
        return QStringLiteral("(n/M)");
    case TInitialRuns::Replacement:
        return QStringLiteral("(n/2M)");
    }
    return QStringLiteral(" n");
}

// R(n) of the passes' curve, continuous in n.
long double CurveRuns(std::int64_t n, const TSortMethod& method) {
    switch (method.Runs) {
    case TInitialRuns::Straight:
        break;
    case TInitialRuns::Natural:
        return (n + 1) / 2.0L;
    case TInitialRuns::InMemory:
        return n / static_cast<long double>(method.Memory);
    case TInitialRuns::Replacement:
        return n / (2.0L * method.Memory);
    }
    return n;
}

}  // namespace

QStringList InitialRunsNames() {
    return {QCoreApplication::translate("MethodTexts", "Прямое слияние"),
            QCoreApplication::translate("MethodTexts", "Естественные серии"),
            QCoreApplication::translate("MethodTexts", "Сортировка в памяти"),
            QCoreApplication::translate("MethodTexts", "Выбор с замещением")};
}

QStringList DataShapeNames() {
    return {QCoreApplication::translate("MethodTexts", "Случайные"),
            QCoreApplication::translate("MethodTexts", "По возрастанию"),
            QCoreApplication::translate("MethodTexts", "Почти упорядоченные"),
            QCoreApplication::translate("MethodTexts", "Мало различных")};
}

QString MethodTitle(const TMethodChoice& choice) {
    if (choice.IsDefault()) {
        return QString();
    }
    QString line = QCoreApplication::translate("MethodTexts", "%1-путевое слияние").arg(choice.Method.Ways);
    const QString runs = RunsInLine(choice.Method);
    if (!runs.isEmpty()) {
        line += QStringLiteral(", ") + runs;
    }
    line += BlockInLine(choice.Method);
    if (choice.Shape != TDataShape::Random) {
        line += QCoreApplication::translate("MethodTexts", ", данные: ") + ShapeInLine(choice.Shape);
    }
    return line;
}

QString RunName(const TSortMethod& method, TDataShape shape) {
    QString name = Ways(method.Ways);
    const QString runs = RunsInLine(method);
    if (!runs.isEmpty()) {
        name += QStringLiteral(", ") + runs;
    }
    return name + BlockInLine(method) + QStringLiteral(", ") + ShapeInLine(shape);
}

bool IsPlainRow(const kelvaro::TTestRow& row) {
    return row.Method.IsDefault() && (row.Shape == TDataShape::Random || row.Shape == TDataShape::Descending);
}

TModel MethodViewModel(TChartView view, const std::optional<kelvaro::TNLogNFit>& fit, const TSortMethod& method) {
    if (method.IsDefault() || view == TChartView::Time) {
        return ViewModel(view, fit);
    }
    switch (view) {
    case TChartView::Passes: {
        const long double base = kelvaro::Log2(method.Ways);
        return [method, base](std::int64_t n) {
            const long double runs = CurveRuns(n, method);
            return n < 1 || runs <= 1 ? 0.0 : double(kelvaro::Log2(runs) / base);
        };
    }
    case TChartView::Calls:
        return [method](std::int64_t n) {
            return double(kelvaro::TestCost(n, method, kelvaro::InitialRunsFor(n, method)).Calls);
        };
    case TChartView::Bytes:
        return [method](std::int64_t n) {
            return double(kelvaro::TestCost(n, method, kelvaro::InitialRunsFor(n, method)).Bytes);
        };
    case TChartView::Comparisons:
        return [method](std::int64_t n) {
            return double(kelvaro::TestCost(n, method, kelvaro::InitialRunsFor(n, method)).Comparisons);
        };
    case TChartView::Moves:
        return [method](std::int64_t n) {
            return double(kelvaro::TestCost(n, method, kelvaro::InitialRunsFor(n, method)).Written);
        };
    case TChartView::RunLengths:
    case TChartView::Time:
        break;
    }
    return ViewModel(view, fit);
}

QString MethodModelTitle(TChartView view, const std::optional<kelvaro::TNLogNFit>& fit, const TSortMethod& method) {
    if (method.IsDefault() || view == TChartView::Time) {
        return ModelTitle(view, fit);
    }
    switch (view) {
    case TChartView::Passes:
        return ModelTitle(view, fit);
    case TChartView::Calls:
        return QCoreApplication::translate("MethodTexts", "Модель вызовов: ") + Ways(method.Ways) + BlockInLine(method);
    case TChartView::Bytes:
        return QCoreApplication::translate("MethodTexts", "Модель байтов: ") + Ways(method.Ways);
    case TChartView::Comparisons:
        return QCoreApplication::translate("MethodTexts", "Граница сравнений сверху: ") + Ways(method.Ways);
    case TChartView::Moves:
        return QCoreApplication::translate("MethodTexts", "Модель пересылок: ") + Ways(method.Ways);
    case TChartView::RunLengths:
    case TChartView::Time:
        break;
    }
    return ModelTitle(view, fit);
}

QString MethodModelTooltip(TChartView view, std::int64_t n, double value, const TSortMethod& method) {
    if (method.IsDefault() || view == TChartView::Time || n == 0) {
        return ModelTooltip(view, n, value);
    }
    if (view == TChartView::Passes) {
        QString text = QStringLiteral("n = %1\n%2%3 = %4")
                           .arg(n)
                           .arg(LogName(method.Ways), RunsFormula(method), DecimalComma(value, 3));
        if (method.RunsFromData()) {
            text += QCoreApplication::translate("MethodTexts", "\n(для ожидаемого числа серий на случайных данных)");
        }
        return text;
    }
    if (view == TChartView::Comparisons) {
        return QCoreApplication::translate(
                   "MethodTexts",
                   "n = %1\nсравнения ≤ %2\n(граница сверху: не больше k − 1 сравнений на каждое значение "
                   "слияния и сравнения образования серий)")
            .arg(n)
            .arg(QString::number(value, 'f', 0));
    }
    QString quantity = QCoreApplication::translate("MethodTexts", "байты");
    if (view == TChartView::Calls) {
        quantity = QCoreApplication::translate("MethodTexts", "вызовы");
    } else if (view == TChartView::Moves) {
        quantity = QCoreApplication::translate("MethodTexts", "пересылки");
    }
    return QStringLiteral("n = %1\n%2 = %3").arg(n).arg(quantity, QString::number(value, 'f', 0));
}

QString RunLengthsTitle(const kelvaro::TRunHistogram& runs) {
    if (runs.Method.UsesMemory()) {
        const double memory = runs.Method.Memory;
        return QCoreApplication::translate("MethodTexts", "Последний опыт: серий %1, первая %2M, далее %3M")
            .arg(runs.Runs)
            .arg(DecimalComma(double(runs.First) / memory, 2), DecimalComma(runs.MeanAfterFirst() / memory, 2));
    }
    return QCoreApplication::translate("MethodTexts", "Последний опыт: серий %1, средняя длина %2")
        .arg(runs.Runs)
        .arg(DecimalComma(runs.Mean(), 2));
}

QString RunLengthsTheoryTitle(const TSortMethod& method) {
    switch (method.Runs) {
    case TInitialRuns::Replacement:
        return QCoreApplication::translate("MethodTexts", "Теория на случайных: первая ≈ (e − 1)M, далее 2M");
    case TInitialRuns::Natural:
        return QCoreApplication::translate("MethodTexts", "Теория на случайных: средняя длина 2");
    case TInitialRuns::InMemory:
        return QCoreApplication::translate("MethodTexts", "Теория: все серии по M, последняя — остаток");
    case TInitialRuns::Straight:
        break;
    }
    return QCoreApplication::translate("MethodTexts", "Теория: все серии длиной 1");
}

QString RunLengthsBinText(const kelvaro::TRunHistogram& runs, std::uint64_t bin) {
    const std::uint64_t from = bin * runs.Width + 1;
    const std::uint64_t to = from + runs.Width - 1;
    const quint64 count = bin < runs.Counts.size() ? runs.Counts[bin] : 0;
    if (from == to) {
        return QCoreApplication::translate("MethodTexts", "Длина %1: серий %2").arg(from).arg(count);
    }
    return QCoreApplication::translate("MethodTexts", "Длины %1 … %2: серий %3").arg(from).arg(to).arg(count);
}

TMethodChoice LoadMethodChoice() {
    QSettings settings(QStringLiteral("kelvaro"), QStringLiteral("kelvaro"));
    TMethodChoice choice;
    choice.Method.Ways = settings.value(QStringLiteral("method/ways"), 2).toInt();
    choice.Method.Runs = TInitialRuns(std::clamp(settings.value(QStringLiteral("method/runs"), 0).toInt(), 0, 3));
    choice.Method.Memory = settings.value(QStringLiteral("method/memory"), 1024).toInt();
    choice.Method.Block = settings.value(QStringLiteral("method/block"), 1).toInt();
    const int shape = settings.value(QStringLiteral("method/data"), 0).toInt();
    choice.Shape = DialogShapes[std::clamp(shape, 0, int(std::size(DialogShapes)) - 1)];
    if (choice.Method.Memory < kelvaro::MinMemory || choice.Method.Memory > kelvaro::MaxMemory) {
        choice.Method.Memory = TSortMethod{}.Memory;
    }
    try {
        kelvaro::CheckSortMethod(choice.Method);
    } catch (const std::exception&) {
        return TMethodChoice{};  // a setting out of range: the default, not half of it
    }
    return choice;
}

void SaveMethodChoice(const TMethodChoice& choice) {
    QSettings settings(QStringLiteral("kelvaro"), QStringLiteral("kelvaro"));
    settings.setValue(QStringLiteral("method/ways"), choice.Method.Ways);
    settings.setValue(QStringLiteral("method/runs"), int(choice.Method.Runs));
    settings.setValue(QStringLiteral("method/memory"), choice.Method.Memory);
    settings.setValue(QStringLiteral("method/block"), choice.Method.Block);
    const auto at = std::find(std::begin(DialogShapes), std::end(DialogShapes), choice.Shape);
    settings.setValue(QStringLiteral("method/data"), int(at - std::begin(DialogShapes)));
}
