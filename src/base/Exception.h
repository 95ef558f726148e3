#pragma once

#include <exception>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "base/MessageCode.h"
#include "base/MessageText.h"

namespace kadrum {

// The one failure type of the program: a message for the user, a code of the one table
// (MessageCode) with its parts. what() gives the message in Russian, for logs and tests; whoever
// shows it to the user translates Message() (qtlocale's TranslateMessage). Kinds of failure that
// a caller must catch apart from the others derive from it and still carry their code.
class Exception : public std::runtime_error {
  public:
    explicit Exception(MessageText message)
        : std::runtime_error(message.Filled()), m_message(std::move(message)) {}
    explicit Exception(MessageCode code, std::vector<MessageText> arguments = {})
        : Exception(MessageText(code, std::move(arguments))) {}

    std::optional<MessageCode> Code() const { return m_message.Code(); }
    const MessageText& Message() const { return m_message; }

  protected:
    // A failure whose what() is a diagnostic of its own, for a trace, instead of the message.
    Exception(MessageText message, const char* diagnostic)
        : std::runtime_error(diagnostic), m_message(std::move(message)) {}

  private:
    MessageText m_message;
};

// The message of any failure: a kadrum::Exception's own; for any other (std::bad_alloc and the
// like) MessageCode::UnexpectedFailure with its what(), so that nothing is lost.
MessageText MessageOf(const std::exception& failure);

// A failure's message as the user is shown it: a full stop is added when the last character
// sorts after ".".
std::string WithFullStop(std::string message);

}  // namespace kadrum
