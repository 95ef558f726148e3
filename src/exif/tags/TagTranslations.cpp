/*
 * Turns the value texts of single tags into readable forms, each function taking the whole text
 * and returning a new string. The numeric ones read the text through FractionValue, textToInt or
 * textToIntOrNone and format the result with the local snprintf helper. The GPS angle and time
 * split three comma-separated fractions with threeFractions, and the XP text pairs byte items into
 * UTF-16 units for textFromUtf16. No function keeps state between calls; translateFlash throws for
 * a text that is no integer.
 */
#include "exif/tags/TagTranslations.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "base/Exception.h"
#include "exif/bytes/ByteOrder.h"
#include "exif/tags/TagValueText.h"
#include "exif/text/TextBytes.h"

namespace kadrum {

namespace {

// Each piece of a three-part text is cut to this many bytes before FractionValue reads it.
constexpr std::size_t maxPartLength = 64;

template <typename... Numbers>
std::string formatted(const char* format, Numbers... numbers) {
    std::array<char, 256> buffer{};
    // snprintf returns the length the whole text would need, so a longer result is cut to the 255
    // characters that fit, and a negative return gives an empty string.
    const int length = std::snprintf(buffer.data(), buffer.size(), format, numbers...);
    if (length < 0) {
        return {};
    }
    return std::string(buffer.data(),
                       std::min(static_cast<std::size_t>(length), buffer.size() - 1));
}

// The three parts of "a, b, c": up to the first ", ", up to the second, the rest.
std::array<double, 3> threeFractions(std::string_view text) {
    std::array<double, 3> numbers{};
    for (std::size_t i = 0; i < numbers.size(); ++i) {
        // The third part takes no search, so everything after the second ", " is its text; a text
        // with fewer parts leaves the missing numbers 0.
        std::size_t end = i + 1 < numbers.size() ? text.find(", ") : std::string_view::npos;
        std::string_view piece = text.substr(0, end);
        numbers[i] = FractionValue(piece.substr(0, maxPartLength));
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 2);
    }
    return numbers;
}

}  // namespace

std::string translateComponentsConfiguration(const std::string& text) {
    // The code byte is the index: 1 to 3 are Y, Cb, Cr and 4 to 6 are R, G, B; code 0 and codes of
    // 7 or more add nothing.
    static constexpr std::array<const char*, 7> names = {"", "Y", "Cb", "Cr", "R", "G", "B"};
    std::string result;
    // Index 0 is the opening quote of the value text, so only bytes 1 to 4 are read; in
    // "\"\x01\x02\x03\"" the closing quote at index 4 has code 34 and is dropped.
    for (std::size_t i = 1; i <= 4 && i < text.size(); ++i) {
        const auto code = static_cast<unsigned char>(text[i]);
        if (code < names.size()) {
            result += names[code];
        }
    }
    return result;
}

std::string translateShutterSpeedValue(const std::string& text) {
    // The APEX time value v gives 2^-v seconds; a text that is no fraction reads as 0 and gives
    // "1.0000 sec" with no reciprocal.
    const double seconds = 1 / std::pow(2.0, FractionValue(text));
    std::string result = formatted("%4.4f sec", seconds);
    // Only half a second or shorter gets the reciprocal, rounded half to even.
    if (seconds <= 0.5) {
        result += formatted(" (1/%d)", roundHalfEven(1 / seconds));
    }
    return result;
}

std::string translateApertureValue(const std::string& text) {
    // A value of 4/1 gives 2^2, printed as "F4.0".
    return formatted("F%0.1f", std::pow(2.0, FractionValue(text) / 2));
}

std::string translateFlash(const std::string& text) {
    // Bit 0 is firing, bits 1 and 2 the return, bits 3 and 4 the mode; 89 = 64 + 16 + 8 + 1 gives
    // "On, auto mode, red-eye reduction".
    const int value = textToInt(text);
    std::string result = (value & 1) != 0 ? "On" : "Off";
    switch (value & 6) {
        case 2:
            result += ", UNKNOWN";
            break;
        case 4:
            result += ", no strobe return";
            break;
        case 6:
            result += ", strobe return";
            break;
        default:
            break;
    }
    switch (value & 24) {
        case 8:
            result += ", forced";
            break;
        case 16:
            result += ", surpressed";
            break;
        case 24:
            result += ", auto mode";
            break;
        default:
            break;
    }
    if ((value & 32) != 0) {
        result += ", no flash function";
    }
    if ((value & 64) != 0) {
        result += ", red-eye reduction";
    }
    return result;
}

std::string translateUserComment(const std::string& text) {
    // A text of eight bytes or fewer gives an empty string.
    return text.size() > 8 ? text.substr(8) : std::string();
}

std::string translateXpText(const std::string& text) {
    // The bytes are UTF-16 little-endian code units: a low byte at every odd item, its high
    // byte after it. Keeping only the low byte would garble every letter outside Latin-1.
    std::vector<int> items;
    std::string_view rest = text;
    for (std::size_t comma = rest.find(','); comma != std::string_view::npos;
         comma = rest.find(',')) {
        // an item that is no number gives no character
        items.push_back(textToIntOrNone(rest.substr(0, comma)).value_or(-1));
        rest.remove_prefix(comma + 1);
    }
    // The text after the last comma is always one more item, so an empty text gives one item of
    // -1.
    items.push_back(textToIntOrNone(rest).value_or(-1));
    std::u16string units;
    // Only odd items that stand before a comma start a character.
    for (std::size_t low = 0; low + 1 < items.size(); low += 2) {
        if (items[low] < 0) {
            continue;
        }
        // A high byte that is no number counts as 0, while a low byte that is no number drops its
        // pair; an odd last item has no partner and is never read.
        const int high = items[low + 1] < 0 ? 0 : items[low + 1];
        // The two items are the bytes of a little-endian UTF-16 unit.
        const std::array<std::uint8_t, 2> bytes = {static_cast<std::uint8_t>(items[low] & 0xFF),
                                                   static_cast<std::uint8_t>(high & 0xFF)};
        const auto unit = static_cast<char16_t>(loadUnsigned(bytes, ByteOrder::littleEndian));
        // Zero units are left out, so trailing zero pairs add no characters.
        if (unit != 0) {
            units.push_back(unit);
        }
    }
    return textFromUtf16(units);
}

std::string translateGpsAngle(const std::string& text) {
    auto [degrees, minutes, seconds] = threeFractions(text);
    // A zero seconds part takes the fraction of the minutes times 60 as seconds: 30.5 minutes
    // gives 30 minutes 30 seconds.
    if (seconds == 0) {
        const double whole = std::trunc(minutes);
        seconds = (minutes - whole) * 100 * 0.6;
        minutes = whole;
    }
    // %0.0f rounds, so 18.6 seconds shows as 19.
    return formatted("%0.0f Degrees %0.0f Minutes %0.0f Seconds", degrees, minutes, seconds);
}

std::string translateGpsTime(const std::string& text) {
    const auto [hours, minutes, seconds] = threeFractions(text);
    return formatted("%0.0f:%0.0f:%0.0f", hours, minutes, seconds);
}

}  // namespace kadrum
