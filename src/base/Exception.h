#pragma once

#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kadrum {

// A message with the parts that change from case to case (paths, counts, a system error's
// reason) kept apart from its fixed text, so that the window and kadrum-cli can show the fixed
// text in the user's language and put the parts back in. The fixed text is Russian and marks
// each part with %1 ... %9.
struct MessageText {
    std::string pattern;
    std::vector<std::string> arguments;

    // The Russian text with every %N replaced by its argument.
    std::string Filled() const;
};

// The pattern with %1 ... %9 replaced by the arguments; a marker without an argument stays.
std::string FillPattern(std::string_view pattern, const std::vector<std::string>& arguments);

// A failure that carries the UTF-8 message the user is shown.
class Exception : public std::runtime_error {
  public:
    // A message that is shown as it is.
    explicit Exception(const std::string& message)
        : std::runtime_error(message), m_message{message, {}} {}
    explicit Exception(const char* message) : Exception(std::string(message)) {}
    // A fixed text with parts; what() gives the filled Russian text.
    explicit Exception(MessageText message)
        : std::runtime_error(message.Filled()), m_message(std::move(message)) {}

    const MessageText& Message() const { return m_message; }

  private:
    MessageText m_message;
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
