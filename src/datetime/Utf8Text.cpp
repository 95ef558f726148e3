/*
 * Decodes and measures UTF-8 text byte by byte, treating any malformed or truncated sequence as
 * one single-byte character so that every walk still moves forward. CharLength is the shared step:
 * CharCount advances with it, and decode calls it before building a code point.
 * StartsWithIgnoringCase decodes both strings in step and compares them after foldCase, which
 * lowers only ASCII, Latin-1 and basic Cyrillic capitals.
 */
#include "datetime/Utf8Text.h"

namespace kadrum::utf8 {

namespace {

bool isContinuation(unsigned char byte) {
    return (byte & 0xC0U) == 0x80U;
}

// Only the lead byte's high bits are looked at here, and a stray continuation byte or a byte from
// 0xF8 up counts as length 1.
std::size_t expectedLength(unsigned char lead) {
    if (lead < 0x80U) {
        return 1;
    }
    if ((lead & 0xE0U) == 0xC0U) {
        return 2;
    }
    if ((lead & 0xF0U) == 0xE0U) {
        return 3;
    }
    if ((lead & 0xF8U) == 0xF0U) {
        return 4;
    }
    return 1;
}

// The code point at `pos` and its length; an invalid sequence gives its first byte alone.
char32_t decode(std::string_view text, std::size_t pos, std::size_t& length) {
    length = CharLength(text, pos);
    const auto lead = static_cast<unsigned char>(text[pos]);
    if (length == 1) {
        return lead;
    }
    // Indexed by length 2 to 4. For the bytes C3 A9 the lead gives 3, and then (3 << 6) | 0x29 =
    // 0xE9.
    static constexpr unsigned char kLeadMask[5] = {0, 0, 0x1F, 0x0F, 0x07};
    char32_t codePoint = lead & kLeadMask[length];
    for (std::size_t i = 1; i < length; ++i) {
        codePoint = (codePoint << 6) | (static_cast<unsigned char>(text[pos + i]) & 0x3FU);
    }
    return codePoint;
}

char32_t foldCase(char32_t c) {
    if ((c >= U'A' && c <= U'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7)) {
        return c + 0x20;
    }
    if (c >= 0x410 && c <= 0x42F) {  // А..Я
        return c + 0x20;
    }
    if (c >= 0x400 && c <= 0x40F) {  // Ѐ..Џ, Ё among them
        return c + 0x50;
    }
    return c;
}

}  // namespace

std::size_t CharLength(std::string_view text, std::size_t pos) {
    const std::size_t length = expectedLength(static_cast<unsigned char>(text[pos]));
    // Needs pos < text.size(). A sequence cut off by the end of text counts as one byte.
    if (length == 1 || text.size() - pos < length) {
        return 1;
    }
    for (std::size_t i = 1; i < length; ++i) {
        if (!isContinuation(static_cast<unsigned char>(text[pos + i]))) {
            return 1;
        }
    }
    return length;
}

std::size_t CharCount(std::string_view text) {
    std::size_t count = 0;
    for (std::size_t pos = 0; pos < text.size(); pos += CharLength(text, pos)) {
        ++count;
    }
    return count;
}

bool StartsWithIgnoringCase(std::string_view text, std::string_view prefix,
                            std::size_t& matchedBytes) {
    std::size_t textPos = 0;
    std::size_t prefixPos = 0;
    while (prefixPos < prefix.size()) {
        if (textPos >= text.size()) {
            return false;
        }
        std::size_t textLength = 0;
        std::size_t prefixLength = 0;
        const char32_t fromText = decode(text, textPos, textLength);
        const char32_t fromPrefix = decode(prefix, prefixPos, prefixLength);
        if (foldCase(fromText) != foldCase(fromPrefix)) {
            return false;
        }
        textPos += textLength;
        prefixPos += prefixLength;
    }
    // matchedBytes is set only on success. It counts bytes of text, which can differ from
    // prefix.size() when an invalid single byte matches a decoded two-byte character. An empty
    // prefix matches with 0.
    matchedBytes = textPos;
    return true;
}

}  // namespace kadrum::utf8
