// The save dialog of the chart export: Qt's own file dialog (the same on every
// desktop) with a preview of the picture file under the cursor.
#pragma once

#include <QFileDialog>

class QLabel;

// Sets a save dialog up as the program's save dialogs are: Qt's own (the same on every
// desktop), modal and resizable, one filter, no prompt before overwriting, no extension
// added to a typed name, opening in the program's current folder with fileName chosen.
void SetUpSaveDialog(QFileDialog* dialog, const QString& filter, const QString& fileName);

class TSavePictureDialog : public QFileDialog {
    Q_OBJECT
public:
    explicit TSavePictureDialog(QWidget* parent);

    // The preview pane's picture and its caption (the picture's pixel size, or empty).
    QLabel* PreviewImage() const { return PreviewImage_; }
    QLabel* PreviewCaption() const { return PreviewCaption_; }

    // Shows path in the preview pane: scaled to fit, with its size; empty when the
    // file is no picture.
    void ShowPreview(const QString& path);

private:
    QLabel* PreviewImage_;
    QLabel* PreviewCaption_;
};
