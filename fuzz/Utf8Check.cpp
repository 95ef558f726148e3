/*
 * Walks the text one encoded character at a time. The lead byte gives the sequence length, the
 * smallest value allowed for that length and the first payload bits. Each continuation byte adds
 * six bits, and the decoded value is then checked against the range rules.
 */
#include "Utf8Check.h"

#include <cstddef>
#include <cstdint>

namespace kadrum::fuzz {

bool IsValidUtf8(std::string_view text) {
    std::size_t pos = 0;
    while (pos < text.size()) {
        const auto lead = static_cast<std::uint8_t>(text[pos]);
        std::size_t length = 0;
        std::uint32_t lowest = 0;
        std::uint32_t code = 0;
        if (lead < 0x80) {
            ++pos;
            continue;
        }
        if ((lead & 0xE0) == 0xC0) {
            length = 2;
            lowest = 0x80;
            code = lead & 0x1Fu;
        } else if ((lead & 0xF0) == 0xE0) {
            length = 3;
            lowest = 0x800;
            code = lead & 0x0Fu;
        } else if ((lead & 0xF8) == 0xF0) {
            length = 4;
            lowest = 0x10000;
            code = lead & 0x07u;
        } else {
            return false;
        }
        // A sequence cut short by the end of the text is rejected. The subtraction cannot
        // underflow, because the loop keeps pos below the size.
        if (text.size() - pos < length) {
            return false;
        }
        for (std::size_t i = 1; i < length; ++i) {
            const auto next = static_cast<std::uint8_t>(text[pos + i]);
            if ((next & 0xC0) != 0x80) {
                return false;
            }
            code = (code << 6) | (next & 0x3Fu);
        }
        // Overlong forms fail the lowest check: C0 80 decodes to 0, which is below 0x80.
        if (code < lowest || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
            return false;
        }
        pos += length;
    }
    return true;
}

}  // namespace kadrum::fuzz
