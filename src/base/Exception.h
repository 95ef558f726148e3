#pragma once

#include <stdexcept>
#include <string>

namespace kadrum {

// A failure that carries the UTF-8 message the user is shown.
class Exception : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// A failure's message as the user is shown it: a full stop is added when the last character
// sorts after ".".
std::string WithFullStop(std::string message);

// Failures of conversions between texts, file times and date-time values.
class EConvertError : public Exception {
  public:
    using Exception::Exception;
};

}  // namespace kadrum
