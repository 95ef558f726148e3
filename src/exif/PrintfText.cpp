/*
 * Formats one number or one text into a format string in printf style. printfNumber finds the
 * single conversion and checks that it takes exactly one double. It then has snprintf render that
 * conversion alone and rebuilds the fixed text around it, turning each "%%" into one "%". Any
 * other kind of format throws std::invalid_argument. printfText puts the text in place of the
 * first "%s" and leaves the rest as written.
 */
#include "exif/PrintfText.h"

#include <cstdio>
#include <stdexcept>
#include <vector>

namespace kadrum {

namespace {

bool isDigit(char c) noexcept {
    return c >= '0' && c <= '9';
}

// "%%" in the fixed parts of a format stands for one "%".
std::string unescapePercent(std::string_view text) {
    std::string result;
    for (std::size_t i = 0; i < text.size(); ++i) {
        result.push_back(text[i]);
        if (text[i] == '%' && i + 1 < text.size() && text[i + 1] == '%') {
            ++i;
        }
    }
    return result;
}

// Gives the position of the first % that is not half of a "%%" pair, or npos when there is none.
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
    // Length modifiers, a * width and any conversion other than f, F, e, E, g or G stop the scan
    // here and throw. Example: "%.1f%%" with 12.34 gives conversion "%.1f", rest "%%" and the
    // result "12.3%".
    if (pos >= format.size() ||
        std::string_view("fFeEgG").find(format[pos]) == std::string_view::npos) {
        throw std::invalid_argument("Format without a floating conversion: " + std::string(format));
    }
    const std::string rest(format.substr(pos + 1));
    if (findConversion(rest) != std::string::npos) {
        throw std::invalid_argument("Format with more than one conversion: " + std::string(format));
    }
    const std::string conversion(format.substr(start, pos + 1 - start));
    if (conversion.size() > 16) {
        throw std::invalid_argument("Format conversion too long: " + std::string(format));
    }
    // The first call only sizes the output; the second writes it into a buffer with room for the
    // terminating zero.
    const int needed = std::snprintf(nullptr, 0, conversion.c_str(), value);
    if (needed < 0) {
        throw std::invalid_argument("Format cannot be applied: " + std::string(format));
    }
    std::vector<char> buffer(static_cast<std::size_t>(needed) + 1);
    std::snprintf(buffer.data(), buffer.size(), conversion.c_str(), value);
    return unescapePercent(format.substr(0, start)) +
           std::string(buffer.data(), static_cast<std::size_t>(needed)) + unescapePercent(rest);
}

std::string printfText(std::string_view format, std::string_view text) {
    // Only the first %s is replaced, and %% is not unescaped here.
    const std::size_t pos = format.find("%s");
    if (pos == std::string_view::npos) {
        return std::string(format);
    }
    return std::string(format.substr(0, pos)) + std::string(text) +
           std::string(format.substr(pos + 2));
}

}  // namespace kadrum
