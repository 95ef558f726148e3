/*
 * Reads the raw bytes of numeric tag values into numbers and texts, and parses value texts back
 * into numbers. Bytes become integers through BytesToInt and integerOf, which widen each format by
 * its signedness; fractions and IEEE numbers build on them. NumberValue gives one number, while
 * NumberText joins the item texts, maps codes through CodeText and hands the result to the printf
 * helpers. The text functions trim, parse fractions and integers within fixed ranges and make
 * names and value texts readable, keeping no state.
 */
#include "exif/tags/TagValueText.h"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <limits>
#include <optional>
#include <string>

#include "base/DigitText.h"
#include "base/Exception.h"
#include "exif/bytes/ByteOrder.h"
#include "exif/tags/TagEntry.h"
#include "exif/text/PrintfText.h"
#include "exif/text/TextBytes.h"

namespace kadrum {

namespace {

constexpr std::size_t maxItems = 128;
// The digits of any 64-bit integer and its sign.
constexpr std::size_t maxNumberLength = 24;

// The decimal text of `number`, written into `digits`.
std::string_view numberText(std::int64_t number,
                            std::array<char, maxNumberLength>& digits) noexcept {
    // A 64-bit integer needs at most 20 characters, so the conversion always fits and written.ptr
    // marks its end.
    const std::to_chars_result written =
        std::to_chars(digits.data(), digits.data() + digits.size(), number);
    return {digits.data(), static_cast<std::size_t>(written.ptr - digits.data())};
}

bool isIntegerFormat(unsigned format) noexcept {
    return format == formatByte || format == formatShort || format == formatLong ||
           format == formatSByte || format == formatSShort || format == formatSLong;
}

bool isFractionFormat(unsigned format) noexcept {
    return format == formatRational || format == formatSRational;
}

bool isSignedFormat(unsigned format) noexcept {
    return format == formatSByte || format == formatSShort || format == formatSLong ||
           format == formatSRational;
}

// The integer of up to four bytes as its format stores it: unsigned formats from 0 up, signed
// ones by their own width, so that a SHORT of 0xFFFF is 65535 and an SSHORT of it is -1.
std::int64_t integerOf(ByteSpan bytes, unsigned format, bool bigEndian) noexcept {
    // A LONG of 0xFFFFFFFF comes back as 4294967295 and an SLONG of it as -1; an SBYTE of 0x80 is
    // -128.
    const std::int32_t low = BytesToInt(bytes, bigEndian);
    if (!isSignedFormat(format)) {
        return static_cast<std::uint32_t>(low);
    }
    if (bytes.size() == 1) {
        return static_cast<std::int8_t>(low);
    }
    if (bytes.size() == 2) {
        return static_cast<std::int16_t>(low);
    }
    return low;
}

// The bytes `from` (0-based) and up to `count` after it, cut at the end.
ByteSpan part(ByteSpan bytes, std::size_t from, std::size_t count) noexcept {
    // A start at or past the end gives an empty span instead of an out-of-range subspan.
    if (from >= bytes.size()) {
        return {};
    }
    return bytes.subspan(from, std::min(count, bytes.size() - from));
}

double fractionOf(ByteSpan raw, unsigned format, bool bigEndian) noexcept {
    // The item holds a 4-byte numerator and then a 4-byte denominator, both read by the format's
    // signedness; a zero denominator gives 0, not an infinity.
    const auto numerator = static_cast<double>(integerOf(part(raw, 0, 4), format, bigEndian));
    const auto denominator = static_cast<double>(integerOf(part(raw, 4, 4), format, bigEndian));
    return denominator == 0 ? 0.0 : numerator / denominator;
}

double floatingOf(ByteSpan raw, unsigned format, bool bigEndian) noexcept {
    double value = 0;
    // The bytes are assembled as an integer in the value's byte order and reinterpreted as IEEE
    // bits; too few bytes or another format leave 0.
    if (format == formatFloat && raw.size() >= 4) {
        value = std::bit_cast<float>(
            static_cast<std::uint32_t>(loadUnsigned(raw.first(4), byteOrderOf(bigEndian))));
    } else if (format == formatDouble && raw.size() >= 8) {
        value = std::bit_cast<double>(loadUnsigned(raw.first(8), byteOrderOf(bigEndian)));
    }
    return std::isfinite(value) ? value : 0.0;
}

// A decimal integer in a fraction text, leading blanks allowed and nothing after its digits;
// none outside the range of the numbers a SRATIONAL or RATIONAL item holds.
std::optional<std::int64_t> fractionPart(std::string_view text) noexcept {
    // Only the space character is skipped here, not other blank bytes.
    while (!text.empty() && text.front() == ' ') {
        text.remove_prefix(1);
    }
    bool negative = false;
    if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    if (text.empty()) {
        return std::nullopt;
    }
    std::int64_t value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') {
            return std::nullopt;
        }
        value = value * 10 + (c - '0');
        // Checking after each digit stops as soon as the value passes 4294967295, so no number of
        // digits can overflow it.
        if (value > std::int64_t{std::numeric_limits<std::uint32_t>::max()}) {
            return std::nullopt;
        }
    }
    if (negative) {
        value = -value;
        // "-2147483649" gives none, while "+4294967295" passes.
        if (value < std::numeric_limits<std::int32_t>::min()) {
            return std::nullopt;
        }
    }
    return value;
}

bool isCapital(char c) noexcept {
    return c >= 'A' && c <= 'Z';
}

}  // namespace

std::int32_t BytesToInt(ByteSpan bytes, bool bigEndian) noexcept {
    // Only the last four bytes taken reach the low 32 bits, so a long value costs no more.
    if (bytes.size() > 4) {
        bytes = bigEndian ? bytes.last(4) : bytes.first(4);
    }
    // The conversion to int32 wraps, so 0x80000000 gives -2147483648.
    return static_cast<std::int32_t>(
        static_cast<std::uint32_t>(loadUnsigned(bytes, byteOrderOf(bigEndian))));
}

double NumberValue(ByteSpan raw, unsigned format, bool bigEndian) noexcept {
    // Integers and fractions are read as NumberText reads its items; every other format falls to
    // floatingOf, which gives 0 unless it is FLOAT or DOUBLE.
    if (isIntegerFormat(format)) {
        return static_cast<double>(integerOf(raw, format, bigEndian));
    }
    if (isFractionFormat(format)) {
        return fractionOf(raw, format, bigEndian);
    }
    return floatingOf(raw, format, bigEndian);
}

std::string NumberText(ByteSpan raw, unsigned format, std::string_view codeList,
                       std::string_view formatText, bool bigEndian, std::size_t shownCharacters) {
    const std::size_t size = formatSize(format);
    // A format without an item size gives "0" whatever the bytes, and the division below never
    // sees zero.
    if (size == 0) {
        return "0";
    }
    // Trailing bytes that fill no whole item are ignored: 7 bytes of SHORT give 3 items.
    const std::size_t count = std::min(raw.size() / size, maxItems);
    // A character takes at most four bytes.
    constexpr std::size_t maxCharacterBytes = 4;
    // The check keeps shownCharacters * 4 from overflowing; the default npos sets no limit.
    const std::size_t lengthNeeded = shownCharacters > std::string::npos / maxCharacterBytes
                                         ? std::string::npos
                                         : shownCharacters * maxCharacterBytes;
    std::string text;
    if (count > 1) {
        // Room for the longest items (a signed 32-bit number has 11 characters, a fraction two
        // and a slash), so that the text grows only for the texts of a code list.
        constexpr std::size_t separator = 2;
        constexpr std::size_t longestNumber = 11;
        const std::size_t longestItem =
            separator + (isFractionFormat(format) ? 2 * longestNumber + 1 : longestNumber);
        const std::size_t room = count * longestItem;
        // Example: 128 RATIONAL items need room 128 * 25 = 3200; with 50 characters shown
        // lengthNeeded is 200, so 225 is reserved, enough for the one item that may pass the
        // limit.
        text.reserve(lengthNeeded < room ? lengthNeeded + longestItem : room);
    }
    // The limit is checked before each item, so the text can end up to one item past lengthNeeded.
    for (std::size_t i = 0; i < count && text.size() < lengthNeeded; ++i) {
        const ByteSpan item = raw.subspan(i * size, size);
        if (i > 0) {
            text += ", ";
        }
        if (isIntegerFormat(format)) {
            std::array<char, maxNumberLength> digits{};
            const std::string_view number = numberText(integerOf(item, format, bigEndian), digits);
            // A code missing from the list gives an empty CodeText, so that item adds only its
            // separator.
            if (codeList.empty()) {
                text += number;
            } else {
                text += CodeText(codeList, number);
            }
        } else if (isFractionFormat(format)) {
            std::array<char, maxNumberLength> digits{};
            // One digits buffer serves both numbers, since each text is appended before the next
            // overwrites it.
            text += numberText(integerOf(item.first(4), format, bigEndian), digits);
            text += '/';
            text += numberText(integerOf(item.subspan(4), format, bigEndian), digits);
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
    // A "%s" format wraps the joined text; any other format is applied to NumberValue of the whole
    // raw bytes, and printfNumber throws std::invalid_argument unless it holds exactly one
    // floating conversion.
    if (formatText.find("%s") != std::string_view::npos) {
        return printfText(formatText, text);
    }
    return printfNumber(formatText, NumberValue(raw, format, bigEndian));
}

std::string CodeText(std::string_view codeList, std::string_view key) {
    // The first entry, at the start of the list or behind a comma, that begins with the key
    // and a colon; its text runs to the next comma. The key is matched literally, commas and
    // colons in it included.
    const std::string_view wanted = trimBlanks(key);
    // start may equal the size, so a list ending in a comma is checked once more at its empty end.
    for (std::size_t start = 0; start <= codeList.size();) {
        const std::string_view rest = codeList.substr(start);
        // The colon must follow the key at once, so key "1" matches "1:Soft" but not "10:Hard"; in
        // "0:Normal,1:Soft" the comma at 8 moves start to 9, where "Soft" is found.
        if (rest.size() > wanted.size() && rest.starts_with(wanted) && rest[wanted.size()] == ':') {
            const std::string_view text = rest.substr(wanted.size() + 1);
            return std::string(text.substr(0, text.find(',')));
        }
        const std::size_t comma = codeList.find(',', start);
        if (comma == std::string_view::npos) {
            break;
        }
        start = comma + 1;
    }
    return {};
}

std::string PrintableText(std::string_view text) {
    std::string printable(text);
    MakePrintable(printable);
    return printable;
}

void MakePrintable(std::string& text) {
    // The cut counts UTF-8 characters, so no multi-byte character is split; bytes of 128 and up
    // are kept, and only bytes below 32 change.
    text.resize(firstCharactersLength(text, printableCharacters));
    for (char& c : text) {
        if (static_cast<unsigned char>(c) < 32) {
            c = '.';
        }
    }
}

double FractionValue(std::string_view text) noexcept {
    std::string_view fraction = trimBlanks(text);
    // Without a blank the whole part is 0; the first blank splits a mixed number such as "1 1/2".
    std::optional<std::int64_t> whole = 0;
    if (const std::size_t blank = fraction.find(' '); blank != std::string_view::npos) {
        whole = fractionPart(fraction.substr(0, blank));
        fraction.remove_prefix(blank + 1);
    }
    const std::size_t slash = fraction.find('/');
    // A text without a slash, such as "5", gives 0, as does a whole part that does not parse.
    if (!whole || slash == std::string_view::npos) {
        return 0;
    }
    const std::optional<std::int64_t> numerator = fractionPart(fraction.substr(0, slash));
    const std::optional<std::int64_t> denominator = fractionPart(fraction.substr(slash + 1));
    if (!numerator || !denominator || *denominator == 0) {
        return 0;
    }
    const auto d = static_cast<double>(*denominator);
    // "1 1/2" gives (1 * 2 + 1) / 2 = 1.5.
    return (static_cast<double>(*whole) * d + static_cast<double>(*numerator)) / d;
}

std::string SpacedName(std::string_view name) {
    std::string spaced;
    for (std::size_t i = 0; i < name.size(); ++i) {
        // A space goes before a capital that follows a non-capital, from index 2 on: "XResolution"
        // stays whole since its R is at index 1, and "GPSVersionID" gives "GPSVersion ID".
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
    // 2.5 stays 2 and 3.5 becomes 4; -2.5 has floor -3, rest 0.5 and an odd floor, so it becomes
    // -2.
    if (rest > 0.5 || (rest == 0.5 && std::fmod(below, 2.0) != 0.0)) {
        rounded = below + 1;
    }
    // Out of int's range gives 0 instead of an undefined conversion.
    if (rounded < std::numeric_limits<int>::min() || rounded > std::numeric_limits<int>::max()) {
        return 0;
    }
    return static_cast<int>(rounded);
}

std::optional<int> textToIntOrNone(std::string_view text) noexcept {
    std::string_view digits = text;
    while (!digits.empty() && digits.front() == ' ') {
        digits.remove_prefix(1);
    }
    bool negative = false;
    if (!digits.empty() && (digits.front() == '-' || digits.front() == '+')) {
        negative = digits.front() == '-';
        digits.remove_prefix(1);
    }
    if (digits.empty()) {
        return std::nullopt;
    }
    const std::optional<std::uint64_t> magnitude = ParseDigits(digits);
    // A magnitude of 2^31 passes so that "-2147483648" parses; the positive 2147483648 is turned
    // away below.
    if (!magnitude || *magnitude > std::uint64_t{1} + std::numeric_limits<int>::max()) {
        return std::nullopt;
    }
    const std::int64_t value =
        negative ? -static_cast<std::int64_t>(*magnitude) : static_cast<std::int64_t>(*magnitude);
    if (value > std::numeric_limits<int>::max()) {
        return std::nullopt;
    }
    return static_cast<int>(value);
}

int textToInt(std::string_view text) {
    if (const std::optional<int> value = textToIntOrNone(text)) {
        return *value;
    }
    // The exception carries the rejected text as its one argument.
    throw Exception(MessageCode::NotInteger, {std::string(text)});
}

}  // namespace kadrum
