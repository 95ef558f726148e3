#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace kadrum {

// Reads a 32-bit signed integer: leading blanks, an optional sign, then decimal digits or
// hexadecimal digits after "$", "x" or "0x" (either case). Nothing may follow. Empty when the
// text is not such a number or the value does not fit.
std::optional<std::int32_t> ParseInteger(std::string_view text);

}  // namespace kadrum
