#include "base/Exception.h"

namespace kadrum {

std::string FillPattern(std::string_view pattern, const std::vector<std::string>& arguments) {
    std::string text;
    text.reserve(pattern.size());
    for (std::size_t at = 0; at < pattern.size(); ++at) {
        const char c = pattern[at];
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

std::string MessageText::Filled() const {
    return FillPattern(pattern, arguments);
}

std::string WithFullStop(std::string message) {
    // Any byte of a multi-byte UTF-8 character stands for a character beyond ".".
    if (!message.empty() && static_cast<unsigned char>(message.back()) > '.') {
        message += '.';
    }
    return message;
}

}  // namespace kadrum
