/*
 * Puts a MessageText into words: a system error through the C library in the wording's locale, a
 * plain text as it is, and a coded message as its pattern filled with its parts, each part worded
 * the same way and in the same wording.
 */
#include "base/MessageText.h"

#include "base/OsError.h"

namespace kadrum {

MessageText MessageText::OfSystemError(int error) {
    MessageText message;
    message.m_systemError = error;
    return message;
}

std::string MessageText::Filled() const {
    return Filled(RussianWording());
}

std::string MessageText::Filled(const MessageWording& wording) const {
    // This is checked first, so a system error wins over any text or code. A default message falls
    // through to return its empty text.
    if (m_systemError != 0) {
        return SystemErrorText(m_systemError, wording.systemErrorLocale);
    }
    if (!m_code) {
        return m_text;
    }
    std::vector<std::string> arguments;
    arguments.reserve(m_arguments.size());
    for (const MessageText& argument : m_arguments) {
        arguments.push_back(argument.Filled(wording));
    }
    return FillPattern(wording.fixedText(*m_code), arguments);
}

const MessageWording& RussianWording() {
    static const MessageWording russian{
        [](MessageCode code) { return std::string(RussianText(code)); }, "ru_RU.UTF-8"};
    return russian;
}

std::string FillPattern(std::string_view pattern, const std::vector<std::string>& arguments) {
    std::string text;
    text.reserve(pattern.size());
    for (std::size_t at = 0; at < pattern.size(); ++at) {
        const char c = pattern[at];
        // Only one digit is read. With two arguments, "%12" gives argument 1 followed by "2",
        // while "%0" and "%3" stay as written.
        if (c == '%' && at + 1 < pattern.size() && pattern[at + 1] >= '1' &&
            pattern[at + 1] <= '9') {
            const auto index = static_cast<std::size_t>(pattern[at + 1] - '1');
            if (index < arguments.size()) {
                text += arguments[index];
                ++at;
                continue;
            }
        }
        text += c;
    }
    return text;
}

}  // namespace kadrum
