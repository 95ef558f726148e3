#pragma once

#include <string>
#include <vector>

#include "base/Exception.h"

namespace kadrum {

// What a system error code means, in Russian, short and without a full stop ("нет места на
// устройстве"), for the end of a message that names the file. Codes without a text of their own
// give "системная ошибка <code>".
std::string OsErrorReason(int code);

// The message `pattern` (with %1 ... for `paths`) and, as its last argument, the reason for
// `code`: FileFailure("Не удалось прочитать %1: %2", {path}, EIO).
MessageText FileFailure(std::string pattern, std::vector<std::string> paths, int code);

// Throws kadrum::Exception with FileFailure(pattern, paths, code).
[[noreturn]] void RaiseFileError(std::string pattern, std::vector<std::string> paths, int code);

}  // namespace kadrum
