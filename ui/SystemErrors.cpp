/*
 * Turns system errors into the program's own translatable texts. SystemErrorMessage looks an errno
 * code up in ErrorTexts and translates the matching text in the "SystemErrors" context, falling
 * back to the C library's text for any code not listed. FileErrorString works backwards from a Qt
 * error string. It compares the string with each listed error's C-library text, then with Qt's own
 * English texts and their translation. A match is handed to SystemErrorMessage as its errno code.
 */
#include "SystemErrors.h"

#include "Posix.h"

#include <QCoreApplication>
#include <cerrno>
#include <iterator>

namespace {

// The errors the program's files meet, each with its text; the English translation is
// the C library's own text.
struct TErrorText {
    // The errno value this entry stands for; lookups compare it with ==, so the first entry with a
    // given value wins.
    int Error;
    // Russian source text; QT_TRANSLATE_NOOP only marks it for extraction, and the translation
    // happens at lookup time.
    const char* Text;
};
const TErrorText ErrorTexts[] = {
    {EPERM, QT_TRANSLATE_NOOP("SystemErrors", "Операция не позволена")},
    {ENOENT, QT_TRANSLATE_NOOP("SystemErrors", "Нет такого файла или каталога")},
    {EINTR, QT_TRANSLATE_NOOP("SystemErrors", "Прерван системный вызов")},
    {EIO, QT_TRANSLATE_NOOP("SystemErrors", "Ошибка ввода-вывода")},
    {ENXIO, QT_TRANSLATE_NOOP("SystemErrors", "Нет такого устройства или адреса")},
    {EBADF, QT_TRANSLATE_NOOP("SystemErrors", "Неправильный дескриптор файла")},
    {EAGAIN, QT_TRANSLATE_NOOP("SystemErrors", "Ресурс временно недоступен")},
    {ENOMEM, QT_TRANSLATE_NOOP("SystemErrors", "Невозможно выделить память")},
    {EACCES, QT_TRANSLATE_NOOP("SystemErrors", "Отказано в доступе")},
    {EBUSY, QT_TRANSLATE_NOOP("SystemErrors", "Устройство или ресурс занято")},
    {EEXIST, QT_TRANSLATE_NOOP("SystemErrors", "Файл существует")},
    {EXDEV, QT_TRANSLATE_NOOP("SystemErrors", "Неверная ссылка между устройствами")},
    {ENODEV, QT_TRANSLATE_NOOP("SystemErrors", "Нет такого устройства")},
    {ENOTDIR, QT_TRANSLATE_NOOP("SystemErrors", "Это не каталог")},
    {EISDIR, QT_TRANSLATE_NOOP("SystemErrors", "Это каталог")},
    {EINVAL, QT_TRANSLATE_NOOP("SystemErrors", "Недопустимый аргумент")},
    {ENFILE, QT_TRANSLATE_NOOP("SystemErrors", "Слишком много открытых файлов в системе")},
    {EMFILE, QT_TRANSLATE_NOOP("SystemErrors", "Слишком много открытых файлов")},
    {ETXTBSY, QT_TRANSLATE_NOOP("SystemErrors", "Текстовый файл занят")},
    {EFBIG, QT_TRANSLATE_NOOP("SystemErrors", "Файл слишком велик")},
    {ENOSPC, QT_TRANSLATE_NOOP("SystemErrors", "На устройстве не осталось свободного места")},
    {ESPIPE, QT_TRANSLATE_NOOP("SystemErrors", "Недопустимое смещение")},
    {EROFS, QT_TRANSLATE_NOOP("SystemErrors", "Файловая система доступна только для чтения")},
    {EMLINK, QT_TRANSLATE_NOOP("SystemErrors", "Слишком много ссылок")},
    {ENAMETOOLONG, QT_TRANSLATE_NOOP("SystemErrors", "Слишком длинное имя файла")},
    {ENOTEMPTY, QT_TRANSLATE_NOOP("SystemErrors", "Каталог не пуст")},
    {ELOOP, QT_TRANSLATE_NOOP("SystemErrors", "Слишком много уровней символьных ссылок")},
    {EOVERFLOW, QT_TRANSLATE_NOOP("SystemErrors", "Значение слишком велико для этого типа данных")},
    {EILSEQ, QT_TRANSLATE_NOOP("SystemErrors", "Недопустимая или неполная многобайтовая последовательность")},
    {ESTALE, QT_TRANSLATE_NOOP("SystemErrors", "Устаревший дескриптор файла")},
    {EDQUOT, QT_TRANSLATE_NOOP("SystemErrors", "Превышена дисковая квота")},
};

// The English texts Qt gives these errors of its own, which its Russian translation
// replaces (Qt's qt_error_string); every other error is the C library's text.
const TErrorText QtOwnTexts[] = {
    {EACCES, "Permission denied"},
    {EMFILE, "Too many open files"},
    {ENOENT, "No such file or directory"},
    {ENOSPC, "No space left on device"},
};

}  // namespace

QString SystemErrorMessage(int error) {
    // Linear scan over the table in declaration order.
    for (const TErrorText& known : ErrorTexts) {
        if (known.Error == error) {
            return QCoreApplication::translate("SystemErrors", known.Text);
        }
    }
    // An errno absent from the table keeps the C library's text, untranslated by the program.
    return QString::fromStdString(kelvaro::SystemErrorText(error));
}

QString FileErrorString(const QString& qtText) {
    // Trimmed on both sides of each comparison, so whitespace around either text doesn't block a
    // match.
    const QString text = qtText.trimmed();
    for (const TErrorText& known : ErrorTexts) {
        // The library text for each listed error is produced afresh, so it matches whatever
        // language the C library reports in at this moment.
        const QString library = QString::fromStdString(kelvaro::SystemErrorText(known.Error)).trimmed();
        if (text == library) {
            return SystemErrorMessage(known.Error);
        }
    }
    for (const TErrorText& own : QtOwnTexts) {
        // Matches Qt's translated text in the "QIODevice" context or the plain English one, which
        // covers the case with no Qt translation installed.
        if (text == QCoreApplication::translate("QIODevice", own.Text) || text == QLatin1String(own.Text)) {
            return SystemErrorMessage(own.Error);
        }
    }
    // Unrecognized text is returned as given, not trimmed.
    return qtText;
}
