#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/MessageCode.h"

namespace kadrum {

// How messages are put into words in one language.
struct MessageWording {
    // The text of a code in this language, with %1 ... %9 where its parts go.
    std::function<std::string(MessageCode)> fixedText;
    // The C library locale whose words a system error gets ("C" gives English).
    std::string systemErrorLocale;
};

// A message for the user, kept so that the window and kadrum-cli can put it into the user's
// language: a fixed text of the program (a MessageCode) with its parts in place of %1 ... %9.
// A part is itself a message: a text shown as it is (a path, a count), a fixed text (the reason
// a step failed), a system error by its code, or a whole message (why a file was refused).
class MessageText {
  public:
    // No message at all.
    MessageText() = default;
    // A text shown as it is in every language: a path, a count, a text from outside the program.
    MessageText(std::string text) : m_text(std::move(text)) {}  // NOLINT: implicit by design
    // A fixed text with its parts.
    MessageText(MessageCode code, std::vector<MessageText> arguments = {})  // NOLINT: as above
        : m_code(code), m_arguments(std::move(arguments)) {}
    // A system error by its code, worded by the C library in the message's language.
    static MessageText OfSystemError(int error);

    // The fixed text; none for a text shown as it is and for a system error.
    std::optional<MessageCode> Code() const { return m_code; }
    const std::vector<MessageText>& Arguments() const { return m_arguments; }
    // The system error's code; 0 for any other message.
    int SystemError() const { return m_systemError; }
    bool IsEmpty() const { return !m_code && m_systemError == 0 && m_text.empty(); }

    // The message in Russian, the program's own language.
    std::string Filled() const;
    // The message in the language of `wording`.
    std::string Filled(const MessageWording& wording) const;

    bool operator==(const MessageText&) const = default;

  private:
    std::optional<MessageCode> m_code;
    std::string m_text;
    int m_systemError = 0;
    std::vector<MessageText> m_arguments;
};

// Russian, the program's own language: the table's texts and the C library's Russian words.
const MessageWording& RussianWording();

// The pattern with %1 ... %9 replaced by the arguments; a marker without an argument stays.
std::string FillPattern(std::string_view pattern, const std::vector<std::string>& arguments);

}  // namespace kadrum
