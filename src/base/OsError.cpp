#include "base/OsError.h"

#include <cerrno>
#include <utility>

namespace kadrum {

std::string OsErrorReason(int code) {
    // The texts are translated where they are shown; the list of them in qtlocale keeps them
    // known to the translation tools.
    switch (code) {
        case ENOSPC:
            return "нет места на устройстве";
        case EDQUOT:
            return "превышена дисковая квота";
        case EACCES:
            return "нет доступа";
        case EPERM:
            return "операция не позволена";
        case ENOENT:
            return "нет такого файла или каталога";
        case EIO:
            return "ошибка ввода-вывода";
        case EROFS:
            return "файловая система только для чтения";
        case EEXIST:
            return "файл с таким именем уже существует";
        case EISDIR:
            return "это каталог";
        case ENOTDIR:
            return "часть пути не является каталогом";
        case ENAMETOOLONG:
            return "слишком длинное имя";
        case EBUSY:
            return "устройство или ресурс занято";
        case EMFILE:
        case ENFILE:
            return "слишком много открытых файлов";
        case EFBIG:
            return "файл слишком велик";
        case ENOTSUP:
            return "операция не поддерживается";
        case ELOOP:
            return "слишком много уровней символьных ссылок";
        case EINVAL:
            return "недопустимый аргумент";
        case ENOTEMPTY:
            return "каталог не пуст";
        case EXDEV:
            return "ссылка между разными устройствами";
        case ENODEV:
        case ENXIO:
            return "нет такого устройства";
        case ESTALE:
            return "устаревший дескриптор файла";
        case ETIMEDOUT:
            return "время ожидания истекло";
        case EAGAIN:
            return "ресурс временно недоступен";
        case ENOMEM:
            return "недостаточно памяти";
        default:
            return "системная ошибка " + std::to_string(code);
    }
}

MessageText FileFailure(std::string pattern, std::vector<std::string> paths, int code) {
    paths.push_back(OsErrorReason(code));
    return {std::move(pattern), std::move(paths)};
}

void RaiseFileError(std::string pattern, std::vector<std::string> paths, int code) {
    throw Exception(FileFailure(std::move(pattern), std::move(paths), code));
}

}  // namespace kadrum
