#pragma once

#include <string>

namespace kadrum {

// "System Error.  Code: <code>." and a line break with the system's text for the code;
// "A call to an OS function failed" for code 0.
std::string OsErrorMessage(int code);

// Throws kadrum::Exception with OsErrorMessage(code).
[[noreturn]] void RaiseOsError(int code);

}  // namespace kadrum
