/*
 * Applies the format texts of tag tables. printfNumber finds the one unescaped conversion, checks
 * its flags, width, precision and letter, runs only that conversion through snprintf and splices
 * the result between the format's fixed parts, with "%%" turned into "%". printfText puts a text
 * in place of the first "%s". Malformed number formats throw std::invalid_argument before reaching
 * snprintf.
 */
#include "exif/text/PrintfText.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <stdexcept>
#include <vector>

namespace kadrum {

namespace {

bool isDigit(char c) noexcept {
    return c >= '0' && c <= '9';
}

// Appends `text` with each "%%" of the fixed parts of a format as the one "%" it stands for.
void appendUnescaped(std::string& result, std::string_view text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        result.push_back(text[i]);
        // The first "%" is kept and its twin skipped, so "100%%" appends "100%".
        if (text[i] == '%' && i + 1 < text.size() && text[i + 1] == '%') {
            ++i;
        }
    }
}

// The first "%" not part of a "%%": in "50%% at %f" it is at 8.
std::size_t findConversion(std::string_view format) {
    for (std::size_t i = 0; i < format.size(); ++i) {
        if (format[i] == '%') {
            if (i + 1 < format.size() && format[i + 1] == '%') {
                ++i;
                continue;
            }
            return i;
        }
    }
    return std::string_view::npos;
}

}  // namespace

std::string printfNumber(std::string_view format, double value) {
    const std::size_t start = findConversion(format);
    if (start == std::string_view::npos) {
        throw std::invalid_argument("Format without a conversion: " + std::string(format));
    }
    // %[flags][width][.precision]conversion, checked piece by piece so that the conversion
    // handed to snprintf takes exactly one double.
    std::size_t pos = start + 1;
    // A "*" width or a length modifier such as "l" is not taken here and fails the letter check;
    // in "%5.2f mm" pos stops at the "f".
    while (pos < format.size() &&
           std::string_view("-+ #0").find(format[pos]) != std::string_view::npos) {
        ++pos;
    }
    while (pos < format.size() && isDigit(format[pos])) {
        ++pos;
    }
    if (pos < format.size() && format[pos] == '.') {
        ++pos;
        while (pos < format.size() && isDigit(format[pos])) {
            ++pos;
        }
    }
    if (pos >= format.size() ||
        std::string_view("fFeEgG").find(format[pos]) == std::string_view::npos) {
        throw std::invalid_argument("Format without a floating conversion: " + std::string(format));
    }
    const std::string_view rest = format.substr(pos + 1);
    // A second conversion would read an argument snprintf never gets, so it is refused.
    if (findConversion(rest) != std::string::npos) {
        throw std::invalid_argument("Format with more than one conversion: " + std::string(format));
    }
    const std::string_view conversionText = format.substr(start, pos + 1 - start);
    constexpr std::size_t maxConversionLength = 16;
    if (conversionText.size() > maxConversionLength) {
        throw std::invalid_argument("Format conversion too long: " + std::string(format));
    }
    // Zero-filled and one longer than the longest conversion, the array always ends in a NUL for
    // snprintf.
    std::array<char, maxConversionLength + 1> conversion{};
    std::copy(conversionText.begin(), conversionText.end(), conversion.begin());
    // Most numbers fit the small buffer; a wide field or a long precision gets one of its size.
    std::array<char, 64> small{};
    // Only the conversion goes to snprintf, never the fixed parts, which is why they are unescaped
    // by hand.
    const int needed = std::snprintf(small.data(), small.size(), conversion.data(), value);
    if (needed < 0) {
        throw std::invalid_argument("Format cannot be applied: " + std::string(format));
    }
    const auto length = static_cast<std::size_t>(needed);
    std::string result;
    result.reserve(format.size() + length);
    appendUnescaped(result, format.substr(0, start));
    // A result of 64 characters or more did not fit with its NUL, so it is formatted again into a
    // buffer of needed + 1.
    if (length < small.size()) {
        result.append(small.data(), length);
    } else {
        std::vector<char> buffer(length + 1);
        std::snprintf(buffer.data(), buffer.size(), conversion.data(), value);
        result.append(buffer.data(), length);
    }
    appendUnescaped(result, rest);
    return result;
}

std::string printfText(std::string_view format, std::string_view text) {
    const std::size_t pos = format.find("%s");
    // Without "%s" the format is returned as it stands, "%%" included; only the first "%s" is
    // replaced.
    if (pos == std::string_view::npos) {
        return std::string(format);
    }
    std::string result;
    result.reserve(format.size() - 2 + text.size());
    result.append(format.substr(0, pos)).append(text).append(format.substr(pos + 2));
    return result;
}

}  // namespace kadrum
