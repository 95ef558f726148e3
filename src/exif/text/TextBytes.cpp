#include "exif/text/TextBytes.h"

#include <algorithm>

#include "base/Utf8Text.h"

namespace kadrum {

namespace {

// Windows-1251, the code page of the Russian systems where such texts were written.
constexpr std::uint16_t kWindows1251High[64] = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021, 0x20AC, 0x2030, 0x0409,
    0x2039, 0x040A, 0x040C, 0x040B, 0x040F, 0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0xFFFD, 0x2122, 0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F, 0x00A0,
    0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6, 0x00A7, 0x0401, 0x00A9, 0x0404, 0x00AB,
    0x00AC, 0x00AD, 0x00AE, 0x0407, 0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6,
    0x00B7, 0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457,
};

// Windows-1252 at 0x80 to 0x9F; from 0xA0 on it is Latin-1, the code points themselves.
constexpr std::uint16_t kWindows1252High[32] = {
    0x20AC, 0xFFFD, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0xFFFD, 0x017D, 0xFFFD, 0xFFFD, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0xFFFD, 0x017E, 0x0178,
};

char32_t windows1251ToUnicode(std::uint8_t byte) noexcept {
    if (byte < 0x80) {
        return byte;
    }
    if (byte >= 0xC0) {
        return 0x0410u + (byte - 0xC0u);  // А..я
    }
    return kWindows1251High[byte - 0x80];
}

char32_t windows1252ToUnicode(std::uint8_t byte) noexcept {
    if (byte < 0x80 || byte >= 0xA0) {
        return byte;
    }
    return kWindows1252High[byte - 0x80];
}

bool isAsciiLetter(std::uint8_t byte) noexcept {
    return (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z');
}

bool isCyrillicLetter(std::uint8_t byte) noexcept {
    const char32_t c = windows1251ToUnicode(byte);
    return c >= 0x0400 && c <= 0x04FF;
}

// Russian text in Windows-1251 has words made only of 8-bit letters; Western text in
// Windows-1252 has its accented letters inside words of ASCII letters (Wördehoff, René). A
// text reads as Windows-1251 when its words of only 8-bit letters (two or more) outnumber its
// words that mix 8-bit and ASCII letters. Digits, blanks and punctuation part words; a lone
// 8-bit letter tells nothing.
bool readsAsWindows1251(std::span<const std::uint8_t> bytes) noexcept {
    std::size_t cyrillicWords = 0;
    std::size_t mixedWords = 0;
    std::size_t i = 0;
    while (i < bytes.size()) {
        std::size_t high = 0;
        std::size_t ascii = 0;
        for (; i < bytes.size(); ++i) {
            if (isAsciiLetter(bytes[i])) {
                ++ascii;
            } else if (bytes[i] >= 0x80 && isCyrillicLetter(bytes[i])) {
                ++high;
            } else {
                break;
            }
        }
        if (high > 0 && ascii > 0) {
            ++mixedWords;
        } else if (high >= 2) {
            ++cyrillicWords;
        }
        if (high == 0 && ascii == 0) {
            ++i;  // a byte between words
        }
    }
    return cyrillicWords > mixedWords;
}

bool isBlank(char c) noexcept {
    return static_cast<unsigned char>(c) <= ' ';
}

}  // namespace

std::string textFromBytes(std::span<const std::uint8_t> bytes, std::size_t maxCharacters) {
    const std::string_view asText(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    if (utf8::IsValid(asText)) {
        return std::string(asText.substr(0, firstCharactersLength(asText, maxCharacters)));
    }
    const auto decode = readsAsWindows1251(bytes) ? windows1251ToUnicode : windows1252ToUnicode;
    // Each byte is one character.
    const std::span<const std::uint8_t> shown = bytes.first(std::min(bytes.size(), maxCharacters));
    std::string text;
    text.reserve(shown.size() * 3);
    for (const std::uint8_t byte : shown) {
        utf8::AppendCodePoint(text, decode(byte));
    }
    return text;
}

std::string textFromUtf8(std::span<const std::uint8_t> bytes) {
    const std::string_view asText(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    std::string text;
    text.reserve(bytes.size());
    for (std::size_t pos = 0; pos < asText.size();) {
        const std::size_t length = utf8::ValidSequenceLength(asText, pos);
        if (length == 0) {
            utf8::AppendCodePoint(text, 0xFFFD);
            ++pos;
        } else {
            text.append(asText.substr(pos, length));
            pos += length;
        }
    }
    return text;
}

std::string textFromUtf16(std::u16string_view units) {
    std::string text;
    for (std::size_t i = 0; i < units.size(); ++i) {
        const char32_t unit = units[i];
        const bool lead = unit >= 0xD800 && unit <= 0xDBFF;
        const bool trailNext =
            i + 1 < units.size() && units[i + 1] >= 0xDC00 && units[i + 1] <= 0xDFFF;
        if (lead && trailNext) {
            utf8::AppendCodePoint(text,
                                  0x10000 + ((unit - 0xD800) << 10) + (units[i + 1] - 0xDC00));
            ++i;
        } else if (unit >= 0xD800 && unit <= 0xDFFF) {
            utf8::AppendCodePoint(text, 0xFFFD);
        } else {
            utf8::AppendCodePoint(text, unit);
        }
    }
    return text;
}

std::span<const std::uint8_t> untilZero(std::span<const std::uint8_t> bytes) noexcept {
    const auto zero = std::find(bytes.begin(), bytes.end(), std::uint8_t{0});
    return bytes.first(static_cast<std::size_t>(zero - bytes.begin()));
}

std::size_t firstCharactersLength(std::string_view text, std::size_t count) noexcept {
    if (text.size() <= count) {
        return text.size();  // no more characters than bytes: the usual short text is whole
    }
    std::size_t pos = 0;
    for (std::size_t taken = 0; taken < count && pos < text.size(); ++taken) {
        ++pos;
        while (pos < text.size() && (static_cast<unsigned char>(text[pos]) & 0xC0) == 0x80) {
            ++pos;
        }
    }
    return pos;
}

std::string firstCharacters(std::string_view text, std::size_t count) {
    return std::string(text.substr(0, firstCharactersLength(text, count)));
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
