#include "Errors.h"

#include "Posix.h"

#include <cerrno>

namespace kelvaro {

std::string FileErrorMessage(TFileOp op, const std::string& path, int error) {
    const std::string quoted = "\"" + path + "\": ";
    const std::string reason = error != 0 ? SystemErrorText(error) : std::string();
    switch (op) {
    case TFileOp::Create:
        // A lock that another open holds is the common case: name it in words.
        return "Не удалось создать файл " + quoted +
               (error == EWOULDBLOCK ? std::string("файл используется другим процессом") : reason);
    case TFileOp::Read:
        return "Ошибка чтения файла " + quoted + (error != 0 ? reason : "файл оказался короче, чем ожидалось");
    case TFileOp::Write:
        return "Ошибка записи в файл " + quoted + (error != 0 ? reason : "файл принял меньше 4 байт");
    case TFileOp::Truncate:
        return "Не удалось изменить размер файла " + quoted + reason;
    case TFileOp::Size:
        return "Не удалось узнать размер файла " + quoted + reason;
    case TFileOp::Seek:
        return "Ошибка перемещения по файлу " + quoted + reason;
    }
    return "Ошибка файла " + quoted + reason;
}

EFileError::EFileError(TFileOp op, const std::string& path, int error)
    : ESortError(FileErrorMessage(op, path, error)), Operation_(op), Path_(path), Error_(error) {}

}  // namespace kelvaro
