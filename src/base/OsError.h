#pragma once

#include <string>
#include <vector>

#include "base/Exception.h"

namespace kadrum {

// Why a system call failed, for the end of a message that names the file: the program's own
// short reason for a common code ("нет места на устройстве"), translated like any other text;
// for any other code, the C library's words for it.
MessageText OsErrorReason(int code);

// The C library's words for the system error `code` in the locale `localeName` (its
// LC_MESSAGES); the C locale's words where the system lacks that locale.
std::string SystemErrorText(int code, const std::string& localeName);

// The message `code` with `paths` for %1 ... and, as its last part, the reason for `error`:
// FileFailure(MessageCode::ReadFailed, {path}, EIO).
MessageText FileFailure(MessageCode code, std::vector<MessageText> paths, int error);

// Throws kadrum::Exception with FileFailure(code, paths, error).
[[noreturn]] void RaiseFileError(MessageCode code, std::vector<MessageText> paths, int error);

}  // namespace kadrum
