#include "SavePictureDialog.h"

#include <QFileInfo>
#include <QGridLayout>
#include <QImageReader>
#include <QLabel>
#include <QVBoxLayout>
#include <iterator>

namespace {
constexpr int PreviewSide = 180;
// The filters' formats, in the order of the filters.
constexpr TPictureFormat FilterFormats[] = {TPictureFormat::Bmp, TPictureFormat::Png, TPictureFormat::Svg,
                                            TPictureFormat::Pdf};
}  // namespace

TSavePictureDialog::TSavePictureDialog(QWidget* parent)
    : TSaveDialog(parent, tr("Рисунок BMP (*.bmp)"), tr("График.bmp")) {
    setNameFilters({tr("Рисунок BMP (*.bmp)"), tr("Рисунок PNG (*.png)"), tr("Векторный рисунок SVG (*.svg)"),
                    tr("Документ PDF (*.pdf)")});
    selectNameFilter(nameFilters().front());

    auto* pane = new QFrame(this);
    pane->setObjectName(QStringLiteral("PreviewPane"));
    pane->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    auto* column = new QVBoxLayout(pane);
    PreviewImage_ = new QLabel(pane);
    PreviewImage_->setFixedSize(PreviewSide, PreviewSide);
    PreviewImage_->setAlignment(Qt::AlignCenter);
    PreviewCaption_ = new QLabel(pane);
    PreviewCaption_->setAlignment(Qt::AlignCenter);
    column->addWidget(PreviewImage_);
    column->addWidget(PreviewCaption_);
    column->addStretch(1);
    // Qt's own dialog is laid out on a grid: the pane takes a column of its own on the right.
    if (auto* grid = qobject_cast<QGridLayout*>(layout())) {
        grid->addWidget(pane, 0, grid->columnCount(), grid->rowCount(), 1);
    }
    resize(820, 480);
    connect(this, &QFileDialog::currentChanged, this, [this](const QString& path) {
        try {
            ShowPreview(path);
        } catch (...) {  // a picture too large to decode: no preview, and nothing escapes into Qt
            PreviewImage_->clear();
            PreviewCaption_->clear();
        }
    });
}

TPictureFormat TSavePictureDialog::FilterFormat() const {
    const int index = int(nameFilters().indexOf(selectedNameFilter()));
    return index >= 0 && index < int(std::size(FilterFormats)) ? FilterFormats[index] : TPictureFormat::Bmp;
}

void TSavePictureDialog::ShowPreview(const QString& path) {
    PreviewImage_->clear();
    PreviewCaption_->clear();
    if (!QFileInfo(path).isFile()) {
        return;
    }
    QImageReader reader(path);
    const QSize size = reader.size();
    if (size.isValid() && size.width() * qint64(size.height()) <= 64LL * 1024 * 1024) {
        // Decode at preview size only, so a huge picture costs no more than a small one.
        reader.setScaledSize(size.scaled(PreviewSide, PreviewSide, Qt::KeepAspectRatio).expandedTo(QSize(1, 1)));
    }
    const QImage image = reader.read();
    if (image.isNull()) {
        return;
    }
    PreviewImage_->setPixmap(QPixmap::fromImage(image.scaled(PreviewSide, PreviewSide, Qt::KeepAspectRatio,
                                                              Qt::SmoothTransformation)));
    const QSize shown = size.isValid() ? size : image.size();
    PreviewCaption_->setText(QStringLiteral("%1 × %2").arg(shown.width()).arg(shown.height()));
}
