#include "ProgramFiles.h"

#include "SaveWhole.h"
#include "SortEngine.h"
#include "SortMethod.h"
#include "System.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <stdexcept>

bool IsWorkingFolderFile(const QString& path, const std::string& name) {
    // The path, and where the links from it lead, whether that file exists yet or not.
    QFileInfo target(path);
    for (int depth = 0; depth < 128; ++depth) {
        const QString folder = target.absoluteDir().canonicalPath();
        if (!folder.isEmpty() && folder == QDir::current().canonicalPath() &&
            target.fileName() == QString::fromStdString(name)) {
            return true;
        }
        if (!target.isSymLink()) {
            break;
        }
        target.setFile(target.symLinkTarget());
    }
    const kelvaro::TSystem& system = kelvaro::MachineSystem();
    kelvaro::TFileId there;
    kelvaro::TFileId file;
    return system.FileIdOf(NativeFileName(path).toStdString(), there) && system.FileIdOf(name, file) &&
           there == file;
}

void RefuseProgramFile(const QString& fileName, const QString& failText,
                       const std::function<bool(const std::string& path)>& isDataFile) {
    const QString fullPath = QFileInfo(fileName).absoluteFilePath();
    // Replacing the data file would put another file where the program keeps its data
    // and drop its lock: a file the program holds open is never a target.
    if (isDataFile(NativeFileName(fileName).toStdString())) {
        throw std::runtime_error(
            QCoreApplication::translate("ProgramFiles", "%1 \"%2\": файл используется программой")
                .arg(failText, fullPath)
                .toStdString());
    }
    // A temp file is rewritten by every sort: a save there would be lost to the next run.
    for (int index = 1; index <= kelvaro::MaxWays; ++index) {  // one temp file a way
        if (IsWorkingFolderFile(fileName, kelvaro::TempFileName(index))) {
            throw std::runtime_error(
                QCoreApplication::translate("ProgramFiles", "%1 \"%2\": это временный файл программы")
                    .arg(failText, fullPath)
                    .toStdString());
        }
    }
}
