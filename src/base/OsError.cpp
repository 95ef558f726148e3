/*
 * Words the reason a system call failed. A common errno gets one of the program's own reason
 * codes, translated like any other fixed text. Any other code is kept as a system error, which
 * SystemErrorText later words through strerror_l in a messages-only locale. FileFailure appends
 * that reason as the last part of a file message, and RaiseFileError throws the result.
 */
#include "base/OsError.h"

#include <locale.h>
#include <string.h>

#include <cerrno>
#include <optional>
#include <utility>

namespace kadrum {

namespace {

// Several codes may share one reason, as EMFILE and ENFILE do. A code not listed gives no value,
// and OsErrorReason then keeps the raw code.
std::optional<MessageCode> OwnReason(int code) {
    switch (code) {
        case ENOSPC:
            return MessageCode::ReasonNoSpace;
        case EDQUOT:
            return MessageCode::ReasonDiskQuota;
        case EACCES:
            return MessageCode::ReasonNoAccess;
        case EPERM:
            return MessageCode::ReasonNotPermitted;
        case ENOENT:
            return MessageCode::ReasonNoSuchFile;
        case EIO:
            return MessageCode::ReasonInputOutput;
        case EROFS:
            return MessageCode::ReasonReadOnlyFileSystem;
        case EEXIST:
            return MessageCode::ReasonFileExists;
        case EISDIR:
            return MessageCode::ReasonIsDirectory;
        case ENOTDIR:
            return MessageCode::ReasonPathNotDirectory;
        case ENAMETOOLONG:
            return MessageCode::ReasonNameTooLong;
        case EBUSY:
            return MessageCode::ReasonBusy;
        case EMFILE:
        case ENFILE:
            return MessageCode::ReasonTooManyOpenFiles;
        case EFBIG:
            return MessageCode::ReasonFileTooLarge;
        case ENOTSUP:
            return MessageCode::ReasonNotSupported;
        case ELOOP:
            return MessageCode::ReasonTooManyLinks;
        case EINVAL:
            return MessageCode::ReasonInvalidArgument;
        case ENOTEMPTY:
            return MessageCode::ReasonDirectoryNotEmpty;
        case EXDEV:
            return MessageCode::ReasonCrossDevice;
        case ENODEV:
        case ENXIO:
            return MessageCode::ReasonNoDevice;
        case ESTALE:
            return MessageCode::ReasonStaleHandle;
        case ETIMEDOUT:
            return MessageCode::ReasonTimedOut;
        case EAGAIN:
            return MessageCode::ReasonTryAgain;
        case ENOMEM:
            return MessageCode::ReasonOutOfMemory;
        default:
            return std::nullopt;
    }
}

// A locale_t for the life of one look-up.
class MessagesLocale {
  public:
    // Only LC_MESSAGES is set, the category that strerror_l's wording follows. An unknown name
    // falls back to the C locale, and if even that fails the handle stays empty.
    explicit MessagesLocale(const std::string& name)
        : m_locale(::newlocale(LC_MESSAGES_MASK, name.c_str(), locale_t{})) {
        if (m_locale == locale_t{}) {
            m_locale = ::newlocale(LC_MESSAGES_MASK, "C", locale_t{});
        }
    }
    // An empty handle was never allocated, so only a real one is freed. Copying is deleted so that
    // the free happens once.
    ~MessagesLocale() {
        if (m_locale != locale_t{}) {
            ::freelocale(m_locale);
        }
    }
    MessagesLocale(const MessagesLocale&) = delete;
    MessagesLocale& operator=(const MessagesLocale&) = delete;

    locale_t get() const { return m_locale; }

  private:
    locale_t m_locale;
};

}  // namespace

MessageText OsErrorReason(int code) {
    if (const std::optional<MessageCode> own = OwnReason(code)) {
        return *own;
    }
    return MessageText::OfSystemError(code);
}

std::string SystemErrorText(int code, const std::string& localeName) {
    const MessagesLocale locale(localeName);
    // This is reached only when neither the named locale nor the C locale could be made, so only
    // the number is given.
    if (locale.get() == locale_t{}) {
        return "errno " + std::to_string(code);
    }
    // The returned C string is copied into the std::string before `locale` is destroyed, because
    // the return value is built before locals go out of scope.
    return ::strerror_l(code, locale.get());
}

MessageText FileFailure(MessageCode code, std::vector<MessageText> paths, int error) {
    // The reason goes after every path. With one path it fills %2 of the pattern; with no paths it
    // fills %1.
    paths.push_back(OsErrorReason(error));
    return {code, std::move(paths)};
}

void RaiseFileError(MessageCode code, std::vector<MessageText> paths, int error) {
    throw Exception(FileFailure(code, std::move(paths), error));
}

}  // namespace kadrum
