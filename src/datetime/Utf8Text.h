#pragma once

#include <cstddef>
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

}  // namespace kadrum::utf8
