#include "Report.h"

#include "Comparison.h"
#include "MethodNames.h"
#include "NumberText.h"
#include "PhaseTable.h"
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

// Lines, a chart and a table put on pages one below the other, a new page where the
// next one doesn't fit. The device is drawn on in its own units at 96 dpi, the
// chart's pixels: its fonts come out as on the screen.
class TPages {
public:
    TPages(QPagedPaintDevice& device, QCPPainter& painter) : Device_(device), Painter_(painter) {}

    double Width() const { return Device_.width(); }
    double Bottom() const { return Device_.height(); }

    // Room for height more below; else a new page.
    void Need(double height) {
        if (Y_ > 0 && Y_ + height > Bottom()) {
            Device_.newPage();
            Y_ = 0;
        }
    }
    // A paragraph in font, wrapped to the page's width.
    void Paragraph(const QString& text, const QFont& font, double spaceAfter = 0) {
        Painter_.setFont(font);
        const QRectF bounds = Painter_.boundingRect(QRectF(0, 0, Width(), 1e6), Qt::TextWordWrap, text);
        Need(bounds.height());
        Painter_.drawText(QRectF(0, Y_, Width(), bounds.height()), Qt::TextWordWrap, text);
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
    // A table of cells (the first row its header), each column as wide as its widest
    // cell, the header wrapped within it; the font shrinks until every column fits.
    // Numbers are right-aligned, the column textColumn (none when -1) left.
    void Table(const std::vector<QStringList>& rows, QFont font, int textColumn = -1) {
        if (rows.empty()) {
            return;
        }
        const int columns = int(rows.front().size());
        const double gap = 8;
        std::vector<double> widths;
        for (;;) {
            widths.assign(std::size_t(columns), 0);
            const QFontMetricsF metrics(font, &Device_);
            QFont boldFont = font;
            boldFont.setBold(true);
            const QFontMetricsF boldMetrics(boldFont, &Device_);
            for (std::size_t r = 0; r < rows.size(); ++r) {
                for (int c = 0; c < columns && c < rows[r].size(); ++c) {
                    double width = 0;
                    if (r == 0) {  // the header wraps, in bold: its longest word counts
                        for (const QString& word : rows[r][c].split(QLatin1Char(' '))) {
                            width = std::max(width, boldMetrics.horizontalAdvance(word) + 1);
                        }
                    } else {
                        width = metrics.horizontalAdvance(rows[r][c]);
                    }
                    widths[std::size_t(c)] = std::max(widths[std::size_t(c)], width);
                }
            }
            double total = gap * (columns - 1);
            for (const double width : widths) {
                total += width;
            }
            if (total <= Width() || font.pointSizeF() <= 4) {
                // The room left over goes to the columns alike, so the header wraps less.
                const double extra = std::max(0.0, (Width() - total) / columns);
                for (double& width : widths) {
                    width += std::min(extra, width);
                }
                break;
            }
            font.setPointSizeF(font.pointSizeF() * 0.9);
        }
        QFont bold = font;
        bold.setBold(true);
        const double line = QFontMetricsF(font, &Device_).lineSpacing();
        const auto header = [&] {
            Painter_.setFont(bold);
            double height = line;
            for (int c = 0; c < columns; ++c) {
                height = std::max(height, Painter_
                                              .boundingRect(QRectF(0, 0, widths[std::size_t(c)], 1e6),
                                                            Qt::TextWordWrap, rows.front()[c])
                                              .height());
            }
            Need(height + 2 * line);
            Row(rows.front(), widths, gap, height, Qt::TextWordWrap | Qt::AlignBottom, textColumn);
            Painter_.drawLine(QPointF(0, Y_ + 1), QPointF(Width(), Y_ + 1));
            Y_ += 3;
            Painter_.setFont(font);
        };
        header();
        for (std::size_t r = 1; r < rows.size(); ++r) {
            if (Y_ + line > Bottom()) {
                Device_.newPage();
                Y_ = 0;
                header();
            }
            Row(rows[r], widths, gap, line, Qt::AlignVCenter, textColumn);
        }
    }

private:
    void Row(const QStringList& cells, const std::vector<double>& widths, double gap, double height, int flags,
             int textColumn) {
        double x = 0;
        for (int c = 0; c < int(widths.size()) && c < cells.size(); ++c) {
            const bool text = c == textColumn;
            Painter_.drawText(QRectF(x, Y_, widths[std::size_t(c)], height),
                              flags | (text ? Qt::AlignLeft : Qt::AlignRight), cells[c]);
            x += widths[std::size_t(c)] + gap;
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
    QFont heading = body;
    heading.setBold(true);
    heading.setPointSizeF(12);
    QFont title = heading;
    title.setPointSizeF(15);
    const double line = QFontMetricsF(body, &device).lineSpacing();

    pages.Paragraph(QCoreApplication::translate("Report", "Отчёт о серии испытаний"), title, line / 2);
    pages.Paragraph(QCoreApplication::translate("Report", "Программа: kelvaro %1").arg(QStringLiteral(KELVARO_VERSION)), body);
    pages.Paragraph(QCoreApplication::translate("Report", "Дата: %1").arg(QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm"))),
                    body);
    for (const QString& fact : MachineLines(QDir::currentPath())) {
        pages.Paragraph(fact, body);
    }
    pages.Space(line / 2);

    // The run on the chart as it ran; before any, the one the controls would start.
    const TRunRecord& run = chart.Run() != nullptr ? *chart.Run() : next;
    const TMethodChoice& choice = run.Run;
    pages.Paragraph(QCoreApplication::translate("Report", "Настройки"), heading, line / 4);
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
    pages.Paragraph(QCoreApplication::translate("Report", "Метод: %1").arg(RunName(choice.Method, run.FirstShape())),
                    body);
    for (const TRunRecord::TDataChange& change : run.DataChanges()) {
        pages.Paragraph(QCoreApplication::translate("Report", "Метод с теста %1: %2")
                            .arg(change.Test)
                            .arg(RunName(choice.Method, change.Shape)),
                        body);
    }
    pages.Paragraph(choice.FillNumber() ? QCoreApplication::translate("Report", "Начальное число: %1").arg(*choice.FillNumber())
                                        : QCoreApplication::translate("Report", "Начальное число: из часов"),
                    body);
    const auto& kept = chart.KeptRuns().Runs();
    if (!kept.empty()) {
        pages.Paragraph(QCoreApplication::translate("Report", "Прошлые серии:"), body);
        for (const TKeptRuns::TRun& past : kept) {
            pages.Paragraph(QStringLiteral("— ") + past.Name, body);
        }
    }
    pages.Space(line / 2);

    pages.Paragraph(QCoreApplication::translate("Report", "График: %1").arg(ViewName(chart.View())), heading, line / 4);
    pages.Chart(*chart.Chart());
    pages.Space(line / 2);
    // The methods on the chart side by side, below it: the chart keeps its first page.
    if (const TComparison comparison = CompareRuns(chart); !comparison.Cells.empty()) {
        pages.Paragraph(ComparisonTitle(), heading, line / 4);
        for (const QString& method : comparison.Methods) {
            pages.Paragraph(method, body);
        }
        pages.Table(comparison.Cells, body);
        pages.Paragraph(comparison.Note, body, line / 2);
    }

    pages.Paragraph(QCoreApplication::translate("Report", "Модели"), heading, line / 4);
    const auto fit = chart.TimeFit();
    for (const TChartView view : AllChartViews) {
        if (!IsCurveView(view)) {
            continue;  // the run lengths' histogram has a theory, not a model over n
        }
        QString model = ViewModelOf(view, choice.Method, fit).Title;
        if (const QString formula = PassesFormula(choice.Method); view == TChartView::Passes && !formula.isEmpty()) {
            model += QStringLiteral(", ") + formula;
        }
        pages.Paragraph(ViewName(view) + QStringLiteral(": ") + model, body);
    }
    pages.Space(line / 2);

    pages.Paragraph(QCoreApplication::translate("Report", "Таблица испытаний"), heading, line / 4);
    const TRunTable all = chart.AllRuns();
    if (all.IsEmpty()) {
        pages.Paragraph(QCoreApplication::translate("Report", "Испытаний ещё не было."), body);
    } else {
        pages.Table(all.TextCells(), body, all.NameColumn());
    }
    // The phases of the last test of the run on the chart, as a lab's table of its files.
    if (!run.LastPhases.empty()) {
        pages.Space(line / 2);
        pages.Paragraph(QCoreApplication::translate("Report", "Фазы последнего теста"), heading, line / 4);
        pages.Table(PhaseCells(run.LastPhases), body, 0);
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
