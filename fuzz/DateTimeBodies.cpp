/*
 * Two fuzz bodies for the date code, each taking its parts through InputSplitter, so any byte
 * string is a valid input, and choosing the locale from the first byte with FuzzLocale.
 * ParseShotTimeText parses arbitrary text as a shot time and accepts either a finite value between
 * the years 1 and 9999 or the NotDateTime message naming the whole text. FormatTemplate formats a
 * value, given as days with a day fraction or as raw double bits, by an arbitrary template and
 * checks the result's length and UTF-8.
 */
#include <bit>
#include <cmath>
#include <exception>
#include <string>

#include "FuzzBodies.h"
#include "FuzzLocales.h"
#include "InputSplitter.h"
#include "base/Exception.h"
#include "base/Utf8Text.h"
#include "datetime/DateTime.h"
#include "datetime/DateTimeFormats.h"

namespace kadrum::fuzz {

namespace {

// 0001-01-01 00:00 and the first moment after 9999-12-31.
const TDateTime kEarliest = -693'594.0;
const TDateTime kAfterLatest = 2'958'466.0;

// An odd form byte passes the 8 bytes on as a double, NaN and infinities included; an even one
// splits them into low 32 bits of signed days and high 32 bits over 2^32 as the day fraction in
// [0, 1), e.g. bits 0x80000000FFFFFFFF give -1 + 0.5 = -0.5.
TDateTime TakeValue(InputSplitter& input) {
    const std::uint8_t form = input.takeByte();
    const std::uint64_t bits = input.takeU64();
    if (form % 2 == 1) {
        return std::bit_cast<double>(bits);
    }
    const auto days = static_cast<std::int32_t>(static_cast<std::uint32_t>(bits));
    const auto fraction =
        static_cast<double>(static_cast<std::uint32_t>(bits >> 32)) / 4294967296.0;
    return static_cast<double>(days) + fraction;
}

}  // namespace

Finding ParseShotTimeText(Bytes bytes) {
    InputSplitter input(bytes);
    const LocaleDateSettings& locale = FuzzLocale(input.takeByte());
    // Keeps the year within 1 to 9999: 0 gives 1, and 65535 gives 65535 % 9999 + 1 = 5542.
    const int currentYear = input.takeU16() % 9999 + 1;
    const std::string text = input.takeRest();
    try {
        const TDateTime value = ParseShotTime(text, locale, currentYear);
        // NaN and infinities fail isfinite and count as findings like a value out of range.
        if (!std::isfinite(value) || value <= kEarliest || value >= kAfterLatest) {
            return "ParseShotTime gave a value outside the years 1 to 9999";
        }
    } catch (const Exception& failure) {
        // The message names the whole text, zero bytes included.
        if (failure.Message() != MessageText(MessageCode::NotDateTime, {text})) {
            // Any other Exception message is a finding.
            return std::string("unexpected ParseShotTime failure: ") + failure.what();
        }
    } catch (const std::exception& failure) {
        return std::string("ParseShotTime failed otherwise than with its message: ") +
               failure.what();
    }
    return {};
}

Finding FormatTemplate(Bytes bytes) {
    InputSplitter input(bytes);
    const LocaleDateSettings& locale = FuzzLocale(input.takeByte());
    const TDateTime value = TakeValue(input);
    const std::string templateText = input.takeRest();
    std::string result;
    try {
        result = FormatByTemplate(templateText, value, locale);
    } catch (const std::exception& failure) {
        return std::string("FormatByTemplate failed: ") + failure.what();
    }
    // Counted in UTF-8 characters, not bytes; a 300-character template reaches this limit.
    if (utf8::CharCount(result) > 256) {
        return "FormatByTemplate gave more than 256 characters";
    }
    // Only a valid template is held to a valid result, since its invalid bytes may be copied
    // through.
    if (utf8::IsValid(templateText) && !utf8::IsValid(result)) {
        return "FormatByTemplate made invalid UTF-8 of a valid template";
    }
    return {};
}

}  // namespace kadrum::fuzz
