// The program's save dialogs: Qt's own file dialog, the same on every desktop.
#pragma once

#include <QFileDialog>

class QLineEdit;

// A save dialog as the program's save dialogs are: Qt's own, modal and resizable, one
// filter, no prompt before overwriting, no extension added to a typed name, opening in
// the program's current folder with fileName chosen.
//
// A typed name is one name, quotes and all (Linux allows a quote in a file name): Qt's
// own dialog reads quotes as its syntax for a list of names ("a" "b") and would give
// back a different file.
class TSaveDialog : public QFileDialog {
    Q_OBJECT
public:
    TSaveDialog(QWidget* parent, const QString& filter, const QString& fileName);

    // The folder a dialog shows, for the next dialog of the same save to open where
    // this one was left; empty: the program's current folder, as constructed.
    QString Folder() const;
    void RestoreFolder(const QString& folder);

    // Shows the dialog modally and returns the file chosen, exactly as typed (relative
    // to the folder shown) or picked; empty when the user cancels.
    QString ChosenFile();

protected:
    // A name with a quote is taken whole here; any other goes to Qt's own handling.
    void accept() override;

private:
    // The file a name typed with a quote names: the name itself when absolute, else in
    // the folder shown; a leading "~" or "~user" is a home folder, as Qt reads names
    // without quotes, unless a file of that very name is there.
    QString TypedPath(const QString& text) const;

    QLineEdit* FileNameEdit_;  // Qt's own name field
    QString Typed_;  // the file chosen by a name with a quote, until the next showing
};
