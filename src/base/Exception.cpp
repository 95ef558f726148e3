#include "base/Exception.h"

namespace kadrum {

std::string WithFullStop(std::string message) {
    // Any byte of a multi-byte UTF-8 character stands for a character beyond ".".
    if (!message.empty() && static_cast<unsigned char>(message.back()) > '.') {
        message += '.';
    }
    return message;
}

}  // namespace kadrum
