/*
 * Walks UTF-8 text one character at a time with two levels of strictness. CharLength and DecodeAt
 * only check that a lead byte has enough continuation bytes, while ValidSequenceLength also
 * rejects overlong forms, surrogates and codes past U+10FFFF. FoldCase and StartsWithIgnoringCase
 * fold letters per code point with FoldCodePoint, and FoldCase writes the folded codes back with
 * AppendCodePoint.
 */
#include "base/Utf8Text.h"

#include <cstdint>

namespace kadrum::utf8 {

namespace {

bool isContinuation(unsigned char byte) {
    return (byte & 0xC0U) == 0x80U;
}

// Only the lead's high bits are read. A continuation byte (10xxxxxx) or a byte from F8 up gives
// length 1, so CharLength treats it as a character of its own.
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

}  // namespace

std::size_t CharLength(std::string_view text, std::size_t pos) {
    const std::size_t length = expectedLength(static_cast<unsigned char>(text[pos]));
    // A lead that announces more bytes than remain counts as one byte. In "a\xC3", the 0xC3 at the
    // end counts alone, so CharCount gives 2.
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
        const char32_t fromText = DecodeAt(text, textPos, textLength);
        const char32_t fromPrefix = DecodeAt(prefix, prefixPos, prefixLength);
        // Each side is decoded and folded on its own, so text bytes are counted apart from prefix
        // bytes. An empty prefix matches with matchedBytes 0, and on a mismatch matchedBytes is
        // left untouched.
        if (FoldCodePoint(fromText) != FoldCodePoint(fromPrefix)) {
            return false;
        }
        textPos += textLength;
        prefixPos += prefixLength;
    }
    matchedBytes = textPos;
    return true;
}

std::string FoldCase(std::string_view text) {
    std::string folded;
    folded.reserve(text.size());
    for (std::size_t pos = 0; pos < text.size();) {
        // The stricter check comes before DecodeAt because DecodeAt accepts overlong forms. E0 81
        // 81 decodes to 0x41 and would fold to "a"; here its three bytes are copied as they are.
        if (ValidSequenceLength(text, pos) == 0) {
            // A byte of no well-formed character is no letter; folding it as one would make it
            // equal a letter's encoding.
            folded.push_back(text[pos]);
            ++pos;
            continue;
        }
        std::size_t length = 0;
        const char32_t codePoint = DecodeAt(text, pos, length);
        AppendCodePoint(folded, FoldCodePoint(codePoint));
        pos += length;
    }
    return folded;
}

std::size_t ValidSequenceLength(std::string_view bytes, std::size_t pos) noexcept {
    const auto at = [&](std::size_t i) { return static_cast<std::uint8_t>(bytes[i]); };
    const std::uint8_t lead = at(pos);
    if (lead < 0x80) {
        return 1;
    }
    std::size_t length = 0;
    std::uint8_t low = 0x80;  // allowed range of the second byte
    std::uint8_t high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        low = lead == 0xE0 ? 0xA0 : 0x80;   // no overlong forms
        high = lead == 0xED ? 0x9F : 0xBF;  // no surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        low = lead == 0xF0 ? 0x90 : 0x80;
        high = lead == 0xF4 ? 0x8F : 0xBF;  // nothing beyond U+10FFFF
    } else {
        return 0;
    }
    // Too few bytes for the announced length, such as a lone E2 at the end, means no sequence.
    // Only the second byte's range depends on the lead; later bytes just need the 10xxxxxx form.
    if (bytes.size() - pos < length) {
        return 0;
    }
    if (at(pos + 1) < low || at(pos + 1) > high) {
        return 0;
    }
    for (std::size_t i = 2; i < length; ++i) {
        if ((at(pos + i) & 0xC0) != 0x80) {
            return 0;
        }
    }
    return length;
}

bool IsValid(std::string_view text) noexcept {
    // An empty text is valid. The walk stops at the first byte that starts no well-formed
    // sequence.
    for (std::size_t pos = 0; pos < text.size();) {
        const std::size_t length = ValidSequenceLength(text, pos);
        if (length == 0) {
            return false;
        }
        pos += length;
    }
    return true;
}

// Picks the shortest form by range: 0x44F (я) is below 0x800, so it becomes 0xD1 0x8F. FoldCase
// passes in only codes decoded from well-formed sequences, never a stray-byte code.
void AppendCodePoint(std::string& text, char32_t codePoint) {
    if (codePoint < 0x80) {
        text.push_back(static_cast<char>(codePoint));
    } else if (codePoint < 0x800) {
        text.push_back(static_cast<char>(0xC0 | (codePoint >> 6)));
        text.push_back(static_cast<char>(0x80 | (codePoint & 0x3F)));
    } else if (codePoint < 0x10000) {
        text.push_back(static_cast<char>(0xE0 | (codePoint >> 12)));
        text.push_back(static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F)));
        text.push_back(static_cast<char>(0x80 | (codePoint & 0x3F)));
    } else {
        text.push_back(static_cast<char>(0xF0 | (codePoint >> 18)));
        text.push_back(static_cast<char>(0x80 | ((codePoint >> 12) & 0x3F)));
        text.push_back(static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F)));
        text.push_back(static_cast<char>(0x80 | (codePoint & 0x3F)));
    }
}

}  // namespace kadrum::utf8
