#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace kadrum {

// The value of a text made only of digits of `radix` (10, or 16 in either case): no sign, blank
// or prefix. None for any other text, the empty one included, and for a value beyond 64 bits.
// Every integer parser of the program reads its digits here and keeps its own rules around them.
std::optional<std::uint64_t> ParseDigits(std::string_view digits, int radix = 10) noexcept;

}  // namespace kadrum
