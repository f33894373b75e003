/*
 * Builds the messages of the engine's errors. A file error's message combines a format chosen by
 * the operation with a reason: either the program's own wording for a few cases, or the system's
 * text for the errno. The texts are marked with KELVARO_TRANSLATE_NOOP and filled by FillText, and
 * ETextError keeps its format and arguments so they can be shown translated.
 */
#include "Errors.h"

#include "Posix.h"
#include "Texts.h"

#include <cerrno>
#include <iterator>

namespace kelvaro {

ETextError::ETextError(const char* format, std::vector<std::string> args)
    : ESortError(FillText(format, args)), Format_(format), Args_(std::move(args)) {}

const char* FileErrorFormat(TFileOp op) {
    // In the order of TFileOp.
    static const char* const formats[] = {
        KELVARO_TRANSLATE_NOOP("kelvaro", "Не удалось создать файл \"%1\": %2"),
        KELVARO_TRANSLATE_NOOP("kelvaro", "Ошибка чтения файла \"%1\": %2"),
        KELVARO_TRANSLATE_NOOP("kelvaro", "Ошибка записи в файл \"%1\": %2"),
        KELVARO_TRANSLATE_NOOP("kelvaro", "Не удалось изменить размер файла \"%1\": %2"),
        KELVARO_TRANSLATE_NOOP("kelvaro", "Не удалось узнать размер файла \"%1\": %2"),
        KELVARO_TRANSLATE_NOOP("kelvaro", "Ошибка перемещения по файлу \"%1\": %2"),
    };
    // Indexed by the enum's value, so the array's order must follow TFileOp; any value past the
    // end gets a generic format.
    const auto index = std::size_t(op);
    return index < std::size(formats) ? formats[index]
                                      : KELVARO_TRANSLATE_NOOP("kelvaro", "Ошибка файла \"%1\": %2");
}

const char* FileErrorOwnReason(TFileOp op, int error) {
    // A lock that another open holds is the common case: name it in words.
    if (op == TFileOp::Create && error == EWOULDBLOCK) {
        return KELVARO_TRANSLATE_NOOP("kelvaro", "файл используется другим процессом");
    }
    // O_NOFOLLOW's refusal: the program's own file is a symbolic link.
    if (op == TFileOp::Create && error == ELOOP) {
        return KELVARO_TRANSLATE_NOOP("kelvaro",
                                      "на месте файла программы символическая ссылка, программа не пишет по ней");
    }
    // An error of 0 means the call succeeded but moved too few bytes: a read means the file was
    // shorter, and a write means it took fewer than 4 bytes.
    if (op == TFileOp::Read && error == 0) {
        return KELVARO_TRANSLATE_NOOP("kelvaro", "файл оказался короче, чем ожидалось");
    }
    if (op == TFileOp::Write && error == 0) {
        return KELVARO_TRANSLATE_NOOP("kelvaro", "файл принял меньше 4 байт");
    }
    return nullptr;
}

std::string FileErrorMessage(TFileOp op, const std::string& path, int error) {
    const char* own = FileErrorOwnReason(op, error);
    // The reason is empty when there is no own wording and error is 0, for example a Seek
    // reporting 0.
    const std::string reason = own != nullptr ? own : error != 0 ? SystemErrorText(error) : std::string();
    return FillText(FileErrorFormat(op), {path, reason});
}

EFileError::EFileError(TFileOp op, const std::string& path, int error)
    : ESortError(FileErrorMessage(op, path, error)), Operation_(op), Path_(path), Error_(error) {}

}  // namespace kelvaro
