#include "base/Exception.h"

namespace kadrum {

MessageText MessageOf(const std::exception& failure) {
    if (const auto* own = dynamic_cast<const Exception*>(&failure)) {
        return own->Message();
    }
    return {MessageCode::UnexpectedFailure, {std::string(failure.what())}};
}

std::string WithFullStop(std::string message) {
    // Any byte of a multi-byte UTF-8 character stands for a character beyond ".".
    if (!message.empty() && static_cast<unsigned char>(message.back()) > '.') {
        message += '.';
    }
    return message;
}

}  // namespace kadrum
