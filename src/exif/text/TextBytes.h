#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace kadrum {

// Text stored in a file as bytes: kept as it is when it is valid UTF-8 (what current cameras
// and programs write), otherwise read byte by byte in the code page its words show: Windows-1251
// for Russian words, Windows-1252 for all else. Every byte stays one character and the result
// is always valid UTF-8.
// Cut after `maxCharacters` characters, the code page still judged on all the bytes: a caller
// that shows only the start of a long value is spared decoding the rest.
std::string textFromBytes(std::span<const std::uint8_t> bytes,
                          std::size_t maxCharacters = std::string::npos);

// Text declared to be UTF-8: its well-formed characters as they are, every other byte U+FFFD.
std::string textFromUtf8(std::span<const std::uint8_t> bytes);

// UTF-16 code units as UTF-8; a lone surrogate becomes U+FFFD, so the result is always valid.
std::string textFromUtf16(std::u16string_view units);

// The bytes up to, not including, the first zero byte.
std::span<const std::uint8_t> untilZero(std::span<const std::uint8_t> bytes) noexcept;

// The first `count` characters of UTF-8 text; a multi-byte character is never split.
std::string firstCharacters(std::string_view text, std::size_t count);
// The length in bytes of those characters.
std::size_t firstCharactersLength(std::string_view text, std::size_t count) noexcept;

// The text without leading and trailing blanks and control characters.
std::string_view trimBlanks(std::string_view text) noexcept;

}  // namespace kadrum
