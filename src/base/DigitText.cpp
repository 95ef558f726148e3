#include "base/DigitText.h"

#include <charconv>
#include <system_error>

namespace kadrum {

std::optional<std::uint64_t> ParseDigits(std::string_view digits, int radix) noexcept {
    std::uint64_t value = 0;
    const char* const end = digits.data() + digits.size();
    // An unsigned target takes no sign, and from_chars takes no blanks or "0x".
    const auto [stop, error] = std::from_chars(digits.data(), end, value, radix);
    if (error != std::errc() || stop != end) {
        return std::nullopt;
    }
    return value;
}

}  // namespace kadrum
