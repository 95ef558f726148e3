#pragma once

#include <stdexcept>
#include <string>

namespace kadrum {

// A failure that carries the UTF-8 message the user is shown.
class Exception : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// Failures of conversions between texts, file times and date-time values.
class EConvertError : public Exception {
  public:
    using Exception::Exception;
};

}  // namespace kadrum
