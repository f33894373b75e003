#include "SaveWhole.h"

#include "Posix.h"
#include "SystemErrors.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageWriter>
#include <QSaveFile>
#include <cerrno>
#include <fcntl.h>
#include <optional>
#include <stdexcept>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// What a node that is no regular file is, for the user.
QString NodeKind(mode_t mode) {
    if (S_ISFIFO(mode)) {
        return QCoreApplication::translate("SaveWhole", "это именованный канал, а не обычный файл");
    }
    if (S_ISCHR(mode)) {
        return QCoreApplication::translate("SaveWhole", "это символьное устройство, а не обычный файл");
    }
    if (S_ISBLK(mode)) {
        return QCoreApplication::translate("SaveWhole", "это блочное устройство, а не обычный файл");
    }
    if (S_ISSOCK(mode)) {
        return QCoreApplication::translate("SaveWhole", "это сокет, а не обычный файл");
    }
    return QCoreApplication::translate("SaveWhole", "это не обычный файл");
}

// A descriptor of a file found at a path, closed when it goes out of scope.
class TDescriptor {
public:
    // Opens the file at path without waiting for anything (a lease holder makes the
    // open fail at once), for reading, or for writing where it may not be read.
    // Fd() is -1 and Error() the errno when neither could be had.
    explicit TDescriptor(const char* path) {
        const int flags = O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
        Fd_ = ::open(path, O_RDONLY | flags);
        if (Fd_ < 0 && errno == EACCES) {
            Fd_ = ::open(path, O_WRONLY | flags);
        }
        Error_ = Fd_ < 0 ? errno : 0;
    }
    ~TDescriptor() {
        if (Fd_ >= 0) {
            ::close(Fd_);
        }
    }
    TDescriptor(const TDescriptor&) = delete;
    TDescriptor& operator=(const TDescriptor&) = delete;
    int Fd() const { return Fd_; }
    int Error() const { return Error_; }

private:
    int Fd_ = -1;
    int Error_ = 0;
};

// The error of a failed save of path: "<failText> \"<full path>\": <reason>".
std::runtime_error SaveError(const QString& path, const QString& failText, const QString& reason) {
    return std::runtime_error(
        QStringLiteral("%1 \"%2\": %3").arg(failText, QFileInfo(path).absoluteFilePath(), reason).toStdString());
}

}  // namespace

void SaveWhole(const QString& path, const QByteArray& bytes, const QString& failText) {
    auto fail = [&](const QString& reason) { return SaveError(path, failText, reason); };
    const QString inUse = QCoreApplication::translate("SaveWhole", "файл используется другим процессом");
    // Only a regular file is replaced. A pipe, socket or device node is refused on its
    // stat alone: opening a pipe waits for a reader, opening a device can act on it.
    // A directory is left to QSaveFile, which refuses it.
    const QByteArray native = QFile::encodeName(path);
    struct stat target {};
    const bool exists = ::stat(native.constData(), &target) == 0 && !S_ISDIR(target.st_mode);
    if (exists && !S_ISREG(target.st_mode)) {
        throw fail(NodeKind(target.st_mode));
    }
    // A file another process holds locked is that process's own, as another copy's
    // data file is: a non-blocking lock on it fails at once. The lock taken here is
    // held until the file has been replaced. A file that can't be opened at all is
    // saved over, or not, as any other.
    std::optional<TDescriptor> old;
    if (exists) {
        old.emplace(native.constData());
        if (old->Fd() < 0 && old->Error() == EWOULDBLOCK) {
            throw fail(inUse);
        }
        struct stat opened {};  // what was opened: another node may have taken the name since the stat
        if (old->Fd() >= 0 && ::fstat(old->Fd(), &opened) == 0 && !S_ISREG(opened.st_mode)) {
            throw fail(NodeKind(opened.st_mode));
        }
        if (old->Fd() >= 0 && ::flock(old->Fd(), LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK) {
            throw fail(inUse);
        }
    }
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        throw fail(FileErrorString(file.errorString()));
    }
    // Qt's buffered writes lose the errno after a partial write; plain calls keep it.
    const char* at = bytes.constData();
    qint64 left = bytes.size();
    while (left > 0) {
        const ssize_t put = kelvaro::RetryOnInterrupt([&] { return ::write(file.handle(), at, std::size_t(left)); });
        if (put <= 0) {
            const QString reason = SystemErrorMessage(put < 0 ? errno : EIO);
            file.cancelWriting();
            throw fail(reason);
        }
        at += put;
        left -= put;
    }
    if (!file.commit()) {
        throw fail(FileErrorString(file.errorString()));
    }
}

void SaveImage(const QString& path, const QImage& image, const char* format, const QString& failText) {
    if (image.isNull()) {
        throw SaveError(path, failText, QCoreApplication::translate("SaveWhole", "не удалось нарисовать изображение"));
    }
    // Encoded in memory first: whatever fails then is the file's own write.
    QByteArray bytes;
    QBuffer encoded(&bytes);
    encoded.open(QIODevice::WriteOnly);
    QImageWriter writer(&encoded, format);
    if (!writer.write(image)) {
        throw SaveError(path, failText, writer.errorString());
    }
    SaveWhole(path, bytes, failText);
}
