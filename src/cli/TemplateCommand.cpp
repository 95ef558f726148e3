/*
 * Parses a local moment for the template command, reads the current local time, and prints the
 * date part that a template gives for a moment. ParseMoment checks the fixed character layout
 * first and the value ranges second. CurrentMoment splits the system clock's time into local
 * calendar fields plus milliseconds.
 */
#include "cli/TemplateCommand.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <ctime>
#include <exception>

#include "base/DigitText.h"
#include "cli/CliText.h"
#include "cli/ExitCodes.h"
#include "datetime/LocaleDateSettings.h"
#include "renamer/TargetNames.h"

namespace kadrum {

namespace {

// Reads a fixed-width digit field at pos. It returns false when the field would run past the text
// or when ParseDigits gives nothing.
bool ReadDigits(std::string_view text, std::size_t pos, std::size_t count, int& value) {
    if (pos + count > text.size()) {
        return false;
    }
    // At most four digits: the value always fits.
    const std::optional<std::uint64_t> digits = ParseDigits(text.substr(pos, count));
    if (!digits) {
        return false;
    }
    value = static_cast<int>(*digits);
    return true;
}

bool HasCharAt(std::string_view text, std::size_t pos, char c) {
    return pos < text.size() && text[pos] == c;
}

}  // namespace

std::optional<TDateTime> ParseMoment(std::string_view text) {
    // Only the two exact lengths pass, so a one-digit field or a time-zone suffix is rejected
    // before any field is read.
    if (text.size() != 19 && text.size() != 23) {
        return std::nullopt;
    }
    DateTimeParts p;
    const bool shaped =
        ReadDigits(text, 0, 4, p.year) && HasCharAt(text, 4, '-') &&
        ReadDigits(text, 5, 2, p.month) && HasCharAt(text, 7, '-') &&
        ReadDigits(text, 8, 2, p.day) && HasCharAt(text, 10, 'T') &&
        ReadDigits(text, 11, 2, p.hour) && HasCharAt(text, 13, ':') &&
        ReadDigits(text, 14, 2, p.minute) && HasCharAt(text, 16, ':') &&
        ReadDigits(text, 17, 2, p.second) &&
        (text.size() == 19 || (HasCharAt(text, 19, '.') && ReadDigits(text, 20, 3, p.millisecond)));
    // Shape first, ranges second. IsValidDate checks month and day together, so a 31st in a 30-day
    // month fails, and year 0 is refused separately. Milliseconds need no check, because three
    // digits are at most 999.
    if (!shaped || p.year < 1 || !IsValidDate(p.year, p.month, p.day) || p.hour > 23 ||
        p.minute > 59 || p.second > 59) {
        return std::nullopt;
    }
    return CombineDateAndTime(EncodeDate(p.year, p.month, p.day),
                              EncodeTime(p.hour, p.minute, p.second, p.millisecond));
}

TDateTime CurrentMoment() {
    const auto now = std::chrono::system_clock::now();
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    // to_time_t drops the fraction of a second, so the millisecond is taken separately as the
    // epoch milliseconds modulo 1000.
    const auto millisecond = static_cast<int>(
        std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() %
        1000);
    std::tm local{};
    localtime_r(&seconds, &local);
    return CombineDateAndTime(
        EncodeDate(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday),
        EncodeTime(local.tm_hour, local.tm_min, std::min(local.tm_sec, 59), millisecond));
}

int RunTemplateCommand(const std::string& templateText, TDateTime moment, std::FILE* out,
                       std::FILE* err) {
    try {
        const std::string part = TargetDatePart(templateText, moment, *CurrentLocaleDateSettings());
        std::fprintf(out, "%s\n", part.c_str());
    } catch (const std::exception& failure) {
        std::fprintf(err, "%s\n", FailureForCli(failure).c_str());
        return exitFailure;
    }
    // A failing flush of out turns a printed result into exitFailure.
    return std::fflush(out) == 0 ? exitSuccess : exitFailure;
}

}  // namespace kadrum
