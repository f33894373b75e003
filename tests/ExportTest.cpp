#include "CostOracles.h"
#include "ProgramTranslation.h"
#include "FormFixture.h"
#include "Icons.h"
#include "MethodDialog.h"
#include "RunCost.h"
#include "SavePictureDialog.h"
#include "SaveWhole.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QPainter>
#include <QPdfWriter>
#include <QPrintDialog>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QSvgRenderer>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QSettings>
#include <QTest>
#include <QTimer>
#include "Errors.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <map>
#include <optional>
#include <pwd.h>
#include <set>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <tuple>
#include <unistd.h>

namespace kelvaro::test {
namespace {

bool HasColour(const QImage& image, QColor colour, QRect within = {}) {
    const QRect area = within.isNull() ? image.rect() : within & image.rect();
    const QRgb wanted = colour.rgb();
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            if ((image.pixel(x, y) & 0xFFFFFF) == (wanted & 0xFFFFFF)) return true;
        }
    }
    return false;
}

bool IsBmpFile(const QString& path) {
    const std::vector<unsigned char> bytes = ReadBytes(path.toStdString());
    return bytes.size() > 54 && bytes[0] == 'B' && bytes[1] == 'M';
}

const QColor Purple(0x80, 0x00, 0x80);
const QColor Red(Qt::red);
const QColor DisketteBlue(40, 60, 160);  // colours of the export button's glyph
const QColor SunYellow(255, 210, 0);

class ExportTest : public FormFixture {
protected:
    // Clicks the export button; while the modal dialog runs, answer() acts on it.
    void ClickExport(TFormKelvaro& form, std::function<void(TSavePictureDialog*)> answer) {
        QTimer::singleShot(0, &form, [&form, answer] {
            TSavePictureDialog* dialog = Ui(form).SavePictureDialogChart;
            EXPECT_TRUE(dialog->isVisible());
            answer(dialog);
        });
        Ui(form).BitBtnSaveChartBmp->click();
    }
    QStringList FilesHere() const { return QDir(QDir::currentPath()).entryList(QDir::Files, QDir::Name); }
};

// Every entry under the current folder but the program's own files, as relative
// paths; folders end in "/".
std::set<QString> TreeHere() {
    std::set<QString> tree;
    QDirIterator it(QDir::currentPath(), QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        const QString path = QDir::current().relativeFilePath(it.filePath());
        if (!path.startsWith(QStringLiteral("TestFile.txt")) && !path.startsWith(QStringLiteral("TempFile"))) {
            tree.insert(it.fileInfo().isDir() && !it.fileInfo().isSymLink() ? path + QLatin1Char('/') : path);
        }
    }
    return tree;
}

// Removes whatever is under the current folder beyond keep (the program's own files stay).
void RemoveAllBut(const std::set<QString>& keep) {
    for (const QString& path : TreeHere()) {
        if (keep.count(path) == 0) {
            if (path.endsWith(QLatin1Char('/'))) {
                QDir(path).removeRecursively();
            } else {
                QFile::remove(path);
            }
        }
    }
}

// Types text into a file dialog's name field key by key, as a user would (the
// window active, the field focused), and presses Enter there.
void TypeNameAndEnter(QFileDialog* dialog, const QString& text) {
    dialog->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(dialog));
    auto* edit = Part<QLineEdit>(*dialog, "fileNameEdit");
    ASSERT_NE(edit, nullptr);
    edit->setFocus();
    edit->selectAll();
    for (const QChar c : text) {
        if (c.unicode() < 128) {
            QTest::keyClick(edit, char(c.unicode()));
        } else {  // QTest's key table knows ASCII only: a letter beyond it comes as its text
            QTest::sendKeyEvent(QTest::Click, edit, Qt::Key_unknown, QString(c), Qt::NoModifier);
        }
    }
    ASSERT_EQ(edit->text(), text);
    const auto* buttons = Part<QDialogButtonBox>(*dialog, "buttonBox");
    ASSERT_NE(buttons, nullptr);
    EXPECT_TRUE(buttons->button(QDialogButtonBox::Save)->isEnabled()) << text.toStdString();
    QTest::keyClick(edit, Qt::Key_Return);
}

// The two saves of the window, each through its own dialog: what it writes starts
// with magic.
struct TSaver {
    const char* name;
    QFileDialog* (*dialog)(TFormKelvaro&);
    void (*click)(TFormKelvaro&);
    void (*save)(TFormKelvaro&, const QString&);
    QString failText;
    QByteArray magic;
};
const TSaver Savers[] = {
    {"chart", [](TFormKelvaro& f) -> QFileDialog* { return Ui(f).SavePictureDialogChart; },
     [](TFormKelvaro& f) { Ui(f).BitBtnSaveChartBmp->click(); }, [](TFormKelvaro& f, const QString& n) { f.SaveChartBmp(n); },
     QStringLiteral("Не удалось сохранить график в файл"), QByteArray("BM")},
    {"table", [](TFormKelvaro& f) -> QFileDialog* { return Ui(f).SaveTableDialog; },
     [](TFormKelvaro& f) { Ui(f).ActionSaveTableCsv->trigger(); }, [](TFormKelvaro& f, const QString& n) { f.SaveTableCsv(n); },
     QStringLiteral("Не удалось сохранить таблицу в файл"), QStringLiteral("Количество данных,").toUtf8()},
    {"report", [](TFormKelvaro& f) -> QFileDialog* { return Ui(f).SaveReportDialog; },
     [](TFormKelvaro& f) { Ui(f).ActionSaveReport->trigger(); }, [](TFormKelvaro& f, const QString& n) { f.SaveReport(n); },
     QStringLiteral("Не удалось сохранить отчёт в файл"), QByteArray("%PDF-")},
};

// The print dialog's "print to file", which writes a file as the saves do: the report
// onto a printer set to PDF output into the file.
void PrintToFile(TFormKelvaro& form, const QString& name) {
    QPrinter printer(QPrinter::ScreenResolution);
    printer.setResolution(96);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(name);
    form.PrintReport(printer);
}

// Every way the window writes a file the user named: the saves and printing to a file.
const TSaver FileWriters[] = {
    Savers[0], Savers[1], Savers[2],
    {"print", nullptr, nullptr, PrintToFile, QStringLiteral("Не удалось напечатать отчёт"), QByteArray("%PDF-")},
};

bool StartsWith(const QString& path, const QByteArray& magic) {
    const std::vector<unsigned char> bytes = ReadBytes(path.toStdString());
    return bytes.size() > std::size_t(magic.size()) && std::memcmp(bytes.data(), magic.constData(), magic.size()) == 0;
}

TEST_F(ExportTest, SavesTheChartAloneAsABmpOfItsSize) {
    TFormKelvaro& form = CreateShownForm();
    // The glyph's colours are on screen, so their absence from the file means something.
    const QImage onScreen = form.RunChart().Chart()->grab().toImage();
    ASSERT_TRUE(HasColour(onScreen, DisketteBlue));

    form.SaveChartBmp(QStringLiteral("start.bmp"));
    ASSERT_TRUE(IsBmpFile(QStringLiteral("start.bmp")));
    const QImage start(QStringLiteral("start.bmp"));
    EXPECT_EQ(start.size(), QSize(832, 470));
    EXPECT_TRUE(HasColour(start, Purple));
    EXPECT_TRUE(HasColour(start, Qt::white));
    const QRect plot = form.RunChart().Chart()->axisRect()->rect();
    EXPECT_FALSE(HasColour(start, Red, plot));  // right after start-up: the theoretical curve only
    EXPECT_FALSE(HasColour(start, DisketteBlue));
    EXPECT_FALSE(HasColour(start, SunYellow));

    RunToEnd(form);
    form.SaveChartBmp(QStringLiteral("run.bmp"));
    const QImage run(QStringLiteral("run.bmp"));
    EXPECT_TRUE(HasColour(run, Red, plot));

    form.resize(1100, 900);
    QApplication::processEvents();
    form.SaveChartBmp(QStringLiteral("large.bmp"));
    EXPECT_EQ(QImage(QStringLiteral("large.bmp")).size(), form.RunChart().Chart()->size());
    EXPECT_EQ(form.RunChart().Chart()->size(), QSize(1098, 900 - 171 - 2));
    EXPECT_TRUE(Messages.isEmpty()) << Messages.join('\n').toStdString();
}

TEST_F(ExportTest, ButtonSavesToExactlyTheChosenName) {
    TFormKelvaro& form = CreateShownForm();
    const QStringList before = FilesHere();
    ClickExport(form, [](TSavePictureDialog* dialog) { dialog->reject(); });
    EXPECT_EQ(FilesHere(), before);  // cancelled: nothing written

    WriteBytes("replace.bmp", "old content");
    const struct {
        const char* typed;
        const char* written;
        const char* format;  // what is written: the extension's format, else the filter's (BMP)
    } cases[] = {{"chart", "chart", "BMP"},
                 {"picture.png", "picture.png", "PNG"},
                 {"replace.bmp", "replace.bmp", "BMP"},
                 {"photo.jpg", "photo.jpg", "BMP"}};
    for (const auto& c : cases) {
        ClickExport(form, [&](TSavePictureDialog* dialog) {
            auto* name = Part<QLineEdit>(*dialog, "fileNameEdit");
            ASSERT_NE(name, nullptr);
            name->setText(QString::fromUtf8(c.typed));  // as typed into the name field
            static_cast<QDialog*>(dialog)->accept();
        });
        EXPECT_EQ(QImageReader(QString::fromUtf8(c.written)).format(), QByteArray(c.format).toLower()) << c.written;
        EXPECT_EQ(QImage(QString::fromUtf8(c.written), c.format).size(), QSize(832, 470)) << c.written;
    }
    EXPECT_FALSE(QFile::exists(QStringLiteral("chart.bmp")));  // no extension added
    EXPECT_TRUE(Messages.isEmpty()) << Messages.join('\n').toStdString();
}

TEST_F(ExportTest, FailedSaveIsAnErrorAndLeavesTheOldFile) {
    TFormKelvaro& form = CreateShownForm();
    const QString missing = QDir::current().absoluteFilePath(QStringLiteral("no such folder/chart.bmp"));
    RunGuarded(&form, [&] { form.SaveChartBmp(QStringLiteral("no such folder/chart.bmp")); });
    ASSERT_EQ(Messages.size(), 1);
    EXPECT_TRUE(Messages.front().startsWith(QStringLiteral("Не удалось сохранить график в файл \"%1\": ").arg(missing)))
        << Messages.front().toStdString();

    // A real short write: a file size limit far below the image's size. The message
    // gives the system's reason, from the write that failed.
    Messages.clear();
    WriteBytes("keep.bmp", "old content");
    const QStringList before = FilesHere();
    {
        TFileSizeLimit limit(4096);
        RunGuarded(&form, [&] { form.SaveChartBmp(QStringLiteral("keep.bmp")); });
    }
    EXPECT_EQ(Messages, QStringList{QStringLiteral("Не удалось сохранить график в файл \"%1\": %2")
                                        .arg(QDir::current().absoluteFilePath(QStringLiteral("keep.bmp")),
                                             QStringLiteral("Файл слишком велик"))});
    EXPECT_EQ(ReadBytes("keep.bmp"), (std::vector<unsigned char>{'o', 'l', 'd', ' ', 'c', 'o', 'n', 't', 'e', 'n', 't'}));
    EXPECT_EQ(FilesHere(), before);  // no half-written file left beside it
}

// What a program (pdftotext, pdftoppm) makes of args, or none when it can't be run.
std::optional<QByteArray> RunTool(const QString& program, const QStringList& args) {
    QProcess tool;
    tool.start(program, args);
    if (!tool.waitForFinished(120000) || tool.exitStatus() != QProcess::NormalExit || tool.exitCode() != 0) {
        return std::nullopt;
    }
    return tool.readAllStandardOutput();
}
bool HasTool(const char* name) { return !QStandardPaths::findExecutable(QString::fromLatin1(name)).isEmpty(); }

// The text of a PDF file, by pdftotext.
QString PdfText(const QString& path) {
    const auto text = RunTool(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
    return text ? QString::fromUtf8(*text) : QString();
}
// The pages of a PDF file drawn at dpi, by pdftoppm.
QList<QImage> PdfPages(const QString& path, int dpi) {
    QList<QImage> pages;
    const QString prefix = QDir::current().absoluteFilePath(QStringLiteral("page"));
    if (RunTool(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-png"), path,
                                            prefix})) {
        for (const QString& file : QDir::current().entryList({QStringLiteral("page-*.png")}, QDir::Files, QDir::Name)) {
            pages << QImage(file);
            QFile::remove(file);
        }
    }
    return pages;
}

// Each format saves the chart as it stands and opens back as it: BMP and PNG of its
// pixels, SVG and PDF as vector graphics of its size whose texts are text.
TEST_F(ExportTest, EachFormatOpensBackAsTheChart) {
    TFormKelvaro& form = CreateShownForm();
    RunToEnd(form);
    const QRect plot = form.RunChart().Chart()->axisRect()->rect();
    const QString axis = QStringLiteral("Количество данных");
    form.SaveChart(QStringLiteral("chart.bmp"), TPictureFormat::Bmp);
    form.SaveChart(QStringLiteral("chart.png"), TPictureFormat::Png);
    EXPECT_TRUE(IsBmpFile(QStringLiteral("chart.bmp")));
    EXPECT_TRUE(StartsWith(QStringLiteral("chart.png"), QByteArray("\x89PNG\r\n")));
    const QImage png(QStringLiteral("chart.png"), "PNG");
    EXPECT_EQ(png.convertToFormat(QImage::Format_RGB32), QImage(QStringLiteral("chart.bmp")).convertToFormat(QImage::Format_RGB32));
    EXPECT_TRUE(HasColour(png, Red, plot));
    EXPECT_TRUE(HasColour(png, Purple, plot));

    form.SaveChart(QStringLiteral("chart.svg"), TPictureFormat::Svg);
    QSvgRenderer svg(QStringLiteral("chart.svg"));
    ASSERT_TRUE(svg.isValid());
    EXPECT_EQ(svg.viewBox(), QRect(0, 0, 832, 470));
    QImage drawn(832, 470, QImage::Format_RGB32);
    drawn.fill(Qt::black);
    {
        QPainter painter(&drawn);
        svg.render(&painter);
    }
    EXPECT_TRUE(HasColour(drawn, Red, plot));
    EXPECT_TRUE(HasColour(drawn, Purple, plot));
    EXPECT_TRUE(HasColour(drawn, Qt::white));
    const QString svgText = QString::fromUtf8(QByteArray(reinterpret_cast<const char*>(ReadBytes("chart.svg").data()),
                                                         qsizetype(ReadBytes("chart.svg").size())));
    EXPECT_TRUE(svgText.contains(axis)) << "the axis label is text";
    EXPECT_FALSE(svgText.contains(QStringLiteral("<image"))) << "no picture of pixels inside";

    form.SaveChart(QStringLiteral("chart.pdf"), TPictureFormat::Pdf);
    EXPECT_TRUE(StartsWith(QStringLiteral("chart.pdf"), QByteArray("%PDF-")));
    if (!HasTool("pdftotext") || !HasTool("pdftoppm")) {
        GTEST_SKIP() << "pdftotext and pdftoppm (poppler-utils) are not installed";
    }
    const QString text = PdfText(QStringLiteral("chart.pdf"));
    EXPECT_TRUE(text.contains(axis)) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Быстрая сортировка. Серия испытаний."))) << text.toStdString();
    const QList<QImage> pages = PdfPages(QStringLiteral("chart.pdf"), 72);  // a point a pixel: the chart's size
    ASSERT_EQ(pages.size(), 1);
    EXPECT_EQ(pages[0].size(), QSize(832, 470));
    EXPECT_TRUE(HasColour(pages[0], Red, plot));
    EXPECT_TRUE(HasColour(pages[0], Purple, plot));
    EXPECT_TRUE(Messages.isEmpty()) << Messages.join('\n').toStdString();
}

// The dialog's filter chooses the format of a name without one of the four extensions;
// an extension of one goes before the filter.
TEST_F(ExportTest, FilterOrExtensionChoosesTheFormat) {
    TFormKelvaro& form = CreateShownForm();
    const struct {
        int filter;
        const char* typed;
        QByteArray magic;
    } cases[] = {{1, "by filter", QByteArray("\x89PNG")},       {2, "vector", QByteArray("<?xml")},
                 {3, "document", QByteArray("%PDF-")},          {3, "named.png", QByteArray("\x89PNG")},
                 {1, "named.PDF", QByteArray("%PDF-")},          {0, "named.svg", QByteArray("<?xml")},
                 {2, "other.jpg", QByteArray("<?xml")}};
    for (const auto& c : cases) {
        ClickExport(form, [&](TSavePictureDialog* dialog) {
            dialog->selectNameFilter(dialog->nameFilters().value(c.filter));
            auto* name = Part<QLineEdit>(*dialog, "fileNameEdit");
            ASSERT_NE(name, nullptr);
            name->setText(QString::fromUtf8(c.typed));
            static_cast<QDialog*>(dialog)->accept();
        });
        EXPECT_TRUE(StartsWith(QString::fromUtf8(c.typed), c.magic)) << c.typed;
    }
    EXPECT_TRUE(Messages.isEmpty()) << Messages.join('\n').toStdString();
}

// The vector formats are refused where a BMP is: the program's files, a node that is
// no regular file, a write cut short (the old file kept, nothing left beside it).
TEST_F(ExportTest, VectorFormatsHaveTheSameRefusals) {
    TFormKelvaro& form = CreateShownForm();
    Ui(form).SpinEditTestsCount->SetValue(2);
    RunToEnd(form);
    ASSERT_EQ(::mkfifo("pipe", 0644), 0);
    const QString failText = QStringLiteral("Не удалось сохранить график в файл");
    for (const TPictureFormat format : {TPictureFormat::Svg, TPictureFormat::Pdf}) {
        const struct {
            const char* target;
            const char* reason;
        } cases[] = {{"TestFile.txt", "файл используется программой"},
                     {"TempFile1.txt", "это временный файл программы"},
                     {"pipe", "это именованный канал, а не обычный файл"}};
        for (const auto& c : cases) {
            Messages.clear();
            RunGuarded(&form, [&] { form.SaveChart(QString::fromUtf8(c.target), format); });
            EXPECT_EQ(Messages, QStringList{QStringLiteral("%1 \"%2\": %3")
                                                .arg(failText, QDir::current().absoluteFilePath(QString::fromUtf8(c.target)),
                                                     QString::fromUtf8(c.reason))})
                << c.target;
        }
        Messages.clear();
        WriteBytes("keep", "old content");
        const QStringList before = FilesHere();
        {
            TFileSizeLimit limit(1024);
            RunGuarded(&form, [&] { form.SaveChart(QStringLiteral("keep"), format); });
        }
        EXPECT_EQ(Messages, QStringList{QStringLiteral("%1 \"%2\": %3")
                                            .arg(failText, QDir::current().absoluteFilePath(QStringLiteral("keep")),
                                                 QStringLiteral("Файл слишком велик"))});
        EXPECT_EQ(ReadBytes("keep"), (std::vector<unsigned char>{'o', 'l', 'd', ' ', 'c', 'o', 'n', 't', 'e', 'n', 't'}));
        EXPECT_EQ(FilesHere(), before);
    }
}

// Whether text has a line with fields one after the other, blanks between them.
bool HasRow(const QString& text, const QStringList& fields) {
    QStringList escaped;
    for (const QString& field : fields) {
        escaped << QRegularExpression::escape(field);
    }
    return QRegularExpression(QStringLiteral("(^|\\s)") + escaped.join(QStringLiteral("\\s+")) + QStringLiteral("(\\s|$)"),
                              QRegularExpression::MultilineOption)
        .match(text)
        .hasMatch();
}

// Whether fields are in text on lines led by the first of them, in parts of the
// fields in their order: all on one line, or as many as fit, then the first field again
// with the rest (the report's parts of a table too wide for its page).
bool HasRowInParts(const QString& text, const QStringList& fields) {
    for (qsizetype k = fields.size(); k >= 2; --k) {
        if (HasRow(text, fields.mid(0, k)) &&
            (k == fields.size() || HasRowInParts(text, QStringList{fields.front()} + fields.mid(k)))) {
            return true;
        }
    }
    return false;
}

// The chart menu ends in "Сохранить отчёт…" and "Печать…" (Ctrl+P), after a separator.
TEST_F(ExportTest, ReportEntriesEndTheChartMenu) {
    TFormKelvaro& form = CreateForm();
    const QList<QAction*> entries = Ui(form).ChartMenu->actions();
    ASSERT_GE(entries.size(), 4);
    EXPECT_EQ(entries[entries.size() - 4], Ui(form).ActionSortSteps);
    EXPECT_TRUE(entries[entries.size() - 3]->isSeparator());
    EXPECT_EQ(entries[entries.size() - 2], Ui(form).ActionSaveReport);
    EXPECT_EQ(entries.last(), Ui(form).ActionPrint);
    EXPECT_EQ(Ui(form).ActionSaveReport->text(), QStringLiteral("Сохранить отчёт…"));
    EXPECT_EQ(Ui(form).ActionPrint->text(), QStringLiteral("Печать…"));
    EXPECT_EQ(Ui(form).ActionPrint->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_P));
    EXPECT_TRUE(form.actions().contains(Ui(form).ActionPrint));  // anywhere in the window
}

// The report of two runs kept side by side: the program, the machine, the settings and
// each run's method, the methods compared, the chart drawn on the first page, every row of the table with
// every column, its header again on the page it runs on to, and the models. The
// printer's pages hold the same.
TEST_F(ExportTest, ReportHoldsTheRunsChartAndTable) {
    if (!HasTool("pdftotext") || !HasTool("pdftoppm")) {
        GTEST_SKIP() << "pdftotext and pdftoppm (poppler-utils) are not installed";
    }
    TFormKelvaro& form = CreateShownForm();
    Ui(form).SpinEditStep->SetValue(10);
    Ui(form).SpinEditTestsCount->SetValue(40);
    Ui(form).ActionKeepRuns->setChecked(true);
    RunToEnd(form);
    TMethodChoice choice;
    choice.Method.Ways = 4;
    choice.Seed = 7;
    choice.SeedFromClock = false;
    form.SetMethodChoice(choice);
    RunToEnd(form);
    ASSERT_TRUE(Messages.isEmpty()) << Messages.join('\n').toStdString();
    form.SaveReport(QStringLiteral("report.pdf"));
    ASSERT_TRUE(StartsWith(QStringLiteral("report.pdf"), QByteArray("%PDF-")));

    QPrinter printer(QPrinter::ScreenResolution);
    printer.setResolution(96);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QDir::current().absoluteFilePath(QStringLiteral("printed.pdf")));
    form.PrintReport(printer);

    for (const char* file : {"report.pdf", "printed.pdf"}) {
        SCOPED_TRACE(file);
        const QString text = PdfText(QString::fromUtf8(file));
        for (const QString& fact : {QStringLiteral("Отчёт о серии испытаний"), QStringLiteral("Программа: kelvaro "),
                                    QStringLiteral("Процессор: "), QStringLiteral("Ядер: "),
                                    QStringLiteral("Ядро системы: "), QStringLiteral("Рабочая папка: "),
                                    QStringLiteral("Шаг тестов: 10, количество тестов: 40"),
                                    QStringLiteral("Метод: 4 пути, случайные"), QStringLiteral("Начальное число: 7"),
                                    QStringLiteral("— 2 пути, случайные"), QStringLiteral("Число операций: Теоретическое значение, log₄ n"),
                                    QStringLiteral("Модель вызовов: 4 пути"), QStringLiteral("Сравнение методов"),
                                    QStringLiteral("1 — 2 пути, случайные"),
                                    QStringLiteral("2 — 4 пути, случайные, начальное число 7")}) {
            EXPECT_TRUE(text.contains(fact)) << fact.toStdString() << "\n" << text.toStdString();
        }
        const QStringList rows = form.RunChart().AllRuns().ToText().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        ASSERT_EQ(rows.size(), 81);
        for (const QString& row : rows.mid(1)) {  // too wide for the page: in parts, each led by n
            EXPECT_TRUE(HasRowInParts(text, row.split(QLatin1Char('\t')))) << row.toStdString();
        }
        // The chart on a page of its own, the only page with its measured points drawn.
        const QList<QImage> pages = PdfPages(QString::fromUtf8(file), 50);
        ASSERT_GE(pages.size(), 3);
        int chartPages = 0;
        for (const QImage& page : pages) {
            chartPages += HasColour(page, Red) && HasColour(page, Purple);
        }
        EXPECT_EQ(chartPages, 1);
        // Every page the table runs on to has its header again.
        int tablePages = 0;
        for (int page = 1; page <= pages.size(); ++page) {
            const auto one = RunTool(QStringLiteral("pdftotext"),
                                     {QStringLiteral("-layout"), QStringLiteral("-f"), QString::number(page),
                                      QStringLiteral("-l"), QString::number(page), QString::fromUtf8(file),
                                      QStringLiteral("-")});
            ASSERT_TRUE(one);
            const QString pageText = QString::fromUtf8(*one);
            if (HasRow(pageText, rows[40].split(QLatin1Char('\t')).mid(0, 4)) ||
                HasRow(pageText, rows[80].split(QLatin1Char('\t')).mid(0, 4))) {
                ++tablePages;
                EXPECT_TRUE(pageText.contains(QStringLiteral("Количество"))) << "the header again on page " << page;
            }
        }
        EXPECT_GE(tablePages, 2);
    }
}

// Chooses ways in the method dialog, opened from the chart menu, and its OK.
void ChooseWaysInDialog(TFormKelvaro& form, int ways) {
    bool chosen = false;
    QTimer::singleShot(0, &form, [&] {
        auto* dialog = form.findChild<TMethodDialog*>();
        ASSERT_NE(dialog, nullptr);
        EXPECT_TRUE(QTest::qWaitFor([&] { return dialog->isVisible(); }));
        dialog->SpinWays->setValue(ways);
        dialog->Buttons->button(QDialogButtonBox::Ok)->click();
        chosen = true;
    });
    Ui(form).ActionSortMethod->trigger();
    ASSERT_TRUE(chosen);
    ASSERT_EQ(form.MethodChoice().Method.Ways, ways);
}

// The report's settings and models name the run on the chart as it ran, whatever the
// controls say since (another step and count, 4 ways chosen, the worst case ticked);
// a worst-case box changed during the run names the data of the tests after it too;
// with no run on the chart, the report names the run the controls would start.
TEST_F(ExportTest, ReportNamesTheRunOnTheChart) {
    if (!HasTool("pdftotext")) {
        GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
    }
    const auto clearKept = [] { QSettings(QStringLiteral("kelvaro"), QStringLiteral("kelvaro")).clear(); };
    clearKept();
    const auto cleared = qScopeGuard(clearKept);
    // The controls changed after the run, or with none.
    const auto changeControls = [](TFormKelvaro& form) {
        Ui(form).SpinEditStep->SetValue(999);
        Ui(form).SpinEditTestsCount->SetValue(7);
        ChooseWaysInDialog(form, 4);
        Ui(form).CheckBoxWorstData->setChecked(true);
    };
    struct TCase {
        const char* Name;
        std::function<void(TFormKelvaro&)> Make;
        QStringList Present;
        QStringList Absent;
    };
    const TCase cases[] = {
        {"a run of 10 x 4, then the controls changed",
         [&](TFormKelvaro& form) {
             Ui(form).SpinEditStep->SetValue(10);
             Ui(form).SpinEditTestsCount->SetValue(4);
             RunToEnd(form);
             changeControls(form);
         },
         {QStringLiteral("Шаг тестов: 10, количество тестов: 4"), QStringLiteral("Метод: 2 пути, случайные"),
          QStringLiteral("Начальное число: из часов"),
          QStringLiteral("Число операций: Теоретическое значение, log₂ n")},
         {QStringLiteral("Шаг тестов: 999"), QStringLiteral("4 пути"), QStringLiteral("log₄"),
          QStringLiteral("по убыванию"), QStringLiteral("Метод с теста"), QStringLiteral("Испытаний ещё не было")}},
        {"no run, the controls changed",
         [&](TFormKelvaro& form) { changeControls(form); },
         {QStringLiteral("Шаг тестов: 999, количество тестов: 7"), QStringLiteral("Метод: 4 пути, по убыванию"),
          QStringLiteral("Число операций: Теоретическое значение, log₄ n"),
          QStringLiteral("Испытаний ещё не было.")},
         {QStringLiteral("Шаг тестов: 100"), QStringLiteral("2 пути"), QStringLiteral("случайные")}},
        {"the worst case ticked while test 1 runs",
         [&](TFormKelvaro& form) {
             Ui(form).SpinEditStep->SetValue(30000);
             Ui(form).SpinEditTestsCount->SetValue(2);
             SetProgressInterval(std::chrono::milliseconds(10));
             bool changed = false;
             QObject::connect(Ui(form).Worker, &TRunThread::Progress, &form,
                              [&](int done, int, quint64 calls, quint64) {
                                  // Well inside test 1, far from its end.
                                  if (!changed && done == 1 && calls > 0 && calls < TestCalls(30000) / 2) {
                                      changed = true;
                                      Ui(form).CheckBoxWorstData->setChecked(true);
                                  }
                              },
                              Qt::QueuedConnection);
             RunToEnd(form);
             ASSERT_TRUE(changed);
             const auto& rows = form.RunChart().Table().Rows();
             ASSERT_EQ(rows.size(), 2u);
             EXPECT_EQ(rows[0].Shape, TDataShape::Random);
             EXPECT_EQ(rows[1].Shape, TDataShape::Descending);
         },
         {QStringLiteral("Шаг тестов: 30000, количество тестов: 2"), QStringLiteral("Метод: 2 пути, случайные"),
          QStringLiteral("Метод с теста 2: 2 пути, по убыванию")},
         {QStringLiteral("Испытаний ещё не было"), QStringLiteral("остановлена")}},
        {"a run of 30 stopped in its second test",
         [&](TFormKelvaro& form) {
             Ui(form).SpinEditStep->SetValue(20000);
             Ui(form).SpinEditTestsCount->SetValue(30);
             SetProgressInterval(std::chrono::milliseconds(10));
             bool stopped = false;
             QObject::connect(Ui(form).Worker, &TRunThread::Progress, &form,
                              [&](int done, int, quint64, quint64) {
                                  if (!stopped && done == 2) {
                                      stopped = true;
                                      Ui(form).ButtoStartTest->click();  // reads Остановить now
                                  }
                              },
                              Qt::QueuedConnection);
             RunToEnd(form);
             ASSERT_TRUE(stopped);
             ASSERT_EQ(form.RunChart().Table().Rows().size(), 1u);
         },
         {QStringLiteral("Серия остановлена после теста 1 из 30")},
         {QStringLiteral("Испытаний ещё не было")}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        clearKept();
        TFormKelvaro& form = CreateShownForm();
        c.Make(form);
        ASSERT_TRUE(Messages.isEmpty()) << Messages.join('\n').toStdString();
        const QString copied = form.RunChart().AllRuns().ToText();
        form.SaveReport(QStringLiteral("report.pdf"));
        const QString text = PdfText(QStringLiteral("report.pdf"));
        ASSERT_FALSE(text.isEmpty());
        for (const QString& fact : c.Present) {
            EXPECT_TRUE(text.contains(fact)) << fact.toStdString() << "\n" << text.toStdString();
        }
        for (const QString& fact : c.Absent) {
            EXPECT_FALSE(text.contains(fact)) << fact.toStdString() << "\n" << text.toStdString();
        }
        // Every row of the run's table is in the report, as the copy has it.
        for (const QString& row : copied.split(QLatin1Char('\n'), Qt::SkipEmptyParts).mid(1)) {
            EXPECT_TRUE(HasRow(text, row.split(QLatin1Char('\t')))) << row.toStdString();
        }
        Form.reset();
        QFile::remove(QStringLiteral("report.pdf"));
    }
}

// A word of a PDF page as pdftotext -bbox places it, in points from the page's top left.
struct TPdfWord {
    int Page = 0;
    QString Text;
    double XMin = 0, YMin = 0, XMax = 0, YMax = 0;
    double Height() const { return YMax - YMin; }
};

// Every word of a PDF file, page by page; none when pdftotext can't read it.
std::vector<TPdfWord> PdfWords(const QString& path) {
    std::vector<TPdfWord> words;
    const auto html = RunTool(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), path, QStringLiteral("-")});
    if (!html) {
        return words;
    }
    const QRegularExpression tag(QStringLiteral("<page |<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\" xMax=\"([0-9.]+)\" "
                                                "yMax=\"([0-9.]+)\">([^<]*)</word>"));
    int page = 0;
    for (auto it = tag.globalMatch(QString::fromUtf8(*html)); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        if (match.captured(0).startsWith(QStringLiteral("<page"))) {
            ++page;
            continue;
        }
        QString text = match.captured(5);
        text.replace(QStringLiteral("&amp;"), QStringLiteral("&")).replace(QStringLiteral("&lt;"), QStringLiteral("<"));
        words.push_back({page, text, match.captured(1).toDouble(), match.captured(2).toDouble(),
                         match.captured(3).toDouble(), match.captured(4).toDouble()});
    }
    return words;
}

// The words of a PDF file as lines: the words of a page on one baseline, left to right.
std::vector<std::vector<TPdfWord>> PdfLines(const std::vector<TPdfWord>& words) {
    std::map<std::pair<int, long>, std::vector<TPdfWord>> lines;
    for (const TPdfWord& word : words) {
        lines[{word.Page, std::lround(word.YMax * 10)}].push_back(word);
    }
    std::vector<std::vector<TPdfWord>> out;
    for (auto& [key, line] : lines) {
        std::sort(line.begin(), line.end(), [](const TPdfWord& a, const TPdfWord& b) { return a.XMin < b.XMin; });
        out.push_back(line);
    }
    return out;
}

// The height pdftotext gives the words of text painted in the chart's font at points,
// as the report paints (QPdfWriter at 96 dpi): what a font size comes out as.
double WordHeightAt(TFormKelvaro& form, double points) {
    {
        QPdfWriter pdf(QStringLiteral("size.pdf"));
        pdf.setResolution(96);
        QPainter painter(&pdf);
        QFont font = form.RunChart().Chart()->font();
        font.setPointSizeF(points);
        painter.setFont(font);
        painter.drawText(QPointF(10, 100), QStringLiteral("1234567890 Количество"));
    }
    const std::vector<TPdfWord> words = PdfWords(QStringLiteral("size.pdf"));
    QFile::remove(QStringLiteral("size.pdf"));
    return words.size() == 2 ? std::min(words[0].Height(), words[1].Height()) : 0;
}

// The report of polyphase merging, 2 ways, on 7, 14 and 21 straight runs: the method in
// words, the perfect distributions' rule and the last test's level (6: 13 and 8 runs,
// 21 in all, none of them dummy) with the levels below, the models' formulas and
// figures, the fit, what C, M and the copies count, the copies beside Knuth's passes
// (21 runs: 6,57 and 5,57, the final copy the difference).
TEST_F(ExportTest, ReportOfPolyphaseHasItsFormulasAndDefinitions) {
    if (!HasTool("pdftotext")) {
        GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
    }
    TFormKelvaro& form = CreateShownForm();
    Ui(form).SpinEditStep->SetValue(7);
    Ui(form).SpinEditTestsCount->SetValue(3);
    TMethodChoice choice;
    choice.Method.Scheme = TMergeScheme::Polyphase;
    choice.Method.Ways = 2;
    form.SetMethodChoice(choice);
    RunToEnd(form);
    ASSERT_TRUE(Messages.isEmpty()) << Messages.join('\n').toStdString();
    const TTestRow& last = form.RunChart().Table().Rows().back();
    ASSERT_EQ(last.InitialRuns, 21u);
    ASSERT_EQ(last.Written, 138u);  // 6.57 copies of 21 values
    form.SaveReport(QStringLiteral("report.pdf"));
    // One paragraph a line, whatever the page's width wrapped.
    const QString text = PdfText(QStringLiteral("report.pdf")).simplified();
    for (const QString& fact : {
             QStringLiteral("Многофазное слияние: файл данных и k = 2 временных файлов."),
             QStringLiteral("Совершенные распределения многофазного слияния на k = 2 файлах: уровень 0 — (1, 0, …, 0), "
                            "каждый следующий из (a₁, …, a_k) — (a₁ + a₂, a₁ + a₃, …, a₁ + a_k, a₁)."),
             QStringLiteral("Последний тест: n = 21, R = 21 — уровень 6, распределение (13, 8), всего серий 21, "
                            "фиктивных 0."),
             QStringLiteral("Уровни: 1: (1, 1) = 2; 2: (2, 1) = 3; 3: (3, 2) = 5; 4: (5, 3) = 8; 5: (8, 5) = 13; "
                            "6: (13, 8) = 21."),
             QStringLiteral("Начальные серии: R = n: каждое значение — серия длины 1."),
             QStringLiteral("Модель теста n = 21, R = 21: фаз 6,"),
             QStringLiteral("копий 6,57, проходов по Кнуту 5,57,"),
             QStringLiteral("Сравнения C ≤ m − 1 на каждое значение слияния m серий"),
             QStringLiteral("Копии данных: M/n. Проходы по данным (мера Кнута): (M − n·[копия в конце])/n"),
             QStringLiteral("Сравнений: C, сравнения двух ключей: выбор наименьшего при слиянии"),
             QStringLiteral("Пересылок: M, пересылки: значения, записанные сортировкой в файл данных и временные файлы"),
             QStringLiteral("Копий данных: все значения, записанные сортировкой в файл данных и временные файлы (M), "
                            "делённые на n"),
             QStringLiteral("21 6,57 1,00 5,57"),
             QStringLiteral("Фазы последнего теста"),
         }) {
        EXPECT_TRUE(text.contains(fact)) << fact.toStdString() << "\n" << text.toStdString();
    }
    // The fit: the counted figures are the model's for the runs formed, exactly.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("21 1,000 1,000 1,000 [01],[0-9]{3} 1,000 1,000 [0-9]+,[0-9]{3}"))
                    .match(text)
                    .hasMatch())
        << text.toStdString();
}

// The tables of a report in 9 points at least, whatever their columns (a run of the
// default method, 9 of them; polyphase, 14, in two parts), each number's right edge
// that of its column. The words' heights are measured against a text painted at 9
// points (and at 8, which must come out lower).
TEST_F(ExportTest, ReportTablesAreNinePointsAndRightAligned) {
    if (!HasTool("pdftotext")) {
        GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
    }
    struct TCase {
        const char* Name;
        TMergeScheme Scheme;
        int Ways;
        int Parts;  // the parts of the run's table
    };
    const TCase cases[] = {{"the default", TMergeScheme::TwoPhase, 2, 1}, {"polyphase", TMergeScheme::Polyphase, 3, 2}};
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TFormKelvaro& form = CreateShownForm();
        const double nine = WordHeightAt(form, 9);
        const double eight = WordHeightAt(form, 8);
        ASSERT_GT(nine, 9.0);  // the font's ascent and descent: a little more than its size
        ASSERT_LT(nine, 9 * 1.5);
        ASSERT_LT(eight, nine - 0.5);
        Ui(form).SpinEditStep->SetValue(100);
        Ui(form).SpinEditTestsCount->SetValue(40);
        TMethodChoice choice;
        choice.Method.Scheme = c.Scheme;
        choice.Method.Ways = c.Ways;
        form.SetMethodChoice(choice);
        RunToEnd(form);
        ASSERT_TRUE(Messages.isEmpty()) << Messages.join('\n').toStdString();
        form.SaveReport(QStringLiteral("report.pdf"));
        const std::vector<std::vector<TPdfWord>> lines = PdfLines(PdfWords(QStringLiteral("report.pdf")));
        const TRunTable all = form.RunChart().AllRuns();
        const std::vector<QStringList> cells = all.TextCells();
        const int name = all.NameColumn() >= 0 ? all.NameColumn() : int(cells.front().size());
        // Each row's lines: n, then fields from some column on, in order, up to the name.
        std::map<std::pair<qsizetype, qsizetype>, std::set<long>> rightEdges;  // (part's first, column): xMax
        std::set<qsizetype> partStarts;
        int found = 0;
        for (std::size_t r = 1; r < cells.size(); ++r) {
            const QStringList& row = cells[r];
            for (const std::vector<TPdfWord>& line : lines) {
                if (line.size() < 3 || line[0].Text != row[0]) {
                    continue;
                }
                for (qsizetype from = 1; from < name; ++from) {
                    qsizetype w = 1;
                    while (w < qsizetype(line.size()) && from + w - 1 < name && line[std::size_t(w)].Text == row[from + w - 1]) {
                        ++w;
                    }
                    const bool toTheName = from + w - 1 == name;
                    if (w < 3 || (w < qsizetype(line.size()) && !toTheName)) {
                        continue;  // not this row's part
                    }
                    ++found;
                    partStarts.insert(from);
                    for (qsizetype i = 0; i < w; ++i) {
                        const TPdfWord& word = line[std::size_t(i)];
                        EXPECT_GE(word.Height(), nine - 0.01) << word.Text.toStdString();
                        rightEdges[{from, i == 0 ? 0 : from + i - 1}].insert(std::lround(word.XMax * 4));
                    }
                    break;
                }
            }
        }
        EXPECT_EQ(found, 40 * c.Parts);
        EXPECT_EQ(int(partStarts.size()), c.Parts);
        for (const auto& [column, edges] : rightEdges) {
            EXPECT_LE(edges.size(), 2u) << "part from " << column.first << ", column " << column.second;
            EXPECT_LE(*edges.rbegin() - *edges.begin(), 1) << "part from " << column.first << ", column " << column.second;
        }
        Form.reset();
        QFile::remove(QStringLiteral("report.pdf"));
    }
}

// Under the English interface the report is English: its headings, the method's
// description, the formulas and the definitions, not a Russian word left (polyphase
// on 3 ways: 21 runs in a perfect distribution of 31, 10 of them dummy, the last phase
// onto the data file, no copy; 14 runs, a copy).
TEST_F(ExportTest, ReportUnderTheEnglishInterfaceIsEnglish) {
    if (!HasTool("pdftotext")) {
        GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
    }
    const TProgramTranslation english("en");
    TFormKelvaro& form = CreateShownForm();
    Ui(form).SpinEditStep->SetValue(7);
    Ui(form).SpinEditTestsCount->SetValue(3);
    TMethodChoice choice;
    choice.Method.Scheme = TMergeScheme::Polyphase;
    choice.Method.Ways = 3;
    form.SetMethodChoice(choice);
    RunToEnd(form);
    ASSERT_TRUE(Messages.isEmpty()) << Messages.join('\n').toStdString();
    form.SaveReport(QStringLiteral("report.pdf"));
    const QString text = PdfText(QStringLiteral("report.pdf")).simplified();
    for (const QString& fact : {QStringLiteral("Perfect distributions of polyphase merging on k = 3 files"),
                                QStringLiteral("level 5, distribution (13, 11, 7), runs in all 31, dummy 10."),
                                QStringLiteral("Copies of the data and Knuth's passes"),
                                QStringLiteral("21 4.10 0.00 4.10"), QStringLiteral("14 4.57 1.00 3.57")}) {
        EXPECT_TRUE(text.contains(fact)) << fact.toStdString() << "\n" << text.toStdString();
    }
    const QRegularExpressionMatch russian = QRegularExpression(QStringLiteral("\\S*[А-Яа-яЁё]+\\S*")).match(text);
    EXPECT_FALSE(russian.hasMatch()) << russian.captured(0).toStdString() << "\n" << text.toStdString();
}

// Ctrl+P opens the system's print dialog; cancelled, nothing is printed.
TEST_F(ExportTest, CtrlPOpensThePrintDialog) {
    TFormKelvaro& form = CreateShownForm();
    bool shown = false;
    QTimer::singleShot(0, &form, [&] {
        EXPECT_TRUE(QTest::qWaitFor([&] { return form.findChild<QPrintDialog*>() != nullptr; }));
        auto* dialog = form.findChild<QPrintDialog*>();
        ASSERT_NE(dialog, nullptr);
        EXPECT_TRUE(QTest::qWaitFor([&] { return dialog->isVisible(); }));
        shown = true;
        dialog->reject();
    });
    QTest::keyClick(&form, Qt::Key_P, Qt::ControlModifier);
    EXPECT_TRUE(shown);
    EXPECT_TRUE(Messages.isEmpty()) << Messages.join('\n').toStdString();
}

// The data file is never replaced by a picture, whatever the path that leads to it;
// other files are replaced without a question, as before.
TEST_F(ExportTest, RefusesToSaveOverTheDataFile) {
    TFormKelvaro& form = CreateShownForm();
    Ui(form).SpinEditTestsCount->SetValue(2);
    RunToEnd(form);
    ASSERT_EQ(::link("TestFile.txt", "hard link.bmp"), 0);
    ASSERT_EQ(::symlink("TestFile.txt", "symbolic link.bmp"), 0);
    ASSERT_EQ(::mkdir("sub", 0755), 0);
    const std::vector<unsigned char> data = ReadBytes("TestFile.txt");
    struct stat before {};
    ASSERT_EQ(::stat("TestFile.txt", &before), 0);
    for (const char* target : {"TestFile.txt", "./sub/../TestFile.txt", "hard link.bmp", "symbolic link.bmp"}) {
        Messages.clear();
        const QString name = QString::fromUtf8(target);
        if (std::string(target) == "TestFile.txt") {
            ClickExport(form, [&](TSavePictureDialog* dialog) {  // chosen in the dialog, as a user would
                Part<QLineEdit>(*dialog, "fileNameEdit")->setText(name);
                static_cast<QDialog*>(dialog)->accept();
            });
        } else {
            RunGuarded(&form, [&] { form.SaveChartBmp(name); });
        }
        EXPECT_EQ(Messages, QStringList{QStringLiteral("Не удалось сохранить график в файл \"%1\": файл используется программой")
                                            .arg(QFileInfo(name).absoluteFilePath())})
            << target;
    }
    struct stat after {};
    ASSERT_EQ(::stat("TestFile.txt", &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(ReadBytes("TestFile.txt"), data);
    EXPECT_TRUE(Ui(form).Worker->IsDataFile("TestFile.txt"));
    EXPECT_THROW(TFileStream("TestFile.txt"), EFileError);  // still locked against a second copy
}

// Printing to a file is a save: the data file, by any path, and the temp files of the
// method that ran (the balanced scheme's 2k) are refused with the saves' message and
// keep their bytes; a write cut short leaves the old file as it was and nothing beside
// it; a regular file is replaced by the report.
TEST_F(ExportTest, PrintingToAFileIsRefusedWhereSavesAre) {
    TFormKelvaro& form = CreateShownForm();
    TMethodChoice choice;
    choice.Method.Scheme = TMergeScheme::Balanced;
    choice.Method.Ways = 3;
    form.SetMethodChoice(choice);
    Ui(form).SpinEditTestsCount->SetValue(2);
    RunToEnd(form);
    ASSERT_EQ(::symlink("TestFile.txt", "report.pdf"), 0);
    ASSERT_EQ(::link("TempFile6.txt", "hard link.pdf"), 0);
    const QString failText = QStringLiteral("Не удалось напечатать отчёт");
    const struct {
        const char* target;
        const char* reason;
    } cases[] = {{"TestFile.txt", "файл используется программой"},
                 {"report.pdf", "файл используется программой"},
                 {"TempFile1.txt", "это временный файл программы"},
                 {"TempFile6.txt", "это временный файл программы"},
                 {"hard link.pdf", "это временный файл программы"}};
    for (const auto& c : cases) {
        const std::vector<unsigned char> kept = ReadBytes(c.target);
        ASSERT_FALSE(kept.empty()) << c.target;
        Messages.clear();
        RunGuarded(&form, [&] { PrintToFile(form, QString::fromUtf8(c.target)); });
        EXPECT_EQ(Messages, QStringList{QStringLiteral("%1 \"%2\": %3")
                                            .arg(failText, QDir::current().absoluteFilePath(QString::fromUtf8(c.target)),
                                                 QString::fromUtf8(c.reason))})
            << c.target;
        EXPECT_EQ(ReadBytes(c.target), kept) << c.target;
    }
    EXPECT_TRUE(Ui(form).Worker->IsDataFile("TestFile.txt"));

    WriteBytes("keep.pdf", "old content");
    const QStringList before = FilesHere();
    Messages.clear();
    {
        TFileSizeLimit limit(1024);
        RunGuarded(&form, [&] { PrintToFile(form, QStringLiteral("keep.pdf")); });
    }
    EXPECT_EQ(Messages, QStringList{QStringLiteral("%1 \"%2\": %3")
                                        .arg(failText, QDir::current().absoluteFilePath(QStringLiteral("keep.pdf")),
                                             QStringLiteral("Файл слишком велик"))});
    EXPECT_EQ(ReadBytes("keep.pdf"), (std::vector<unsigned char>{'o', 'l', 'd', ' ', 'c', 'o', 'n', 't', 'e', 'n', 't'}));
    EXPECT_EQ(FilesHere(), before);

    Messages.clear();
    PrintToFile(form, QStringLiteral("keep.pdf"));
    EXPECT_TRUE(StartsWith(QStringLiteral("keep.pdf"), QByteArray("%PDF-")));
    EXPECT_TRUE(Messages.isEmpty()) << Messages.join('\n').toStdString();
}

// No save, nor printing to a file, goes over a temp file of the sort, which the next
// run would replace: by its name in the working folder, whether it exists yet or not, or by a link to it;
// and during a run it is the program's file, not "another process's". The same name
// in another folder is any file.
TEST_F(ExportTest, RefusesToSaveOverTheTempFiles) {
    TFormKelvaro& form = CreateShownForm();
    ASSERT_EQ(::mkdir("sub", 0755), 0);
    const auto refused = [&](const TSaver& saver, const QString& name) {
        Messages.clear();
        RunGuarded(&form, [&] { saver.save(form, name); });
        return Messages == QStringList{QStringLiteral("%1 \"%2\": это временный файл программы")
                                           .arg(saver.failText, QFileInfo(name).absoluteFilePath())};
    };
    for (const TSaver& saver : FileWriters) {
        // Before any run, the names alone.
        EXPECT_TRUE(refused(saver, QStringLiteral("TempFile2.txt"))) << saver.name << ": " << Messages.join('\n').toStdString();
        EXPECT_FALSE(QFileInfo::exists(QStringLiteral("TempFile2.txt")));
    }
    Ui(form).SpinEditTestsCount->SetValue(2);
    RunToEnd(form);
    const std::vector<unsigned char> temp1 = ReadBytes("TempFile1.txt");
    ASSERT_EQ(::symlink("TempFile1.txt", "link.bmp"), 0);
    for (const TSaver& saver : FileWriters) {
        for (const char* target : {"TempFile1.txt", "./sub/../TempFile2.txt", "link.bmp"}) {
            EXPECT_TRUE(refused(saver, QString::fromUtf8(target))) << saver.name << ": " << target << ": "
                                                                    << Messages.join('\n').toStdString();
        }
        Messages.clear();
        RunGuarded(&form, [&] { saver.save(form, QStringLiteral("sub/TempFile1.txt")); });
        EXPECT_TRUE(Messages.isEmpty()) << Messages.join('\n').toStdString();
        EXPECT_TRUE(StartsWith(QStringLiteral("sub/TempFile1.txt"), saver.magic)) << saver.name;
    }
    EXPECT_EQ(ReadBytes("TempFile1.txt"), temp1);

    // During a sort, whose temp files are open and locked.
    Ui(form).SpinEditStep->SetValue(1000000);
    Ui(form).SpinEditTestsCount->SetValue(1);
    Ui(form).ButtoStartTest->click();
    ASSERT_TRUE(form.IsRunning());
    for (const TSaver& saver : FileWriters) {
        EXPECT_TRUE(refused(saver, QStringLiteral("TempFile2.txt"))) << saver.name << ": " << Messages.join('\n').toStdString();
    }
    Ui(form).ButtoStartTest->click();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !form.IsRunning(); }, 600000));
}

// Linux allows a quote in a file name; Qt's dialog takes quotes as its syntax for a
// list of names ("a" "b"). Whatever is typed, the file saved is the one named by the
// whole text, in the folder the dialog shows, or under the absolute path typed.
// A file name keeps its bytes through the program's names, UTF-8 or not, and a save
// (and its check beforehand) makes the file of exactly those bytes; a folder of such a
// name holds saves as any other.
TEST_F(ExportTest, NamesKeepTheirBytes) {
    const QByteArray names[] = {
        "plain.csv", "Отчёт.pdf", "bad\xff\xfe.pdf", "\xc3\x28.csv", "\xed\xa0\x80.csv",  // no surrogates in UTF-8
        "\xe2\x82.csv", "\xf0\x9f\x98\x80 \xc0\xaf.csv",                               // cut short, overlong
    };
    for (const QByteArray& native : names) {
        const QString name = FileNameOf(native);
        EXPECT_EQ(NativeFileName(name), native) << native.toHex().constData();
        if (native == "plain.csv" || native == "Отчёт.pdf") {
            EXPECT_EQ(name, QFile::decodeName(native));  // as Qt has it when Qt can
        }
        EXPECT_NO_THROW(CheckSaveTarget(name, QStringLiteral("fail")));
        EXPECT_NE(::access(native.constData(), F_OK), 0) << "the check left " << native.toHex().constData();
        SaveWhole(name, "bytes", QStringLiteral("fail"));
        EXPECT_EQ(ReadBytes(native.constData()), (std::vector<unsigned char>{'b', 'y', 't', 'e', 's'}));
    }
    const QByteArray folder = "folder\xff";
    ASSERT_EQ(::mkdir(folder.constData(), 0755), 0);
    SaveWhole(FileNameOf(folder + "/x\xfe.csv"), "in", QStringLiteral("fail"));
    EXPECT_EQ(ReadBytes((folder + "/x\xfe.csv").constData()), (std::vector<unsigned char>{'i', 'n'}));
    // A missing folder, a name too long, a folder in the place: refused by the check,
    // nothing made.
    ASSERT_EQ(::mkdir("folder", 0755), 0);
    for (const QString& refused : {QStringLiteral("no folder/x.csv"), QString(300, QLatin1Char('n')),
                                   QString::fromLatin1("folder")}) {
        const std::set<QString> before = TreeHere();
        EXPECT_THROW(CheckSaveTarget(refused, QStringLiteral("fail")), std::runtime_error) << refused.toStdString();
        EXPECT_EQ(TreeHere(), before) << refused.toStdString();
    }
}

TEST_F(ExportTest, QuoteInATypedNameIsPartOfTheName) {
    TFormKelvaro& form = CreateShownForm();
    Ui(form).SpinEditTestsCount->SetValue(2);
    RunToEnd(form);
    ASSERT_EQ(::mkdir("q", 0755), 0);
    ASSERT_EQ(::mkdir("folder \"17\"", 0755), 0);
    WriteBytes("b.bmp", "keep");
    const std::set<QString> before = TreeHere();
    const QString here = QDir::currentPath();
    const struct {
        QString typed;
        QString written;  // relative to here; empty: nothing written, the dialog opens typed as a folder
    } cases[] = {
        {QStringLiteral("17\" монитор.bmp"), QStringLiteral("17\" монитор.bmp")},
        {here + QStringLiteral("/q/a\"b.csv"), QStringLiteral("q/a\"b.csv")},  // the dialog shows another folder
        {QStringLiteral("a\"b.bmp"), QStringLiteral("a\"b.bmp")},  // b.bmp exists: it stays as it is
        {QStringLiteral("\"x.bmp\" \"y.bmp\""), QStringLiteral("\"x.bmp\" \"y.bmp\"")},
        {QStringLiteral("17\""), QStringLiteral("17\"")},
        {QStringLiteral("q/\""), QStringLiteral("q/\"")},
        {QStringLiteral("folder \"17\""), QString()},
    };
    for (const TSaver& saver : Savers) {
        for (const auto& c : cases) {
            const std::string label = std::string(saver.name) + ": " + c.typed.toStdString();
            RemoveAllBut(before);  // the same folder each time, and the same dialog
            WriteBytes("b.bmp", "keep");
            Messages.clear();
            QString shown;
            bool stillOpen = false;
            QTimer::singleShot(0, &form, [&] {
                QFileDialog* dialog = saver.dialog(form);
                dialog->setDirectory(here);
                TypeNameAndEnter(dialog, c.typed);
                stillOpen = dialog->isVisible();
                shown = dialog->directory().absolutePath();
                if (stillOpen) {
                    dialog->reject();
                }
            });
            saver.click(form);
            EXPECT_TRUE(Messages.isEmpty()) << label << ": " << Messages.join('\n').toStdString();
            std::set<QString> expected = before;
            if (c.written.isEmpty()) {
                EXPECT_TRUE(stillOpen) << label;
                EXPECT_EQ(shown, QDir(here).absoluteFilePath(c.typed)) << label;
            } else {
                EXPECT_FALSE(stillOpen) << label;
                expected.insert(c.written);
                EXPECT_TRUE(StartsWith(c.written, saver.magic)) << label;
            }
            EXPECT_EQ(TreeHere(), expected) << label;
            EXPECT_EQ(ReadBytes("b.bmp"), (std::vector<unsigned char>{'k', 'e', 'e', 'p'})) << label;
        }
    }
}

// A save onto target refused with reason: the one message naming the path, and the
// target (and where a symlink from it leads) as it was, with nothing left beside it.
void ExpectSaveRefused(TFormKelvaro& form, const TSaver& saver, const char* target, const char* reason,
                       QStringList& messages) {
    const std::string label = std::string(saver.name) + " onto " + target;
    struct stat before {};
    struct stat beforeEnd {};  // where a symlink leads
    ASSERT_EQ(::lstat(target, &before), 0) << label;
    ASSERT_EQ(::stat(target, &beforeEnd), 0) << label;
    const std::set<QString> tree = TreeHere();
    messages.clear();
    const QString name = QString::fromUtf8(target);
    RunGuarded(&form, [&] { saver.save(form, name); });
    EXPECT_EQ(messages, QStringList{QStringLiteral("%1 \"%2\": %3")
                                        .arg(saver.failText, QFileInfo(name).absoluteFilePath(),
                                             QString::fromUtf8(reason))})
        << label;
    struct stat after {};
    struct stat afterEnd {};
    ASSERT_EQ(::lstat(target, &after), 0) << label;
    ASSERT_EQ(::stat(target, &afterEnd), 0) << label;
    EXPECT_EQ(after.st_ino, before.st_ino) << label;
    EXPECT_EQ(after.st_mode, before.st_mode) << label;
    EXPECT_EQ(afterEnd.st_ino, beforeEnd.st_ino) << label;
    EXPECT_EQ(afterEnd.st_mode, beforeEnd.st_mode) << label;
    EXPECT_EQ(TreeHere(), tree) << label;  // no temp file left beside it
}

// A save replaces a regular file only: a named pipe or a socket at the path (or at the
// end of a symlink from it) is refused and stays as it was, and so is a file that
// another process holds locked, such as another copy's data file. The node is never
// opened: a pipe without a reader would hang the window. (Device nodes: below.)
TEST_F(ExportTest, SavesReplaceRegularFilesOnly) {
    TFormKelvaro& form = CreateShownForm();
    Ui(form).SpinEditTestsCount->SetValue(2);
    RunToEnd(form);
    ASSERT_EQ(::mkfifo("pipe", 0644), 0);
    ASSERT_EQ(::symlink("pipe", "link to pipe"), 0);
    const int listening = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(listening, 0);
    const auto closeSocket = qScopeGuard([listening] { ::close(listening); });
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strcpy(address.sun_path, "socket");
    ASSERT_EQ(::bind(listening, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ASSERT_EQ(::mkdir("other copy", 0755), 0);
    // Held as another copy holds its data file: a lock on a file description of its own.
    auto holder = std::make_unique<TFileStream>("other copy/TestFile.txt");
    WriteBytes("other copy/TestFile.txt", "other copy");
    ASSERT_EQ(::symlink("other copy/TestFile.txt", "link to locked"), 0);

    const struct {
        const char* target;
        const char* reason;
    } cases[] = {
        {"pipe", "это именованный канал, а не обычный файл"},
        {"link to pipe", "это именованный канал, а не обычный файл"},
        {"socket", "это сокет, а не обычный файл"},
        {"other copy/TestFile.txt", "файл используется другим процессом"},
        {"link to locked", "файл используется другим процессом"},
    };
    for (const TSaver& saver : FileWriters) {
        for (const auto& c : cases) {
            ExpectSaveRefused(form, saver, c.target, c.reason, Messages);
        }
    }
    EXPECT_EQ(ReadBytes("other copy/TestFile.txt"),
              (std::vector<unsigned char>{'o', 't', 'h', 'e', 'r', ' ', 'c', 'o', 'p', 'y'}));

    // Once the other copy has closed its file, the same saves go through; a symlink
    // to a regular file is followed and stays a symlink.
    holder.reset();
    for (const TSaver& saver : FileWriters) {
        Messages.clear();
        saver.save(form, QStringLiteral("other copy/TestFile.txt"));
        EXPECT_TRUE(StartsWith(QStringLiteral("other copy/TestFile.txt"), saver.magic)) << saver.name;
        saver.save(form, QStringLiteral("link to locked"));
        EXPECT_TRUE(QFileInfo(QStringLiteral("link to locked")).isSymLink()) << saver.name;
        EXPECT_TRUE(StartsWith(QStringLiteral("link to locked"), saver.magic)) << saver.name;
        EXPECT_TRUE(Messages.isEmpty()) << Messages.join('\n').toStdString();
    }
}

// A device node at the path is refused as the other nodes are, and stays as it was:
// one case for each save and kind of node. The nodes are the test's own, in its temp
// folder (never the system's); making one takes root (CAP_MKNOD), and without it the
// case is skipped.
struct TDeviceNode {
    const char* name;
    mode_t type;
    dev_t device;
    const char* reason;
};
const TDeviceNode DeviceNodes[] = {
    {"char device", S_IFCHR | 0666, makedev(1, 3), "это символьное устройство, а не обычный файл"},
    {"block device", S_IFBLK | 0600, makedev(7, 0), "это блочное устройство, а не обычный файл"},
};

class DeviceNodeSaveTest : public ExportTest, public ::testing::WithParamInterface<std::tuple<int, int>> {};

TEST_P(DeviceNodeSaveTest, IsRefusedAndStaysAsItWas) {
    const TSaver& saver = FileWriters[std::get<0>(GetParam())];
    const TDeviceNode& node = DeviceNodes[std::get<1>(GetParam())];
    if (::mknod(node.name, node.type, node.device) != 0) {
        GTEST_SKIP() << "can't make a " << node.name << " node here (it takes root): " << std::strerror(errno);
    }
    TFormKelvaro& form = CreateShownForm();
    Ui(form).SpinEditTestsCount->SetValue(2);
    RunToEnd(form);
    ExpectSaveRefused(form, saver, node.name, node.reason, Messages);
}

INSTANTIATE_TEST_SUITE_P(Saves, DeviceNodeSaveTest,
                         ::testing::Combine(::testing::Range(0, int(std::size(FileWriters))),
                                            ::testing::Range(0, int(std::size(DeviceNodes)))),
                         [](const ::testing::TestParamInfo<std::tuple<int, int>>& info) {
                             std::string name = std::string(FileWriters[std::get<0>(info.param)].name) + "_onto_" +
                                                DeviceNodes[std::get<1>(info.param)].name;
                             std::replace(name.begin(), name.end(), ' ', '_');
                             return name;
                         });

// The export button's glyph comes from the compiled-in SVG and looks as the glyph
// always has (tests/data holds its picture at 24 x 24); the program's icon draws at
// every size a desktop asks for, as the installed PNGs do.
TEST_F(ExportTest, ButtonGlyphAndProgramIconComeFromTheResources) {
    TFormKelvaro& form = CreateShownForm();
    const QImage shown = Ui(form).BitBtnSaveChartBmp->icon().pixmap(24, 24).toImage().convertToFormat(QImage::Format_ARGB32);
    const QImage before = QImage(QStringLiteral(KELVARO_TEST_DATA "/save-chart-glyph.png")).convertToFormat(QImage::Format_ARGB32);
    ASSERT_FALSE(before.isNull());
    ASSERT_EQ(shown.size(), QSize(24, 24));
    int differing = 0;
    for (int y = 0; y < 24; ++y) {
        for (int x = 0; x < 24; ++x) {
            const QRgb a = shown.pixel(x, y);
            const QRgb b = before.pixel(x, y);
            const int diff = std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                                       std::abs(qBlue(a) - qBlue(b)), std::abs(qAlpha(a) - qAlpha(b))});
            differing += diff > 8 ? 1 : 0;
        }
    }
    EXPECT_EQ(differing, 0);
    const QIcon icon = ApplicationIcon();
    ASSERT_FALSE(icon.isNull());
    for (const int side : {16, 24, 32, 48, 64, 128, 256}) {
        const QImage drawn = icon.pixmap(side, side).toImage().convertToFormat(QImage::Format_ARGB32);
        EXPECT_EQ(drawn.size(), QSize(side, side));
        int opaque = 0;
        for (int y = 0; y < drawn.height(); ++y)
            for (int x = 0; x < drawn.width(); ++x) opaque += qAlpha(drawn.pixel(x, y)) == 255 ? 1 : 0;
        EXPECT_GT(opaque, side * side / 4) << side << " pixels: the picture is drawn, not left empty";
    }
}

// The file dialogs keep their history in Qt's own settings (QtProject.conf), which a
// dialog writes as it goes: in the tests that is in the home the tests' main made for
// them, never in the user's.
TEST_F(ExportTest, DialogHistoryStaysOutOfTheUsersHome) {
    const passwd* user = ::getpwuid(::getuid());
    ASSERT_NE(user, nullptr);
    const QString usersHome = QDir(QFile::decodeName(user->pw_dir)).absolutePath() + QLatin1Char('/');
    const QString history = QSettings(QSettings::UserScope, QStringLiteral("QtProject")).fileName();
    ASSERT_FALSE(history.startsWith(usersHome)) << history.toStdString();
    QFile::remove(history);  // from an earlier case: this one's dialog writes it anew

    TFormKelvaro& form = CreateShownForm();
    QTimer::singleShot(0, &form, [] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        TypeNameAndEnter(dialog, QStringLiteral("chart.bmp"));
    });
    Ui(form).BitBtnSaveChartBmp->click();
    EXPECT_TRUE(IsBmpFile(QStringLiteral("chart.bmp")));
    Form.reset();  // the dialogs go with the window, if not before
    EXPECT_TRUE(QFileInfo::exists(history)) << history.toStdString();
}

TEST_F(ExportTest, DialogSettingsAndPreview) {
    TFormKelvaro& form = CreateShownForm();
    EXPECT_EQ(Ui(form).SavePictureDialogChart, nullptr);  // made for each save, gone between saves
    form.SaveChartBmp(QStringLiteral("shown.bmp"));
    WriteBytes("notes.bmp", "not a picture");
    ClickExport(form, [&](TSavePictureDialog* dialog) {
        EXPECT_EQ(dialog->parent(), &form);
        EXPECT_TRUE(dialog->testOption(QFileDialog::DontUseNativeDialog));
        EXPECT_TRUE(dialog->testOption(QFileDialog::DontConfirmOverwrite));
        EXPECT_EQ(dialog->acceptMode(), QFileDialog::AcceptSave);
        EXPECT_EQ(dialog->nameFilters(),
                  (QStringList{QStringLiteral("Рисунок BMP (*.bmp)"), QStringLiteral("Рисунок PNG (*.png)"),
                               QStringLiteral("Векторный рисунок SVG (*.svg)"), QStringLiteral("Документ PDF (*.pdf)")}));
        EXPECT_EQ(dialog->selectedNameFilter(), QStringLiteral("Рисунок BMP (*.bmp)"));
        EXPECT_TRUE(dialog->defaultSuffix().isEmpty());
        EXPECT_TRUE(dialog->isModal());
        EXPECT_TRUE(dialog->isSizeGripEnabled());
        EXPECT_EQ(QFileInfo(dialog->selectedFiles().value(0)).fileName(), QStringLiteral("График.bmp"));
        EXPECT_EQ(dialog->directory().absolutePath(), QDir::currentPath());

        dialog->ShowPreview(QDir::current().absoluteFilePath(QStringLiteral("shown.bmp")));
        EXPECT_FALSE(dialog->PreviewImage()->pixmap().isNull());
        EXPECT_LE(dialog->PreviewImage()->pixmap().width(), dialog->PreviewImage()->width());
        EXPECT_EQ(dialog->PreviewCaption()->text(), QStringLiteral("832 × 470"));
        dialog->ShowPreview(QDir::current().absoluteFilePath(QStringLiteral("notes.bmp")));
        EXPECT_TRUE(dialog->PreviewImage()->pixmap().isNull());
        EXPECT_TRUE(dialog->PreviewCaption()->text().isEmpty());
        ASSERT_EQ(::mkdir("pictures", 0755), 0);
        dialog->setDirectory(QDir::current().absoluteFilePath(QStringLiteral("pictures")));
        dialog->selectFile(QStringLiteral("next.bmp"));
        dialog->reject();
    });
    EXPECT_EQ(Ui(form).SavePictureDialogChart, nullptr);
    EXPECT_FALSE(QFileInfo::exists(QStringLiteral("pictures/next.bmp")));  // cancelled: nothing written
    // The next save's dialog opens in the folder where the last one was left.
    ClickExport(form, [&](TSavePictureDialog* dialog) {
        EXPECT_EQ(dialog->directory().absolutePath(), QDir::current().absoluteFilePath(QStringLiteral("pictures")));
        EXPECT_EQ(QFileInfo(dialog->selectedFiles().value(0)).fileName(), QStringLiteral("График.bmp"));
        dialog->reject();
    });
}

// Between saves no dialog watches the working folder: the kernel's watch on a folder
// makes every write there, the sort's included, dearer.
TEST_F(ExportTest, NoFolderWatchBetweenSaves) {
    TFormKelvaro& form = CreateShownForm();
    const auto watchedFolders = [] {
        // Every inotify watch of this process, as the inode of what it watches.
        std::set<unsigned long long> inodes;
        const QDir fds(QStringLiteral("/proc/self/fdinfo"));
        for (const QString& fd : fds.entryList(QDir::Files)) {
            QFile info(fds.filePath(fd));
            if (!info.open(QIODevice::ReadOnly)) {
                continue;
            }
            for (const QByteArray& line : info.readAll().split('\n')) {
                const qsizetype at = line.indexOf(" ino:");
                if (line.startsWith("inotify ") && at >= 0) {
                    inodes.insert(line.mid(at + 5).split(' ').value(0).toULongLong(nullptr, 16));
                }
            }
        }
        return inodes;
    };
    struct stat here {};
    ASSERT_EQ(::stat(".", &here), 0);
    EXPECT_EQ(watchedFolders().count(here.st_ino), 0u) << "after start-up";
    bool watchedWhileOpen = false;
    for (const TSaver& saver : Savers) {
        if (std::string(saver.name) == "table") {
            Ui(form).SpinEditTestsCount->SetValue(1);
            RunToEnd(form);
        }
        QTimer::singleShot(0, &form, [&] {
            QFileDialog* dialog = saver.dialog(form);
            QTest::qWait(50);
            watchedWhileOpen = watchedWhileOpen || watchedFolders().count(here.st_ino) > 0;
            dialog->reject();
        });
        saver.click(form);
        EXPECT_EQ(watchedFolders().count(here.st_ino), 0u) << "after the " << saver.name << " dialog";
    }
    // The test sees watches at all: an open dialog does watch the folder it shows.
    EXPECT_TRUE(watchedWhileOpen);
}

}  // namespace
}  // namespace kelvaro::test
