// The save dialog of the chart export: the program's save dialog with a preview of
// the picture file under the cursor, its filters the chart's formats (BMP first).
#pragma once

#include "Chart.h"
#include "SaveDialog.h"

class QLabel;

class TSavePictureDialog : public TSaveDialog {
    Q_OBJECT
public:
    explicit TSavePictureDialog(QWidget* parent);

    // The preview pane's picture and its caption (the picture's pixel size, or empty).
    QLabel* PreviewImage() const { return PreviewImage_; }
    QLabel* PreviewCaption() const { return PreviewCaption_; }

    // The format of the filter chosen; a name's extension, when it names a format,
    // goes before it (PictureFormatOf).
    TPictureFormat FilterFormat() const;

    // Shows path in the preview pane: scaled to fit, with its size; empty when the
    // file is no picture.
    void ShowPreview(const QString& path);

private:
    QLabel* PreviewImage_;
    QLabel* PreviewCaption_;
};
