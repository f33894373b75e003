#include "FormFixture.h"
#include "SavePictureDialog.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include "Errors.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <sys/stat.h>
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
    TFormKelvaro& ShownForm() {
        TFormKelvaro& form = CreateForm();
        form.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&form));
        return form;
    }
    // Clicks the export button; while the modal dialog runs, answer() acts on it.
    void ClickExport(TFormKelvaro& form, std::function<void(TSavePictureDialog*)> answer) {
        QTimer::singleShot(0, &form, [&form, answer] {
            TSavePictureDialog* dialog = form.SavePictureDialogChart;
            EXPECT_TRUE(dialog->isVisible());
            answer(dialog);
        });
        form.BitBtnSaveChartBmp->click();
    }
    QStringList FilesHere() const { return QDir(QDir::currentPath()).entryList(QDir::Files, QDir::Name); }
};

TEST_F(ExportTest, SavesTheChartAloneAsABmpOfItsSize) {
    TFormKelvaro& form = ShownForm();
    // The glyph's colours are on screen, so their absence from the file means something.
    const QImage onScreen = form.ChartMain->grab().toImage();
    ASSERT_TRUE(HasColour(onScreen, DisketteBlue));

    form.SaveChartBmp(QStringLiteral("start.bmp"));
    ASSERT_TRUE(IsBmpFile(QStringLiteral("start.bmp")));
    const QImage start(QStringLiteral("start.bmp"));
    EXPECT_EQ(start.size(), QSize(832, 470));
    EXPECT_TRUE(HasColour(start, Purple));
    EXPECT_TRUE(HasColour(start, Qt::white));
    const QRect plot = form.ChartMain->axisRect()->rect();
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
    EXPECT_EQ(QImage(QStringLiteral("large.bmp")).size(), form.ChartMain->size());
    EXPECT_EQ(form.ChartMain->size(), QSize(1098, 900 - 171 - 2));
    EXPECT_TRUE(Messages.isEmpty()) << Messages.join('\n').toStdString();
}

TEST_F(ExportTest, ButtonSavesToExactlyTheChosenName) {
    TFormKelvaro& form = ShownForm();
    const QStringList before = FilesHere();
    ClickExport(form, [](TSavePictureDialog* dialog) { dialog->reject(); });
    EXPECT_EQ(FilesHere(), before);  // cancelled: nothing written

    WriteBytes("replace.bmp", "old content");
    const struct {
        const char* typed;
        const char* written;
    } cases[] = {{"chart", "chart"}, {"picture.png", "picture.png"}, {"replace.bmp", "replace.bmp"}};
    for (const auto& c : cases) {
        ClickExport(form, [&](TSavePictureDialog* dialog) {
            auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            ASSERT_NE(name, nullptr);
            name->setText(QString::fromUtf8(c.typed));  // as typed into the name field
            static_cast<QDialog*>(dialog)->accept();
        });
        EXPECT_TRUE(IsBmpFile(QString::fromUtf8(c.written))) << c.written;  // BMP whatever the extension
        EXPECT_EQ(QImage(QString::fromUtf8(c.written), "BMP").size(), QSize(832, 470)) << c.written;
    }
    EXPECT_FALSE(QFile::exists(QStringLiteral("chart.bmp")));  // no extension added
    EXPECT_TRUE(Messages.isEmpty()) << Messages.join('\n').toStdString();
}

TEST_F(ExportTest, FailedSaveIsAnErrorAndLeavesTheOldFile) {
    TFormKelvaro& form = ShownForm();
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
                                             QString::fromLocal8Bit(std::strerror(EFBIG)))});
    EXPECT_EQ(ReadBytes("keep.bmp"), (std::vector<unsigned char>{'o', 'l', 'd', ' ', 'c', 'o', 'n', 't', 'e', 'n', 't'}));
    EXPECT_EQ(FilesHere(), before);  // no half-written file left beside it
}

// The data file is never replaced by a picture, whatever the path that leads to it;
// other files are replaced without a question, as before.
TEST_F(ExportTest, RefusesToSaveOverTheDataFile) {
    TFormKelvaro& form = ShownForm();
    form.SpinEditTestsCount->SetValue(2);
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
                dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->setText(name);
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
    EXPECT_TRUE(form.Worker->IsDataFile("TestFile.txt"));
    EXPECT_THROW(TFileStream("TestFile.txt"), EFileError);  // still locked against a second copy
    Messages.clear();
    form.SaveChartBmp(QStringLiteral("TempFile1.txt"));  // not held between runs: replaced as any file
    EXPECT_TRUE(IsBmpFile(QStringLiteral("TempFile1.txt")));
}

// The export button's glyph comes from the compiled-in SVG and looks as the glyph
// always has (tests/data holds its picture at 24 x 24).
TEST_F(ExportTest, ButtonGlyphComesFromTheResource) {
    TFormKelvaro& form = ShownForm();
    const QImage shown = form.BitBtnSaveChartBmp->icon().pixmap(24, 24).toImage().convertToFormat(QImage::Format_ARGB32);
    const QImage resource = SvgIcon(QStringLiteral(":/icons/save-chart.svg"), {24}).pixmap(24, 24).toImage().convertToFormat(QImage::Format_ARGB32);
    const QImage before(QStringLiteral(KELVARO_TEST_DATA "/save-chart-glyph.png"));
    ASSERT_FALSE(before.isNull());
    ASSERT_EQ(shown.size(), QSize(24, 24));
    EXPECT_EQ(shown, resource);
    int differing = 0;
    for (int y = 0; y < 24; ++y) {
        for (int x = 0; x < 24; ++x) {
            const QRgb a = shown.pixel(x, y);
            const QRgb b = before.convertToFormat(QImage::Format_ARGB32).pixel(x, y);
            const int diff = std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                                       std::abs(qBlue(a) - qBlue(b)), std::abs(qAlpha(a) - qAlpha(b))});
            differing += diff > 8 ? 1 : 0;
        }
    }
    EXPECT_EQ(differing, 0);
    EXPECT_FALSE(ApplicationIcon().isNull());
    EXPECT_EQ(ApplicationIcon().availableSizes().size(), 7);
}

TEST_F(ExportTest, DialogSettingsAndPreview) {
    TFormKelvaro& form = ShownForm();
    TSavePictureDialog* dialog = form.SavePictureDialogChart;
    EXPECT_EQ(dialog->parent(), &form);
    EXPECT_TRUE(dialog->testOption(QFileDialog::DontUseNativeDialog));
    EXPECT_TRUE(dialog->testOption(QFileDialog::DontConfirmOverwrite));
    EXPECT_EQ(dialog->acceptMode(), QFileDialog::AcceptSave);
    EXPECT_EQ(dialog->nameFilters(), QStringList{QStringLiteral("Bitmap file (*.bmp)")});
    EXPECT_TRUE(dialog->defaultSuffix().isEmpty());
    EXPECT_TRUE(dialog->isModal());
    EXPECT_TRUE(dialog->isSizeGripEnabled());
    ASSERT_FALSE(dialog->selectedFiles().isEmpty());
    EXPECT_EQ(QFileInfo(dialog->selectedFiles().first()).fileName(), QStringLiteral("График.bmp"));
    EXPECT_EQ(dialog->directory().absolutePath(), QDir::currentPath());

    form.SaveChartBmp(QStringLiteral("shown.bmp"));
    WriteBytes("notes.bmp", "not a picture");
    dialog->ShowPreview(QDir::current().absoluteFilePath(QStringLiteral("shown.bmp")));
    EXPECT_FALSE(dialog->PreviewImage()->pixmap().isNull());
    EXPECT_LE(dialog->PreviewImage()->pixmap().width(), dialog->PreviewImage()->width());
    EXPECT_EQ(dialog->PreviewCaption()->text(), QStringLiteral("832 × 470"));
    dialog->ShowPreview(QDir::current().absoluteFilePath(QStringLiteral("notes.bmp")));
    EXPECT_TRUE(dialog->PreviewImage()->pixmap().isNull());
    EXPECT_TRUE(dialog->PreviewCaption()->text().isEmpty());
}

}  // namespace
}  // namespace kelvaro::test
