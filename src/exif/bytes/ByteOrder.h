#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace kadrum {

enum class ByteOrder { littleEndian, bigEndian };

constexpr ByteOrder byteOrderOf(bool bigEndian) noexcept {
    return bigEndian ? ByteOrder::bigEndian : ByteOrder::littleEndian;
}

// The unsigned number that `bytes` hold in `order`: the one place a number is put together from
// its bytes. Only the last eight bytes in significance reach the result, so callers pass at most
// eight.
constexpr std::uint64_t loadUnsigned(std::span<const std::uint8_t> bytes,
                                     ByteOrder order) noexcept {
    std::uint64_t value = 0;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const std::size_t index = order == ByteOrder::bigEndian ? i : bytes.size() - 1 - i;
        value = (value << 8) | bytes[index];
    }
    return value;
}

// True when `bytes` are exactly the bytes of `text`: the one place that asks whether bytes of a
// file spell a magic string, a box type or a header.
constexpr bool bytesSpell(std::span<const std::uint8_t> bytes, std::string_view text) noexcept {
    if (bytes.size() != text.size()) {
        return false;
    }
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (bytes[i] != static_cast<std::uint8_t>(text[i])) {
            return false;
        }
    }
    return true;
}

// True when the bytes from `pos` on begin with those of `text`; false when fewer bytes are left.
constexpr bool bytesSpellAt(std::span<const std::uint8_t> bytes, std::size_t pos,
                            std::string_view text) noexcept {
    return bytes.size() >= text.size() && pos <= bytes.size() - text.size() &&
           bytesSpell(bytes.subspan(pos, text.size()), text);
}

}  // namespace kadrum
