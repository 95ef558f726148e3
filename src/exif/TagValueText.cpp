/*
 * Turns raw tag bytes of a given format and byte order into numbers and texts, and provides the
 * small text helpers the tag code uses. Integers come from BytesToInt, fractions from
 * numerator/denominator pairs, and floats from their bit patterns. Broken input gives 0 or an
 * empty text rather than an error. The one exception is textToInt, which throws EConvertError;
 * FractionValue catches that.
 */
#include "exif/TagValueText.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>
#include <string>

#include "datetime/Exception.h"
#include "exif/PrintfText.h"
#include "exif/TagEntry.h"
#include "exif/TextBytes.h"

namespace kadrum {

namespace {

// Caps how many items of one value NumberText joins.
constexpr std::size_t maxItems = 128;
constexpr std::size_t printableLength = 50;

bool isIntegerFormat(unsigned format) noexcept {
    return format == formatByte || format == formatShort || format == formatLong ||
           format == formatSByte || format == formatSShort || format == formatSLong;
}

bool isFractionFormat(unsigned format) noexcept {
    return format == formatRational || format == formatSRational;
}

// Example: bytes 01 02 give 0x0102 big-endian and 0x0201 little-endian, because little-endian
// starts from the last byte.
std::uint64_t unsignedOf(ByteSpan bytes, bool bigEndian) noexcept {
    std::uint64_t value = 0;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const std::size_t index = bigEndian ? i : bytes.size() - 1 - i;
        value = (value << 8) | bytes[index];
    }
    return value;
}

// The bytes `from` (0-based) and up to `count` after it, cut at the end.
ByteSpan part(ByteSpan bytes, std::size_t from, std::size_t count) noexcept {
    if (from >= bytes.size()) {
        return {};
    }
    // Clamps both ends, so a value shorter than 8 bytes yields a short or empty numerator or
    // denominator, read as 0.
    return bytes.subspan(from, std::min(count, bytes.size() - from));
}

double fractionOf(ByteSpan raw, bool bigEndian) noexcept {
    const double numerator = BytesToInt(part(raw, 0, 4), bigEndian);
    const double denominator = BytesToInt(part(raw, 4, 4), bigEndian);
    // A zero denominator gives 0 instead of an infinity.
    return denominator == 0 ? 0.0 : numerator / denominator;
}

double floatingOf(ByteSpan raw, unsigned format, bool bigEndian) noexcept {
    double value = 0;
    if (format == formatFloat && raw.size() >= 4) {
        value =
            std::bit_cast<float>(static_cast<std::uint32_t>(unsignedOf(raw.first(4), bigEndian)));
    } else if (format == formatDouble && raw.size() >= 8) {
        value = std::bit_cast<double>(unsignedOf(raw.first(8), bigEndian));
    }
    // Too few bytes, NaN and infinities all come out as 0.
    return std::isfinite(value) ? value : 0.0;
}

bool isCapital(char c) noexcept {
    return c >= 'A' && c <= 'Z';
}

}  // namespace

std::int32_t BytesToInt(ByteSpan bytes, bool bigEndian) noexcept {
    // Only the last four bytes taken reach the low 32 bits, so a long value costs no more.
    if (bytes.size() > 4) {
        // These four are the low-order bytes in either byte order. Fewer than four bytes fill only
        // the low bits and are not sign-extended.
        bytes = bigEndian ? bytes.last(4) : bytes.first(4);
    }
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const std::size_t index = bigEndian ? i : bytes.size() - 1 - i;
        value = (value << 8) | bytes[index];
    }
    return static_cast<std::int32_t>(value);
}

double NumberValue(ByteSpan raw, unsigned format, bool bigEndian) noexcept {
    if (isIntegerFormat(format)) {
        return BytesToInt(raw, bigEndian);
    }
    if (isFractionFormat(format)) {
        return fractionOf(raw, bigEndian);
    }
    return floatingOf(raw, format, bigEndian);
}

std::string NumberText(ByteSpan raw, unsigned format, std::string_view codeList,
                       std::string_view formatText, bool bigEndian) {
    const std::size_t size = formatSize(format);
    // An unknown format has size 0 and gives "0" without reading any bytes.
    if (size == 0) {
        return "0";
    }
    // Trailing bytes that do not fill a whole item are ignored.
    const std::size_t count = std::min(raw.size() / size, maxItems);
    std::string text;
    for (std::size_t i = 0; i < count; ++i) {
        const ByteSpan item = raw.subspan(i * size, size);
        if (i > 0) {
            text += ", ";
        }
        if (isIntegerFormat(format)) {
            const std::string number = std::to_string(BytesToInt(item, bigEndian));
            text += codeList.empty() ? number : CodeText(codeList, number);
        } else if (isFractionFormat(format)) {
            text += std::to_string(BytesToInt(item.first(4), bigEndian)) + "/" +
                    std::to_string(BytesToInt(item.subspan(4), bigEndian));
            if (!codeList.empty()) {
                text += CodeText(codeList, text);
            }
        } else if (format == formatFloat || format == formatDouble) {
            text += "-9999.99";
        } else {
            text += "?";
        }
    }
    if (formatText.empty()) {
        return text;
    }
    // A %s format gets the joined text; any other format gets one number, from NumberValue over
    // the raw bytes as a whole.
    if (formatText.find("%s") != std::string_view::npos) {
        return printfText(formatText, text);
    }
    return printfNumber(formatText, NumberValue(raw, format, bigEndian));
}

std::string CodeText(std::string_view codeList, std::string_view key) {
    // The key is wrapped as ",key:" and the list as ",list,", so a key only matches a whole code.
    // Example: key " 2 " in "1:Normal,2:Macro" gives "Macro", and "1" cannot match "11:". No match
    // gives an empty text.
    const std::string needle = "," + std::string(trimBlanks(key)) + ":";
    const std::string list = "," + std::string(codeList) + ",";
    const std::size_t found = list.find(needle);
    if (found == std::string::npos) {
        return {};
    }
    const std::size_t start = found + needle.size();
    return list.substr(start, list.find(',', start) - start);
}

std::string PrintableText(std::string_view text) {
    // Takes the first 50 characters without splitting a UTF-8 sequence. Bytes below 32 become '.';
    // bytes above 127 are kept.
    std::string printable = firstCharacters(text, printableLength);
    for (char& c : printable) {
        if (static_cast<unsigned char>(c) < 32) {
            c = '.';
        }
    }
    return printable;
}

double FractionValue(std::string_view text) noexcept {
    try {
        std::string_view fraction = trimBlanks(text);
        int whole = 0;
        // Example: "1 1/2" gives whole 1 and fraction "1/2", so (1·2 + 1)/2 = 1.5. Text without a
        // slash, such as "3", gives 0.
        if (const std::size_t blank = fraction.find(' '); blank != std::string_view::npos) {
            whole = textToInt(fraction.substr(0, blank));
            fraction.remove_prefix(blank + 1);
        }
        const std::size_t slash = fraction.find('/');
        if (slash == std::string_view::npos) {
            return 0;
        }
        const double numerator = textToInt(fraction.substr(0, slash));
        const double denominator = textToInt(fraction.substr(slash + 1));
        if (denominator == 0) {
            return 0;
        }
        return (whole * denominator + numerator) / denominator;
    } catch (const EConvertError&) {
        return 0;
    }
}

std::string SpacedName(std::string_view name) {
    std::string spaced;
    for (std::size_t i = 0; i < name.size(); ++i) {
        // The test i > 1 never puts a space before the second character, and runs of capitals stay
        // together. Example: "ExposureTime" becomes "Exposure Time"; "FNumber" and "ISOSpeed" stay
        // as they are.
        if (i > 1 && isCapital(name[i]) && !isCapital(name[i - 1])) {
            spaced.push_back(' ');
        }
        spaced.push_back(name[i]);
    }
    return spaced;
}

int roundHalfEven(double value) noexcept {
    if (!std::isfinite(value)) {
        return 0;
    }
    const double below = std::floor(value);
    const double rest = value - below;
    double rounded = below;
    // Ties go to the even neighbour: 2.5 gives 2, 3.5 gives 4, and -2.5 (floor -3, rest 0.5) gives
    // -2.
    if (rest > 0.5 || (rest == 0.5 && std::fmod(below, 2.0) != 0.0)) {
        rounded = below + 1;
    }
    // Values outside the int range give 0, as non-finite values do.
    if (rounded < std::numeric_limits<int>::min() || rounded > std::numeric_limits<int>::max()) {
        return 0;
    }
    return static_cast<int>(rounded);
}

int textToInt(std::string_view text) {
    std::string_view digits = text;
    // Only leading spaces are skipped, so a trailing space makes the text invalid.
    while (!digits.empty() && digits.front() == ' ') {
        digits.remove_prefix(1);
    }
    bool negative = false;
    if (!digits.empty() && (digits.front() == '-' || digits.front() == '+')) {
        negative = digits.front() == '-';
        digits.remove_prefix(1);
    }
    const auto fail = [&] {
        return EConvertError("'" + std::string(text) + "' is not a valid integer value");
    };
    if (digits.empty()) {
        throw fail();
    }
    std::int64_t value = 0;
    for (const char c : digits) {
        if (c < '0' || c > '9') {
            throw fail();
        }
        value = value * 10 + (c - '0');
        // The limit is one above the int maximum, so "-2147483648" gets through this loop and
        // 64-bit arithmetic never overflows.
        if (value > std::int64_t{std::numeric_limits<int>::max()} + 1) {
            throw fail();
        }
    }
    value = negative ? -value : value;
    // A positive value that used that extra room, such as "2147483648", is rejected here.
    if (value > std::numeric_limits<int>::max()) {
        throw fail();
    }
    return static_cast<int>(value);
}

}  // namespace kadrum
