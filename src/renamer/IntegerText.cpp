#include "renamer/IntegerText.h"

#include <limits>

#include "base/DigitText.h"

namespace kadrum {

namespace {

// Consumes the hexadecimal prefix, if any, and tells the base of the digits that follow.
int TakeBase(std::string_view& text) {
    if (text.starts_with('$') || text.starts_with('x') || text.starts_with('X')) {
        text.remove_prefix(1);
        return 16;
    }
    if (text.starts_with("0x") || text.starts_with("0X")) {
        text.remove_prefix(2);
        return 16;
    }
    return 10;
}

}  // namespace

std::optional<std::int32_t> ParseInteger(std::string_view text) {
    while (text.starts_with(' ')) {
        text.remove_prefix(1);
    }
    bool negative = false;
    if (text.starts_with('+') || text.starts_with('-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    const int base = TakeBase(text);
    if (text.empty()) {
        return std::nullopt;
    }
    // The magnitude of the most negative value is one more than the largest positive one.
    const std::uint64_t limit = negative
                                    ? std::uint64_t{1} + std::numeric_limits<std::int32_t>::max()
                                    : std::uint64_t{std::numeric_limits<std::int32_t>::max()};
    const std::optional<std::uint64_t> magnitude = ParseDigits(text, base);
    if (!magnitude || *magnitude > limit) {
        return std::nullopt;
    }
    const auto value = static_cast<std::int64_t>(*magnitude);
    return static_cast<std::int32_t>(negative ? -value : value);
}

}  // namespace kadrum
