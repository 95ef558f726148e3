#include "renamer/OsError.h"

#include <system_error>

#include "base/Exception.h"

namespace kadrum {

std::string OsErrorMessage(int code) {
    if (code == 0) {
        return "A call to an OS function failed";
    }
    // The category's text is the thread-safe strerror.
    return "System Error.  Code: " + std::to_string(code) + ".\n" +
           std::system_category().message(code);
}

void RaiseOsError(int code) {
    throw Exception(OsErrorMessage(code));
}

}  // namespace kadrum
