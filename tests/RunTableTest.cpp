#include "FormFixture.h"
#include "SavePictureDialog.h"

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QLineEdit>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>
#include <cerrno>
#include <cmath>
#include <cstring>

namespace kelvaro::test {
namespace {

// A strict RFC 4180 reader: fields separated by commas, records by CRLF, quoted fields
// with doubled quotes inside. Returns false on anything else.
bool ParseCsv(const QByteArray& bytes, std::vector<QStringList>& records) {
    const QString text = QString::fromUtf8(bytes);
    QStringList record;
    QString field;
    int i = 0;
    while (i < text.size()) {
        if (text[i] == QLatin1Char('"')) {
            ++i;
            for (;;) {
                if (i >= text.size()) return false;
                if (text[i] == QLatin1Char('"')) {
                    if (i + 1 < text.size() && text[i + 1] == QLatin1Char('"')) {
                        field += QLatin1Char('"');
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                field += text[i++];
            }
        } else {
            while (i < text.size() && text[i] != QLatin1Char(',') && text[i] != QLatin1Char('\r')) {
                if (text[i] == QLatin1Char('"') || text[i] == QLatin1Char('\n')) return false;
                field += text[i++];
            }
        }
        if (i < text.size() && text[i] == QLatin1Char(',')) {
            record << field;
            field.clear();
            ++i;
        } else if (i + 1 < text.size() && text[i] == QLatin1Char('\r') && text[i + 1] == QLatin1Char('\n')) {
            record << field;
            field.clear();
            records.push_back(record);
            record.clear();
            i += 2;
        } else {
            return false;  // a record must end in CRLF
        }
    }
    return record.isEmpty() && field.isEmpty();
}

const QStringList Header = {QStringLiteral("Количество данных"), QStringLiteral("Число операций"),
                            QStringLiteral("Системных вызовов"), QStringLiteral("Байт"), QStringLiteral("Время, мс")};

class RunTableTest : public FormFixture {
protected:
    // The model of a test of N values: passes, calls and bytes.
    static void ExpectModel(const TTestRow& row, std::int32_t n) {
        const std::int32_t p = std::int32_t(std::ceil(std::log2(double(n))));
        EXPECT_EQ(row.Count, n);
        EXPECT_EQ(row.Passes, p);
        EXPECT_EQ(row.Calls, std::uint64_t(n) + std::uint64_t(p) * (4ull * n + 2)) << "N = " << n;
        EXPECT_EQ(row.Bytes, 4ull * n + 16ull * n * p) << "N = " << n;
        EXPECT_GT(row.Milliseconds, 0);
    }
};

TEST_F(RunTableTest, DefaultRunMatchesTheModelAndAnErrorKeepsTheTestsDone) {
    TFormKelvaro& form = CreateForm();
    EXPECT_TRUE(form.RunTable.IsEmpty());
    RunToEnd(form);
    ASSERT_EQ(form.RunTable.Rows().size(), 10u);
    for (int i = 0; i < 10; ++i) ExpectModel(form.RunTable.Rows()[i], 100 * (i + 1));
    EXPECT_EQ(LogLines().size(), 10);  // the log has its lines and nothing else

    // The second test can't be written: the table keeps the first, as the chart does.
    form.SpinEditTestsCount->SetValue(3);
    {
        TFileSizeLimit limit(600);
        RunToEnd(form);
    }
    ASSERT_EQ(Messages.size(), 1);
    ASSERT_EQ(form.RunTable.Rows().size(), 1u);
    ExpectModel(form.RunTable.Rows()[0], 100);
    EXPECT_EQ(form.Series1->Count(), 2);
}

TEST_F(RunTableTest, ClipboardTextAndCsvFile) {
    TFormKelvaro& form = CreateForm();
    form.SpinEditTestsCount->SetValue(3);
    RunToEnd(form);
    form.CopyTable();
    const QStringList lines = QApplication::clipboard()->text().split(QLatin1Char('\n'));
    ASSERT_EQ(lines.size(), 5);  // header, 3 rows, and the empty rest after the last newline
    EXPECT_EQ(lines[0], Header.join(QLatin1Char('\t')));
    EXPECT_TRUE(lines[4].isEmpty());
    for (int i = 0; i < 3; ++i) {
        const TTestRow& row = form.RunTable.Rows()[i];
        // The time as the program writes numbers for a reader: a decimal comma, as
        // in the disk message ("76,6 КБ"), so a Russian spreadsheet takes it as a number.
        EXPECT_EQ(lines[i + 1], QStringLiteral("%1\t%2\t%3\t%4\t%5")
                                    .arg(row.Count).arg(row.Passes).arg(row.Calls).arg(row.Bytes)
                                    .arg(QString::number(row.Milliseconds, 'f', 3).replace(QLatin1Char('.'), QLatin1Char(','))));
        EXPECT_TRUE(QRegularExpression(QStringLiteral("^[0-9]+\t[0-9]+\t[0-9]+\t[0-9]+\t[0-9]+,[0-9]{3}$")).match(lines[i + 1]).hasMatch())
            << lines[i + 1].toStdString();
    }

    // Through the dialog, as a user would; then read back with a CSV reader.
    QTimer::singleShot(0, &form, [&form] {
        QFileDialog* dialog = form.SaveTableDialog;
        EXPECT_TRUE(dialog->isVisible());
        EXPECT_EQ(dialog->nameFilters(), QStringList{QStringLiteral("CSV (*.csv)")});
        EXPECT_TRUE(dialog->testOption(QFileDialog::DontUseNativeDialog));
        EXPECT_EQ(QFileInfo(dialog->selectedFiles().value(0)).fileName(), QStringLiteral("Испытания.csv"));
        static_cast<QDialog*>(dialog)->accept();
    });
    form.ActionSaveTableCsv->trigger();
    EXPECT_TRUE(Messages.isEmpty()) << Messages.join('\n').toStdString();
    QFile file(QStringLiteral("Испытания.csv"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    std::vector<QStringList> records;
    ASSERT_TRUE(ParseCsv(file.readAll(), records));
    ASSERT_EQ(records.size(), 4u);
    EXPECT_EQ(records[0], Header);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(records[i + 1], TRunTable::Fields(form.RunTable.Rows()[i]));
        EXPECT_EQ(records[i + 1].value(4), QString::number(form.RunTable.Rows()[i].Milliseconds, 'f', 3));  // a point
    }

    // Written whole or not at all; a failure names the path and the reason.
    WriteBytes("keep.csv", "old");
    {
        TFileSizeLimit limit(40);
        RunGuarded(&form, [&] { form.SaveTableCsv(QStringLiteral("keep.csv")); });
    }
    EXPECT_EQ(Messages, QStringList{QStringLiteral("Не удалось сохранить таблицу в файл \"%1/keep.csv\": %2")
                                        .arg(QString::fromStdString(Dir.Path()), QString::fromLocal8Bit(std::strerror(EFBIG)))});
    EXPECT_EQ(ReadBytes("keep.csv"), (std::vector<unsigned char>{'o', 'l', 'd'}));
}

TEST_F(RunTableTest, ContextMenuEntriesAndLogarithmicAxis) {
    TFormKelvaro& form = CreateForm();
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    QStringList entries;
    for (QAction* action : form.ChartMenu->actions()) entries << (action->isSeparator() ? QStringLiteral("—") : action->text());
    EXPECT_EQ(entries, (QStringList{QStringLiteral("Копировать таблицу"), QStringLiteral("Сохранить таблицу в CSV…"),
                                    QStringLiteral("—"), QStringLiteral("Логарифмическая шкала"), QStringLiteral("Показать всё"),
                                    QStringLiteral("Показывать")}));
    EXPECT_TRUE(form.ActionLogScale->isCheckable());
    EXPECT_EQ(form.ChartMain->contextMenuPolicy(), Qt::CustomContextMenu);
    QTimer::singleShot(0, &form, [&] {
        EXPECT_FALSE(form.ActionCopyTable->isEnabled());  // nothing to take away yet
        EXPECT_FALSE(form.ActionSaveTableCsv->isEnabled());
        form.ChartMenu->close();
    });
    emit form.ChartMain->customContextMenuRequested(QPoint(100, 100));
    QApplication::processEvents();
    form.SpinEditTestsCount->SetValue(2);
    RunToEnd(form);
    QTimer::singleShot(0, &form, [&] {
        EXPECT_TRUE(form.ActionCopyTable->isEnabled());
        EXPECT_TRUE(form.ActionSaveTableCsv->isEnabled());
        form.ChartMenu->close();
    });
    emit form.ChartMain->customContextMenuRequested(QPoint(100, 100));
    QApplication::processEvents();

    // Logarithmic: the origins leave the graphs but stay the series' points.
    form.ActionLogScale->setChecked(true);
    TChart* chart = form.ChartMain;
    EXPECT_EQ(chart->xAxis->scaleType(), QCPAxis::stLogarithmic);
    EXPECT_TRUE(chart->xAxis->ticker().dynamicCast<QCPAxisTickerLog>());
    EXPECT_EQ(form.Series1->Graph()->data()->constBegin()->key, 100.0);
    EXPECT_EQ(form.Series2->LinePoints().constFirst().key, 1.0);
    EXPECT_EQ(form.Series1->Count(), 3);
    EXPECT_EQ(form.Series1->XValue(0), 0.0);
    EXPECT_EQ(form.Series2->Count(), 201);
    EXPECT_GT(chart->xAxis->range().lower, 0);
    EXPECT_LT(chart->xAxis->range().lower, 1);
    form.SaveChartBmp(QStringLiteral("log.bmp"));  // saved as shown
    EXPECT_EQ(QImage(QStringLiteral("log.bmp")).size(), chart->size());
    RunToEnd(form);  // a run on the logarithmic axis
    EXPECT_EQ(form.Series1->Count(), 3);
    EXPECT_EQ(form.Series1->HiddenCount(), 1);
    form.ActionLogScale->setChecked(false);
    EXPECT_EQ(chart->xAxis->scaleType(), QCPAxis::stLinear);
    EXPECT_EQ(form.Series1->Graph()->data()->size(), 3);
    EXPECT_EQ(form.Series2->LinePoints().constFirst().key, 0.0);
    EXPECT_DOUBLE_EQ(chart->xAxis->range().lower, -4);

    QTest::mousePress(chart, Qt::LeftButton, Qt::NoModifier, QPoint(300, 100));
    QTest::mouseRelease(chart, Qt::LeftButton, Qt::NoModifier, QPoint(300, 100));
    form.ActionShowAll->trigger();
    EXPECT_FALSE(chart->IsZoomed());
    EXPECT_TRUE(Messages.isEmpty()) << Messages.join('\n').toStdString();
}

TEST_F(RunTableTest, TooltipAtAPoint) {
    TFormKelvaro& form = CreateForm();
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    RunToEnd(form);
    TChart* chart = form.ChartMain;
    chart->Repaint();
    auto pixel = [&](double x, double y) {
        return QPoint(int(std::lround(chart->xAxis->coordToPixel(x))), int(std::lround(chart->yAxis->coordToPixel(y))));
    };
    const TTestRow& row = form.RunTable.Rows()[4];
    EXPECT_EQ(form.HoverText(pixel(500, 9) + QPoint(2, -1)),
              QStringLiteral("Количество данных: 500\nЧисло операций: 9\nСистемных вызовов: %1\nБайт: %2\nВремя: %3 мс")
                  .arg(row.Calls).arg(row.Bytes)
                  .arg(QString::number(row.Milliseconds, 'f', 3).replace(QLatin1Char('.'), QLatin1Char(','))));
    const QString curve = form.HoverText(pixel(50, std::log2(50.0)));
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^n = (4[6-9]|5[0-4])\nlog₂ n = [0-9],[0-9]{3}$")).match(curve).hasMatch())
        << curve.toStdString();
    EXPECT_EQ(form.HoverText(pixel(900, 2)), QString());  // near neither
}

TEST_F(RunTableTest, ProgressBarDuringARunOnly) {
    TFormKelvaro& form = CreateForm();
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    EXPECT_FALSE(form.ProgressRun->isVisible());
    EXPECT_EQ(form.ProgressRun->geometry(), QRect(272, 24, 128, 22));
    std::uint64_t work = 0;
    for (int i = 1; i <= 10; ++i) {
        const std::uint64_t n = 100u * i, p = std::uint64_t(std::ceil(std::log2(double(n))));
        work += n + p * (4 * n + 2);
    }
    EXPECT_EQ(kelvaro::RunCalls(100, 10), work);
    form.ProgressInterval = {};  // every report repaints, so the test sees each one
    struct Seen {
        int value;
        QString format;
        bool visible;
    };
    std::vector<Seen> seen;
    QObject::connect(form.ProgressRun, &QProgressBar::valueChanged, [&](int value) {
        seen.push_back({value, form.ProgressRun->format(), form.ProgressRun->isVisible()});
    });
    form.SpinEditStep->SetValue(20000);
    form.SpinEditTestsCount->SetValue(2);
    RunToEnd(form);
    EXPECT_FALSE(form.ProgressRun->isVisible());
    ASSERT_GT(seen.size(), 20u);  // a pass of 40,000 values moves it too
    for (std::size_t i = 1; i < seen.size(); ++i) EXPECT_GE(seen[i].value, seen[i - 1].value);
    EXPECT_EQ(seen.back().value, 1000);
    EXPECT_EQ(seen.back().format, QStringLiteral("Тест 2 из 2"));
    EXPECT_TRUE(seen.front().visible);
    EXPECT_EQ(seen.front().format, QStringLiteral("Тест 1 из 2"));
    // The first test's 20,000 + 15 (80,002) calls out of the run's whole.
    const double firstShare = double(20000 + 15 * 80002) / double(kelvaro::RunCalls(20000, 2));
    bool reachedFirstEnd = false;
    for (const Seen& s : seen) reachedFirstEnd = reachedFirstEnd || (s.format.startsWith(QStringLiteral("Тест 1")) && s.value == int(firstShare * 1000));
    EXPECT_TRUE(reachedFirstEnd);
}

}  // namespace
}  // namespace kelvaro::test
