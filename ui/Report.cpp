#include "Report.h"

#include "Comparison.h"
#include "MethodNames.h"
#include "NumberText.h"
#include "MethodTable.h"
#include "PhaseTable.h"
#include "ReportText.h"
#include "RunTable.h"
#include "ViewModels.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QStorageInfo>
#include <QSysInfo>
#include <algorithm>
#include <stdexcept>
#include <thread>
#include <vector>

#ifndef KELVARO_VERSION
#define KELVARO_VERSION "0"
#endif

namespace {

// The processor's name as the kernel gives it, empty when it can't be told.
QString ProcessorName() {
    QFile info(QStringLiteral("/proc/cpuinfo"));
    if (!info.open(QIODevice::ReadOnly | QIODevice::Text)) {
        return QString();
    }
    for (const QByteArray& line : info.readAll().split('\n')) {
        if (line.startsWith("model name")) {
            const qsizetype colon = line.indexOf(':');
            if (colon >= 0) {
                return QString::fromUtf8(line.mid(colon + 1)).simplified();
            }
        }
    }
    return QString();
}

// Lines, a chart and tables put on pages one below the other, a new page where the
// next one doesn't fit. The device is drawn on in its own units at 96 dpi, the
// chart's pixels: its fonts come out as on the screen, a point size as on paper.
class TPages {
public:
    TPages(QPagedPaintDevice& device, QCPPainter& painter) : Device_(device), Painter_(painter) {}

    double Width() const { return Device_.width(); }
    double Bottom() const { return Device_.height(); }

    // Room for height more below; else a new page.
    void Need(double height) {
        if (Y_ > 0 && Y_ + height > Bottom()) {
            NewPage();
        }
    }
    // What follows starts a page of its own (nothing when the page is still empty).
    void NewPage() {
        if (Y_ > 0) {
            Device_.newPage();
            Y_ = 0;
        }
    }
    // A paragraph in font, wrapped to the page's width less indent, indent from the left.
    void Paragraph(const QString& text, const QFont& font, double spaceAfter = 0, double indent = 0) {
        Painter_.setFont(font);
        const double width = Width() - indent;
        const QRectF bounds = Painter_.boundingRect(QRectF(0, 0, width, 1e6), Qt::TextWordWrap, text);
        Need(bounds.height());
        Painter_.drawText(QRectF(indent, Y_, width, bounds.height()), Qt::TextWordWrap, text);
        Y_ += bounds.height() + spaceAfter;
    }
    void Space(double height) { Y_ += height; }
    // The chart scaled to the page's width (and no taller than the page), as vectors.
    void Chart(TChart& chart) {
        const double scale = std::min(Width() / chart.width(), Bottom() * 0.9 / chart.height());
        Need(chart.height() * scale);
        Painter_.save();
        Painter_.translate(0, Y_);
        Painter_.scale(scale, scale);
        chart.PaintVector(Painter_);
        Painter_.restore();
        Y_ += chart.height() * scale;
    }
    // A table of cells (the first row its header) in font, whatever its width: each
    // column as wide as its widest cell, the header wrapped within it, the header again
    // on each page the table runs on to. Numbers are right-aligned, the columns of
    // text (textColumns) left and wrapped where they must be. Columns that don't
    // fit the page's width go on in parts after it, each part led by the first column
    // (the test's n, the phase) and headed by part (its number and the parts, "%1", "%2").
    void Table(const std::vector<QStringList>& rows, const QFont& font, const std::vector<int>& textColumns,
               const QString& part) {
        if (rows.empty()) {
            return;
        }
        const int columns = int(rows.front().size());
        QFont bold = font;
        bold.setBold(true);
        const QFontMetricsF metrics(font, &Device_);
        const QFontMetricsF boldMetrics(bold, &Device_);
        std::vector<double> widths(std::size_t(columns), 0);
        for (std::size_t r = 0; r < rows.size(); ++r) {
            for (int c = 0; c < columns && c < rows[r].size(); ++c) {
                double width = 0;
                if (r == 0) {  // the header wraps, in bold: its longest word counts
                    for (const QString& word : rows[r][c].split(QLatin1Char(' '))) {
                        width = std::max(width, boldMetrics.horizontalAdvance(word) + 1);
                    }
                } else {
                    width = metrics.horizontalAdvance(rows[r][c]) + 1;
                }
                widths[std::size_t(c)] = std::max(widths[std::size_t(c)], width);
            }
        }
        // The parts: the first column, then as many more as fit beside it.
        std::vector<std::vector<int>> parts;
        std::vector<int> current{0};
        double used = widths[0];
        for (int c = 1; c < columns; ++c) {
            if (current.size() > 1 && used + Gap + widths[std::size_t(c)] > Width()) {
                parts.push_back(current);
                current = {0};
                used = widths[0];
            }
            current.push_back(c);
            used += Gap + widths[std::size_t(c)];
        }
        parts.push_back(current);
        const double line = metrics.lineSpacing();
        for (std::size_t p = 0; p < parts.size(); ++p) {
            std::vector<double> partWidths;
            double total = Gap * double(parts[p].size() - 1);
            for (const int c : parts[p]) {
                partWidths.push_back(widths[std::size_t(c)]);
                total += partWidths.back();
            }
            if (total > Width()) {  // one wide column of text beside the first: it wraps
                partWidths.back() = std::max(line, partWidths.back() - (total - Width()));
            } else {
                // The room left over goes to the columns alike, so the header wraps less.
                const double extra = (Width() - total) / double(partWidths.size());
                for (double& width : partWidths) {
                    width += std::min(extra, width);
                }
            }
            if (parts.size() > 1) {
                Need(4 * line);
                Painter_.setFont(font);
                Paragraph(part.arg(p + 1).arg(parts.size()), font, line / 4);
            }
            const auto cellsOf = [&](const QStringList& row) {
                QStringList cells;
                for (const int c : parts[p]) {
                    cells << (c < row.size() ? row[c] : QString());
                }
                return cells;
            };
            std::vector<bool> text;  // each column of the part: whether it holds text
            for (const int c : parts[p]) {
                text.push_back(std::find(textColumns.begin(), textColumns.end(), c) != textColumns.end());
            }
            const QStringList head = cellsOf(rows.front());
            const auto header = [&] {
                Painter_.setFont(bold);
                const double height = RowHeight(head, partWidths, line, std::vector<bool>(text.size(), true));
                Need(height + 2 * line);
                Row(head, partWidths, height, Qt::TextWordWrap | Qt::AlignBottom, text);
                Painter_.drawLine(QPointF(0, Y_ + 1), QPointF(Width(), Y_ + 1));
                Y_ += 3;
                Painter_.setFont(font);
            };
            header();
            for (std::size_t r = 1; r < rows.size(); ++r) {
                const QStringList cells = cellsOf(rows[r]);
                const double height = RowHeight(cells, partWidths, line, text);
                if (Y_ + height > Bottom()) {
                    Device_.newPage();
                    Y_ = 0;
                    header();
                }
                Row(cells, partWidths, height, Qt::AlignTop | Qt::TextWordWrap, text);
            }
            Space(line);
        }
    }

private:
    static constexpr double Gap = 8;

    // The height of a row: one line, or its wrapped cells' (those of the columns
    // wrapped, every one for the header).
    double RowHeight(const QStringList& cells, const std::vector<double>& widths, double line,
                     const std::vector<bool>& wrapped) {
        double height = line;
        for (int c = 0; c < int(widths.size()) && c < cells.size(); ++c) {
            if (wrapped[std::size_t(c)]) {
                height = std::max(height, Painter_
                                              .boundingRect(QRectF(0, 0, widths[std::size_t(c)], 1e6),
                                                            Qt::TextWordWrap, cells[c])
                                              .height());
            }
        }
        return height;
    }
    void Row(const QStringList& cells, const std::vector<double>& widths, double height, int flags,
             const std::vector<bool>& textColumns) {
        double x = 0;
        for (int c = 0; c < int(widths.size()) && c < cells.size(); ++c) {
            const bool text = textColumns[std::size_t(c)];
            Painter_.drawText(QRectF(x, Y_, widths[std::size_t(c)], height),
                              flags | (text ? Qt::AlignLeft : Qt::AlignRight), cells[c]);
            x += widths[std::size_t(c)] + Gap;
        }
        Y_ += height;
    }

    QPagedPaintDevice& Device_;
    QCPPainter& Painter_;
    double Y_ = 0;
};

}  // namespace

QString ReportFailText() { return QCoreApplication::translate("Report", "Не удалось сохранить отчёт в файл"); }

QStringList MachineLines(const QString& folder) {
    const QString unknown = QCoreApplication::translate("Report", "не удалось узнать");
    QStringList lines;
    const QString processor = ProcessorName();
    lines << QCoreApplication::translate("Report", "Процессор: %1").arg(processor.isEmpty() ? unknown : processor);
    const unsigned cores = std::thread::hardware_concurrency();
    lines << QCoreApplication::translate("Report", "Ядер: %1").arg(cores > 0 ? QString::number(cores) : unknown);
    lines << QCoreApplication::translate("Report", "Ядро системы: %1 %2").arg(QSysInfo::kernelType(), QSysInfo::kernelVersion());
    const QStorageInfo storage(folder);
    if (storage.isValid()) {
        lines << QCoreApplication::translate("Report", "Рабочая папка: %1, файловая система %2, свободно %3")
                     .arg(QDir::toNativeSeparators(QFileInfo(folder).absoluteFilePath()),
                          QString::fromUtf8(storage.fileSystemType()), FormatBytes(storage.bytesAvailable()));
    } else {
        lines << QCoreApplication::translate("Report", "Рабочая папка: %1, файловая система: %2")
                     .arg(QDir::toNativeSeparators(QFileInfo(folder).absoluteFilePath()), unknown);
    }
    return lines;
}

bool PaintReport(QPagedPaintDevice& device, TRunChart& chart, const TRunRecord& next, bool stopped) {
    QCPPainter painter;
    if (!painter.begin(&device)) {
        return false;
    }
    TPages pages(device, painter);
    QFont body = chart.Chart()->font();
    body.setPointSizeF(10);
    // No ligatures: a reader's search, and a copy of the text, find "fi" as two letters.
    body.setStyleStrategy(QFont::StyleStrategy(body.styleStrategy() | QFont::PreferNoShaping));
    // The tables' numbers at 9 points, never smaller: a table too wide for the page goes
    // on in parts.
    QFont tableFont = body;
    tableFont.setPointSizeF(9);
    QFont heading = body;
    heading.setBold(true);
    heading.setPointSizeF(12);
    QFont title = heading;
    title.setPointSizeF(15);
    const double line = QFontMetricsF(body, &device).lineSpacing();
    const auto section = [&](const QString& name) {
        pages.Space(line / 2);
        pages.Need(4 * line);  // a heading never ends a page
        pages.Paragraph(name, heading, line / 4);
    };
    const QString part = QCoreApplication::translate("Report", "Часть %1 из %2 (столбцы, не уместившиеся по ширине, — "
                                                               "дальше, с первым столбцом)");

    pages.Paragraph(QCoreApplication::translate("Report", "Отчёт о серии испытаний"), title, line / 2);
    pages.Paragraph(QCoreApplication::translate("Report", "Программа: kelvaro %1").arg(QStringLiteral(KELVARO_VERSION)), body);
    pages.Paragraph(QCoreApplication::translate("Report", "Дата: %1").arg(QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm"))),
                    body);
    for (const QString& fact : MachineLines(QDir::currentPath())) {
        pages.Paragraph(fact, body);
    }

    // The run on the chart as it ran; before any, the one the controls would start.
    const TRunRecord& run = chart.Run() != nullptr ? *chart.Run() : next;
    const TMethodChoice& choice = run.Run;
    const kelvaro::TSortMethod& method = choice.Method;
    section(QCoreApplication::translate("Report", "Настройки"));
    pages.Paragraph(QCoreApplication::translate("Report", "Шаг тестов: %1, количество тестов: %2").arg(run.Step).arg(run.TestsCount), body);
    if (stopped) {
        const auto done = std::int32_t(run.Table.Rows().size());
        pages.Paragraph(done > 0 ? QCoreApplication::translate("Report", "Серия остановлена после теста %1 из %2")
                                       .arg(done)
                                       .arg(run.TestsCount)
                                 : QCoreApplication::translate("Report", "Серия остановлена до конца теста 1 из %1")
                                       .arg(run.TestsCount),
                        body);
    }
    // The data of the first test; a test whose data changed from the one before (the
    // worst-case box changed during the run) names its own after it.
    pages.Paragraph(QCoreApplication::translate("Report", "Метод: %1").arg(RunName(method, run.FirstShape())), body);
    for (const TRunRecord::TDataChange& change : run.DataChanges()) {
        pages.Paragraph(QCoreApplication::translate("Report", "Метод с теста %1: %2")
                            .arg(change.Test)
                            .arg(RunName(method, change.Shape)),
                        body);
    }
    pages.Paragraph(choice.FillNumber() ? QCoreApplication::translate("Report", "Начальное число: %1").arg(*choice.FillNumber())
                                        : QCoreApplication::translate("Report", "Начальное число: из часов"),
                    body);
    pages.Paragraph(QCoreApplication::translate("Report", "Схема: %1; путей k = %2; образование серий: %3%4; блок B = %5")
                        .arg(QCoreApplication::translate("MethodTexts", kelvaro::SchemeRowOf(method.Scheme).Name))
                        .arg(method.Ways)
                        .arg(QCoreApplication::translate("MethodTexts", kelvaro::FormationRowOf(method.Runs).Name),
                             method.UsesMemory() ? QStringLiteral(", M = %1").arg(method.Memory) : QString())
                        .arg(method.Block),
                    body);
    const auto& kept = chart.KeptRuns().Runs();
    if (!kept.empty()) {
        pages.Paragraph(QCoreApplication::translate("Report", "Прошлые серии:"), body);
        for (const TKeptRuns::TRun& past : kept) {
            pages.Paragraph(QStringLiteral("— ") + past.Name, body);
        }
    }

    section(QCoreApplication::translate("Report", "Метод"));
    for (const QString& paragraph : MethodDescription(method, run.FirstShape())) {
        pages.Paragraph(paragraph, body, line / 4);
    }

    // The models: the chart's legend entry of each view, then the formulas behind them,
    // with the model's figures of the run's last test (of its largest, before any).
    section(QCoreApplication::translate("Report", "Модели"));
    const auto fit = chart.TimeFit();
    for (const TChartView view : AllChartViews) {
        if (!IsCurveView(view)) {
            continue;  // the run lengths' histogram has a theory, not a model over n
        }
        QString model = ViewModelOf(view, method, fit).Title;
        if (const QString formula = PassesFormula(method); view == TChartView::Passes && !formula.isEmpty()) {
            model += QStringLiteral(", ") + formula;
        }
        pages.Paragraph(ViewName(view) + QStringLiteral(": ") + model, body);
    }
    pages.Space(line / 4);
    const std::vector<kelvaro::TTestRow>& rows = run.Table.Rows();
    const std::int64_t lastN = !rows.empty() ? rows.back().N : std::int64_t(run.Step) * run.TestsCount;
    const std::uint64_t lastRuns =
        !rows.empty() ? rows.back().InitialRuns : kelvaro::ExpectedInitialRuns(lastN, method);
    for (const QString& formula : ModelFormulas(method, lastN, lastRuns)) {
        pages.Paragraph(formula, body, line / 4);
    }

    section(QCoreApplication::translate("Report", "Измерения и модель"));
    if (rows.empty()) {
        pages.Paragraph(QCoreApplication::translate("Report", "Испытаний ещё не было."), body);
    } else {
        pages.Paragraph(FitExplanation(), body, line / 4);
        pages.Table(FitCells(rows, fit), tableFont, {}, part);
        pages.Paragraph(QCoreApplication::translate("Report", "Копии данных и проходы по Кнуту"), heading, line / 4);
        pages.Table(CopiesCells(rows), tableFont, {}, part);
    }

    const TRunTable all = chart.AllRuns();
    section(QCoreApplication::translate("Report", "Столбцы таблицы"));
    for (const QString& definition : ColumnDefinitions(all.NameColumn() >= 0)) {
        pages.Paragraph(definition, body, line / 4);
    }

    // The chart, on a page of its own.
    pages.NewPage();
    pages.Paragraph(QCoreApplication::translate("Report", "График: %1").arg(ViewName(chart.View())), heading, line / 4);
    pages.Chart(*chart.Chart());
    // The methods on the chart side by side, below it: its kept runs and the current one.
    if (const TComparison comparison = CompareRuns(chart); !comparison.Cells.empty()) {
        pages.Space(line / 2);
        pages.Paragraph(ComparisonTitle(), heading, line / 4);
        for (const QString& compared : comparison.Methods) {
            pages.Paragraph(compared, body);
        }
        pages.Table(comparison.Cells, tableFont, {}, part);
        pages.Paragraph(comparison.Note, body, line / 2);
    }

    pages.NewPage();
    pages.Paragraph(QCoreApplication::translate("Report", "Таблица испытаний"), heading, line / 4);
    if (all.IsEmpty()) {
        pages.Paragraph(QCoreApplication::translate("Report", "Испытаний ещё не было."), body);
    } else {
        pages.Table(all.TextCells(), tableFont, {all.NameColumn()}, part);
    }

    // The phases of the last test of the run on the chart, as a lab's table of its files.
    if (!run.LastPhases.empty()) {
        section(QCoreApplication::translate("Report", "Фазы последнего теста"));
        pages.Table(PhaseCells(run.LastPhases), tableFont, {0, 1, 2}, part);  // the phase, its files
    }
    return painter.end();
}

QByteArray ReportPdf(TRunChart& chart, const TRunRecord& next, const QString& path, const QString& failText,
                     bool stopped) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    bool drawn = false;
    {
        QPdfWriter pdf(&buffer);
        pdf.setResolution(96);
        pdf.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(15, 15, 15, 15),
                                      QPageLayout::Millimeter));
        pdf.setTitle(QCoreApplication::translate("Report", "Отчёт о серии испытаний"));
        pdf.setCreator(QStringLiteral("kelvaro " KELVARO_VERSION));
        drawn = PaintReport(pdf, chart, next, stopped);
    }
    if (!drawn || bytes.isEmpty()) {
        throw std::runtime_error(QStringLiteral("%1 \"%2\": %3")
                                     .arg(failText, QFileInfo(path).absoluteFilePath(),
                                          QCoreApplication::translate("SaveWhole", "не удалось нарисовать изображение"))
                                     .toStdString());
    }
    return bytes;
}
