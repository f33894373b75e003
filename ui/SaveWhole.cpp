#include "SaveWhole.h"

#include "Posix.h"
#include "SystemErrors.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageWriter>
#include <QRandomGenerator>
#include <QStringView>
#include <cerrno>
#include <climits>
#include <functional>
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

QString SystemReason(int error) { return SystemErrorMessage(error); }

// The file a save of native replaces: native itself, or where the chain of symlinks
// from it ends (which need not exist yet), as QSaveFile resolves it.
QByteArray FinalName(const QByteArray& native) {
    QByteArray name = native;
    for (int depth = 0; depth < 128; ++depth) {
        char target[PATH_MAX];
        const ssize_t length = ::readlinkat(AT_FDCWD, name.constData(), target, sizeof target);
        if (length < 0) {
            return name;
        }
        QByteArray link(target, qsizetype(length));
        const qsizetype slash = name.lastIndexOf('/');
        if (!link.startsWith('/') && slash >= 0) {
            link.prepend(name.left(slash + 1));
        }
        name = link;
    }
    return native;  // a loop: the name itself, which then fails as such
}

// The folder a file is made in, for the system: "." for a bare name.
QByteArray FolderOf(const QByteArray& native) {
    const qsizetype slash = native.lastIndexOf('/');
    return slash < 0 ? QByteArray(".") : slash == 0 ? QByteArray("/") : native.left(slash);
}

// The refusals of a target before anything is written: a node that is no regular file,
// a directory, an existing file that can't be written to, a file another process holds
// locked. old gets the descriptor that holds the lock taken on an existing file, to be
// kept until the file has been replaced (none when there is no file).
void HoldTarget(const QString& path, const QByteArray& native,
                const std::function<std::runtime_error(const QString&)>& fail, std::optional<TDescriptor>& old) {
    const QString inUse = QCoreApplication::translate("SaveWhole", "файл используется другим процессом");
    // Only a regular file is replaced. A pipe, socket or device node is refused on its
    // stat alone: opening a pipe waits for a reader, opening a device can act on it.
    struct stat target {};
    const bool found = ::stat(native.constData(), &target) == 0;
    const bool directory = found && S_ISDIR(target.st_mode);
    if (found && !directory && !S_ISREG(target.st_mode)) {
        throw fail(NodeKind(target.st_mode));
    }
    // A file another process holds locked is that process's own, as another copy's
    // data file is: a non-blocking lock on it fails at once. A file that can't be
    // opened at all is saved over, or not, as any other.
    if (found && !directory) {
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
    // What QSaveFile refuses, in its words and in Qt's own translations of them.
    static const char* const qtContext = "QSaveFile";
    static const char* const notWritable = "Existing file %1 is not writable";
    static const char* const isDirectory = "Filename refers to a directory";
    if (found && ::access(native.constData(), W_OK) != 0) {
        throw fail(QCoreApplication::translate(qtContext, notWritable).arg(path));
    }
    if (directory) {
        throw fail(QCoreApplication::translate(qtContext, isDirectory));
    }
}

// A new file beside final, by a name of its own ("<folder>/.kelvaro-XXXXXX"), mode
// 0666 less the umask; removed when the object goes unless Keep() was called.
class TTempBeside {
public:
    explicit TTempBeside(const QByteArray& final) {
        const QByteArray folder = FolderOf(final);
        static const char letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
        for (int attempt = 0; attempt < 100; ++attempt) {
            QByteArray name = folder + "/.kelvaro-";
            for (int i = 0; i < 6; ++i) {
                name += letters[QRandomGenerator::global()->bounded(int(sizeof letters - 1))];
            }
            Fd_ = kelvaro::RetryOnInterrupt([&] {
                return ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0666);
            });
            if (Fd_ >= 0) {
                Name_ = name;
                return;
            }
            if (errno != EEXIST) {
                break;
            }
        }
        Error_ = errno;
    }
    ~TTempBeside() {
        Close();
        if (!Name_.isEmpty()) {
            ::unlink(Name_.constData());
        }
    }
    TTempBeside(const TTempBeside&) = delete;
    TTempBeside& operator=(const TTempBeside&) = delete;

    int Fd() const { return Fd_; }
    int Error() const { return Error_; }
    const QByteArray& Name() const { return Name_; }
    // Closes the file; false (errno set) when the close reports an error.
    bool Close() {
        const int fd = Fd_;
        Fd_ = -1;
        return fd < 0 || ::close(fd) == 0;
    }
    void Keep() { Name_.clear(); }

private:
    int Fd_ = -1;
    int Error_ = 0;
    QByteArray Name_;
};

}  // namespace

QString FileNameOf(const QByteArray& native) {
    QString name;
    const auto* bytes = reinterpret_cast<const unsigned char*>(native.constData());
    const qsizetype size = native.size();
    static const char32_t least[] = {0, 0, 0x80, 0x800, 0x10000};  // no overlong forms
    for (qsizetype i = 0; i < size;) {
        const unsigned char lead = bytes[i];
        const int length = lead < 0x80 ? 1 : (lead >> 5) == 6 ? 2 : (lead >> 4) == 14 ? 3 : (lead >> 3) == 30 ? 4 : 0;
        char32_t code = length == 1 ? lead : length == 2 ? lead & 0x1F : length == 3 ? lead & 0x0F : lead & 0x07;
        bool valid = length > 0 && i + length <= size;
        for (int k = 1; valid && k < length; ++k) {
            valid = (bytes[i + k] & 0xC0) == 0x80;
            code = (code << 6) | (bytes[i + k] & 0x3F);
        }
        valid = valid && code >= least[length] && code <= 0x10FFFF && (code < 0xD800 || code > 0xDFFF);
        if (valid) {
            name += QString::fromUcs4(&code, 1);
            i += length;
        } else {
            name += QChar(char16_t(0xDC00 + lead));
            ++i;
        }
    }
    return name;
}

QByteArray NativeFileName(const QString& name) {
    QByteArray native;
    qsizetype from = 0;  // the start of the plain text not yet encoded
    for (qsizetype i = 0; i < name.size(); ++i) {
        const char16_t unit = name[i].unicode();
        if (QChar::isHighSurrogate(unit) && i + 1 < name.size() && name[i + 1].isLowSurrogate()) {
            ++i;  // a pair: plain text
        } else if (unit >= 0xDC80 && unit <= 0xDCFF) {
            native += QStringView(name).mid(from, i - from).toUtf8();
            native += char(unit - 0xDC00);
            from = i + 1;
        }
    }
    native += QStringView(name).mid(from).toUtf8();
    return native;
}

void SaveWhole(const QString& path, const QByteArray& bytes, const QString& failText) {
    const auto fail = [&](const QString& reason) { return SaveError(path, failText, reason); };
    const QByteArray native = NativeFileName(path);
    std::optional<TDescriptor> old;  // locked until replaced
    HoldTarget(path, native, fail, old);
    const QByteArray final = FinalName(native);
    struct stat replaced {};
    const bool replacing = ::stat(final.constData(), &replaced) == 0;
    TTempBeside file(final);
    if (file.Fd() < 0) {
        throw fail(SystemReason(file.Error()));
    }
    // The file replaced keeps its permissions.
    if (replacing && ::fchmod(file.Fd(), replaced.st_mode & 0777) != 0) {
        throw fail(SystemReason(errno));
    }
    // Plain calls keep the errno of a partial write.
    const char* at = bytes.constData();
    qint64 left = bytes.size();
    while (left > 0) {
        const ssize_t put = kelvaro::RetryOnInterrupt([&] { return ::write(file.Fd(), at, std::size_t(left)); });
        if (put <= 0) {
            throw fail(SystemReason(put < 0 ? errno : EIO));
        }
        at += put;
        left -= put;
    }
    if (kelvaro::RetryOnInterrupt([&] { return ::fsync(file.Fd()); }) != 0 || !file.Close()) {
        throw fail(SystemReason(errno));
    }
    if (::rename(file.Name().constData(), final.constData()) != 0) {
        throw fail(SystemReason(errno));
    }
    file.Keep();
}

void CheckSaveTarget(const QString& path, const QString& failText) {
    const auto fail = [&](const QString& reason) { return SaveError(path, failText, reason); };
    const QByteArray native = NativeFileName(path);
    std::optional<TDescriptor> old;
    HoldTarget(path, native, fail, old);
    // The file is made beside the one it replaces, or where none is yet.
    const QByteArray final = FinalName(native);
    struct stat target {};
    if (::stat(final.constData(), &target) == 0) {
        if (::access(FolderOf(final).constData(), W_OK | X_OK) != 0) {
            throw fail(SystemReason(errno));
        }
        return;
    }
    const int made = kelvaro::RetryOnInterrupt([&] {
        return ::open(final.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0666);
    });
    if (made < 0) {
        throw fail(SystemReason(errno));
    }
    ::close(made);
    ::unlink(final.constData());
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
