#include "SaveDialog.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <pwd.h>

TSaveDialog::TSaveDialog(QWidget* parent, const QString& filter, const QString& fileName) : QFileDialog(parent) {
    setOption(QFileDialog::DontUseNativeDialog, true);
    setOption(QFileDialog::DontConfirmOverwrite, true);
    setAcceptMode(QFileDialog::AcceptSave);
    setFileMode(QFileDialog::AnyFile);
    setNameFilter(filter);
    setDefaultSuffix(QString());
    setModal(true);
    setSizeGripEnabled(true);
    // It opens in the program's current folder, not wherever an earlier run of some Qt
    // program left Qt's own file dialog.
    setDirectory(QDir::currentPath());
    selectFile(fileName);

    // Qt enables its save button by the name it reads between the quotes (none after
    // a closing quote, say); taken whole, any name can be saved. This runs after Qt's
    // own handler of the same change.
    FileNameEdit_ = findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    auto* buttons = findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
    QPushButton* save = buttons != nullptr ? buttons->button(QDialogButtonBox::Save) : nullptr;
    if (FileNameEdit_ != nullptr && save != nullptr) {
        connect(FileNameEdit_, &QLineEdit::textChanged, save, [save](const QString& text) {
            if (text.contains(QLatin1Char('"'))) {
                save->setEnabled(true);
            }
        });
    }
}

QString TSaveDialog::Folder() const { return directory().absolutePath(); }

void TSaveDialog::RestoreFolder(const QString& folder) {
    if (!folder.isEmpty() && QFileInfo(folder).isDir()) {
        setDirectory(folder);
    }
}

QString TSaveDialog::ChosenFile() {
    Typed_.clear();
    if (exec() != QDialog::Accepted) {
        return QString();
    }
    return Typed_.isEmpty() ? selectedFiles().value(0) : Typed_;
}

void TSaveDialog::accept() {
    Typed_.clear();
    const QString text = FileNameEdit_ != nullptr ? FileNameEdit_->text() : QString();
    if (!text.contains(QLatin1Char('"'))) {
        QFileDialog::accept();
        return;
    }
    const QString path = TypedPath(text);
    const QFileInfo info(path);
    if (info.isDir()) {  // as Qt does with a folder's name: the dialog opens the folder
        setDirectory(info.absoluteFilePath());
        return;
    }
    Typed_ = path;
    QDialog::accept();
}

QString TSaveDialog::TypedPath(const QString& text) const {
    const QString path = directory().absoluteFilePath(text);
    if (!text.startsWith(QLatin1Char('~')) || QFileInfo::exists(path)) {
        return path;
    }
    const qsizetype slash = text.indexOf(QLatin1Char('/'));
    const QString user = text.mid(1, slash < 0 ? -1 : slash - 1);
    QString home;
    if (user.isEmpty()) {
        home = QDir::homePath();
    } else if (const passwd* entry = ::getpwnam(QFile::encodeName(user).constData())) {
        home = QFile::decodeName(entry->pw_dir);
    }
    return home.isEmpty() ? path : home + text.mid(slash < 0 ? text.size() : slash);
}
