#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace kadrum::utf8 {

// Length in bytes of the character that starts at `text[pos]`: a lead byte with its
// continuation bytes. A stray or truncated sequence counts byte by byte, so that every byte
// belongs to exactly one character.
std::size_t CharLength(std::string_view text, std::size_t pos);

// Number of characters in `text`, counted as CharLength does.
std::size_t CharCount(std::string_view text);

// Codes that stray bytes decode to, beyond Unicode, so that they equal nothing but themselves.
inline constexpr char32_t strayByteBase = 0x110000;

// The character at `text[pos]` and its length in bytes: a lead byte (C2..F4) with as many
// continuation bytes as it announces. A byte that starts no whole sequence gives
// strayByteBase + byte and length 1. Inline, since mask matching decodes every name it tests.
inline char32_t DecodeAt(std::string_view text, std::size_t pos, std::size_t& length) noexcept {
    const auto lead = static_cast<unsigned char>(text[pos]);
    length = 1;
    if (lead < 0x80) {
        return lead;
    }
    std::size_t expected = 0;
    char32_t code = 0;
    if (lead >= 0xC2 && lead <= 0xDF) {
        expected = 2;
        code = lead & 0x1FU;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        expected = 3;
        code = lead & 0x0FU;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        expected = 4;
        code = lead & 0x07U;
    }
    if (expected == 0 || expected > text.size() - pos) {
        return strayByteBase + lead;
    }
    for (std::size_t i = 1; i < expected; ++i) {
        const auto byte = static_cast<unsigned char>(text[pos + i]);
        if ((byte & 0xC0U) != 0x80U) {
            return strayByteBase + lead;
        }
        code = (code << 6) | (byte & 0x3FU);
    }
    length = expected;
    return code;
}

// The lower-case form of an ASCII, Latin-1 or Cyrillic capital; every other code as it is.
inline constexpr char32_t FoldCodePoint(char32_t c) noexcept {
    if ((c >= U'A' && c <= U'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7) ||
        (c >= 0x410 && c <= 0x42F)) {  // А..Я
        return c + 0x20;
    }
    if (c >= 0x400 && c <= 0x40F) {  // Ѐ..Џ, Ё among them
        return c + 0x50;
    }
    return c;
}

// Whether `text` starts with `prefix` when letters are compared without regard to case (as
// FoldCodePoint folds them; every other character, a stray byte too, must match exactly). On a
// match, `matchedBytes` receives the length of the matched part of `text`.
bool StartsWithIgnoringCase(std::string_view text, std::string_view prefix,
                            std::size_t& matchedBytes);

// The text with its letters folded as StartsWithIgnoringCase folds them, so that two texts equal
// without regard to case give equal results. Stray bytes are kept as they are.
std::string FoldCase(std::string_view text);

// Length of the well-formed UTF-8 sequence at `text[pos]` (shortest form, no surrogate, nothing
// beyond U+10FFFF), or 0 when the byte there starts none.
std::size_t ValidSequenceLength(std::string_view text, std::size_t pos) noexcept;

// Whether all of `text` is well-formed UTF-8.
bool IsValid(std::string_view text) noexcept;

// Appends the UTF-8 form of a code point (at most U+10FFFF).
void AppendCodePoint(std::string& text, char32_t codePoint);

}  // namespace kadrum::utf8
