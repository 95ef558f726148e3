/*
 * Makes text out of raw bytes. Bytes that are valid UTF-8 are kept as they are; otherwise every
 * byte is read as one Latin-1 character and encoded as UTF-8. The other helpers cut text at a zero
 * byte, at a count of characters, or at surrounding blanks, and each of them returns a shorter
 * view or copy without changing the bytes.
 */
#include "exif/TextBytes.h"

#include <algorithm>

namespace kadrum {

namespace {

// Length of the UTF-8 sequence that starts at `pos`, or 0 when it is not a valid one.
std::size_t sequenceLength(std::span<const std::uint8_t> bytes, std::size_t pos) noexcept {
    // The caller must pass pos < size. Besides bad lead and continuation bytes, this rejects
    // overlong forms, code points past 0x10FFFF and surrogates. Example: C0 80 decodes to 0, below
    // the minimum 0x80, so it gives 0.
    const std::uint8_t lead = bytes[pos];
    std::size_t length = 0;
    std::uint32_t minimum = 0;
    std::uint32_t codePoint = 0;
    if (lead < 0x80) {
        return 1;
    } else if ((lead & 0xE0) == 0xC0) {
        length = 2;
        minimum = 0x80;
        codePoint = lead & 0x1Fu;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3;
        minimum = 0x800;
        codePoint = lead & 0x0Fu;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4;
        minimum = 0x10000;
        codePoint = lead & 0x07u;
    } else {
        return 0;
    }
    if (bytes.size() - pos < length) {
        return 0;
    }
    for (std::size_t i = 1; i < length; ++i) {
        const std::uint8_t next = bytes[pos + i];
        if ((next & 0xC0) != 0x80) {
            return 0;
        }
        codePoint = (codePoint << 6) | (next & 0x3Fu);
    }
    const bool surrogate = codePoint >= 0xD800 && codePoint <= 0xDFFF;
    if (codePoint < minimum || codePoint > 0x10FFFF || surrogate) {
        return 0;
    }
    return length;
}

// Empty input counts as valid.
bool isValidUtf8(std::span<const std::uint8_t> bytes) noexcept {
    std::size_t pos = 0;
    while (pos < bytes.size()) {
        const std::size_t length = sequenceLength(bytes, pos);
        if (length == 0) {
            return false;
        }
        pos += length;
    }
    return true;
}

bool isBlank(char c) noexcept {
    // The unsigned cast keeps bytes above 127 from counting as blank; every control byte and zero
    // do count.
    return static_cast<unsigned char>(c) <= ' ';
}

}  // namespace

std::string textFromBytes(std::span<const std::uint8_t> bytes) {
    if (isValidUtf8(bytes)) {
        return std::string(bytes.begin(), bytes.end());
    }
    std::string text;
    // Each byte becomes at most two bytes. Example: 0xE9 becomes C3 A9.
    text.reserve(bytes.size() * 2);
    for (const std::uint8_t byte : bytes) {
        if (byte < 0x80) {
            text.push_back(static_cast<char>(byte));
        } else {
            text.push_back(static_cast<char>(0xC0 | (byte >> 6)));
            text.push_back(static_cast<char>(0x80 | (byte & 0x3F)));
        }
    }
    return text;
}

std::span<const std::uint8_t> untilZero(std::span<const std::uint8_t> bytes) noexcept {
    // Without a zero byte the whole span is kept.
    const auto zero = std::find(bytes.begin(), bytes.end(), std::uint8_t{0});
    return bytes.first(static_cast<std::size_t>(zero - bytes.begin()));
}

std::string firstCharacters(std::string_view text, std::size_t count) {
    std::size_t pos = 0;
    for (std::size_t taken = 0; taken < count && pos < text.size(); ++taken) {
        ++pos;
        // Continuation bytes are skipped after each character, so a count of 0 gives an empty text
        // and each stray byte counts as one character.
        while (pos < text.size() && (static_cast<unsigned char>(text[pos]) & 0xC0) == 0x80) {
            ++pos;
        }
    }
    return std::string(text.substr(0, pos));
}

std::string_view trimBlanks(std::string_view text) noexcept {
    while (!text.empty() && isBlank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && isBlank(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

}  // namespace kadrum
