#include "ProgramFiles.h"

#include "SortEngine.h"
#include "SortMethod.h"
#include "System.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <stdexcept>

namespace {

// Whether path names temp file index of the working folder: by its name there (the
// folder reached by any path), or by leading to that file through a link.
bool IsTempFile(const QString& path, int index) {
    const std::string name = kelvaro::TempFileName(index);
    const QFileInfo target(path);
    const QString folder = target.absoluteDir().canonicalPath();
    if (!folder.isEmpty() && folder == QDir::current().canonicalPath() &&
        target.fileName() == QString::fromStdString(name)) {
        return true;
    }
    const kelvaro::TSystem& system = kelvaro::MachineSystem();
    kelvaro::TFileId there;
    kelvaro::TFileId temp;
    return system.FileIdOf(QFile::encodeName(path).toStdString(), there) && system.FileIdOf(name, temp) &&
           there == temp;
}

}  // namespace

void RefuseProgramFile(const QString& fileName, const QString& failText,
                       const std::function<bool(const std::string& path)>& isDataFile) {
    const QString fullPath = QFileInfo(fileName).absoluteFilePath();
    // Replacing the data file would put another file where the program keeps its data
    // and drop its lock: a file the program holds open is never a target.
    if (isDataFile(QFile::encodeName(fileName).toStdString())) {
        throw std::runtime_error(
            QCoreApplication::translate("ProgramFiles", "%1 \"%2\": файл используется программой")
                .arg(failText, fullPath)
                .toStdString());
    }
    // A temp file is rewritten by every sort: a save there would be lost to the next run.
    for (int index = 1; index <= kelvaro::MaxWays; ++index) {  // one temp file a way
        if (IsTempFile(fileName, index)) {
            throw std::runtime_error(
                QCoreApplication::translate("ProgramFiles", "%1 \"%2\": это временный файл программы")
                    .arg(failText, fullPath)
                    .toStdString());
        }
    }
}
