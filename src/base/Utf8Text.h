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

// Whether `text` starts with `prefix` when letters are compared without regard to case (ASCII,
// Latin-1 and Cyrillic letters; every other character must match exactly). On a match,
// `matchedBytes` receives the length of the matched part of `text`.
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
