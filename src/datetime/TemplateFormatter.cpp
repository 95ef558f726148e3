/*
 * Renders a date-time value as text by a template language. Runs of letters (y, e, m, d, h, n, s,
 * z, t, c, g, a) select parts of the decoded value or names from the locale. Quoted text is copied
 * as it stands, "/" and ":" become the locale's separators, and other characters are copied.
 * FormatByTemplate decodes the value once; TemplateFormatter::format then walks the template, and
 * the d, t and c forms bring in locale patterns by recursing one level, beyond which those forms
 * write nothing. Every write goes through CappedOutput, which stops at 256 characters. An empty
 * template is treated as "c".
 */
#include "datetime/TemplateFormatter.h"

#include <array>
#include <cstddef>
#include <string>

#include "base/Utf8Text.h"

namespace kadrum {

namespace {

// Counted in UTF-8 characters, not bytes.
constexpr std::size_t kMaxOutputChars = 256;

// The locale's name of a month (1 to 12) or a day of the week (1, Sunday, to 7).
template <std::size_t N>
const std::string& nameOf(const std::array<std::string, N>& names, int oneBased) {
    // oneBased must be 1..N; DecodeDateTime yields months 1..12 and weekdays 1..7.
    return names[static_cast<std::size_t>(oneBased - 1)];
}

// Collects the output; what would go beyond the 256th character is dropped, never part of one.
class CappedOutput {
  public:
    explicit CappedOutput(std::string& out) : m_out(out) {}

    void append(std::string_view text) {
        std::size_t pos = 0;
        // utf8::CharLength gives the byte length of the character at `pos`, so a multi-byte
        // character is copied whole or not at all.
        while (pos < text.size() && m_chars < kMaxOutputChars) {
            const std::size_t length = utf8::CharLength(text, pos);
            m_out.append(text.data() + pos, length);
            pos += length;
            ++m_chars;
        }
    }

    void append(char c) {
        if (m_chars < kMaxOutputChars) {
            m_out.push_back(c);
            ++m_chars;
        }
    }

    // At least `width` digits, with leading zeros.
    void appendNumber(int value, int width) {
        std::array<char, 16> digits{};
        std::size_t count = 0;
        // Negative values are written as 0. Digits are collected lowest first and then padded, so
        // (7, 2) gives "07" and (2024, 2) gives "2024", because the width is only a minimum.
        auto rest = static_cast<unsigned>(value < 0 ? 0 : value);
        do {
            digits[count++] = static_cast<char>('0' + rest % 10);
            rest /= 10;
        } while (rest != 0 && count < digits.size());
        while (count < static_cast<std::size_t>(width) && count < digits.size()) {
            digits[count++] = '0';
        }
        while (count > 0) {
            append(digits[--count]);
        }
    }

  private:
    std::string& m_out;
    std::size_t m_chars = 0;
};

char toUpperAscii(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

bool isAsciiLetter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

bool startsWithIgnoringCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) {
        return false;
    }
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        if (toUpperAscii(text[i]) != toUpperAscii(prefix[i])) {
            return false;
        }
    }
    return true;
}

// "am/pm", "a/p" and "ampm": the forms that put the hours on the 12-hour clock.
bool startsWith12HourForm(std::string_view text) {
    // All three forms begin with "a", which is what twelveHourFormAhead stops on.
    return startsWithIgnoringCase(text, "am/pm") || startsWithIgnoringCase(text, "a/p") ||
           startsWithIgnoringCase(text, "ampm");
}

// From the end of an hour run: the next "h" ends the search on the 24-hour clock, the next
// "a" outside quotes on the 12-hour clock when a 12-hour form begins there.
bool twelveHourFormAhead(std::string_view rest) {
    // For the rest of "hh:mm am/pm" the scan meets "a" before any "h" and returns true.
    bool inQuotes = false;
    for (std::size_t pos = 0; pos < rest.size(); ++pos) {
        const char c = rest[pos];
        if ((c == 'a' || c == 'A') && !inQuotes) {
            return startsWith12HourForm(rest.substr(pos));
        }
        if (c == 'h' || c == 'H') {
            return false;
        }
        if (c == '\'' || c == '"') {
            inQuotes = !inQuotes;
        }
    }
    return false;
}

class TemplateFormatter {
  public:
    TemplateFormatter(TDateTime value, const LocaleDateSettings& locale, std::string& out)
        : m_parts(DecodeDateTime(value)), m_locale(locale), m_out(out) {}

    // Level 1 is the template itself; the patterns it brings in are level 2, where the forms
    // that bring in patterns produce nothing.
    void format(std::string_view pattern, int level) {
        // Only ASCII letters update this, so in "h:mm" the ":" does not interrupt it and "mm"
        // becomes minutes (N). After "h:mm:mm" the second "mm" follows N and stays a month.
        char lastLetter = ' ';
        // Once set, the 12-hour clock stays in force for the rest of this pattern. A nested
        // pattern starts with its own flag.
        bool use12HourClock = false;
        std::size_t pos = 0;

        // The run of copies of the character just read; `pos` moves past it.
        const auto runLength = [&pattern, &pos](char starter) {
            int count = 1;
            while (pos < pattern.size() && pattern[pos] == starter) {
                ++pos;
                ++count;
            }
            return count;
        };
        // Level 2 brings in nothing further, which bounds the recursion whatever the locale
        // patterns contain.
        const auto nested = [this, level](std::string_view nestedPattern) {
            if (level < 2) {
                format(nestedPattern, level + 1);
            }
        };

        while (pos < pattern.size()) {
            const char starter = pattern[pos];
            // Bypassing lastLetter keeps an "m" after non-ASCII text read as minutes if an "h"
            // came before it.
            if (static_cast<unsigned char>(starter) >= 0x80) {
                // A non-ASCII character is plain text and leaves the minute memory alone.
                const std::size_t length = utf8::CharLength(pattern, pos);
                m_out.append(pattern.substr(pos, length));
                pos += length;
                continue;
            }
            ++pos;

            // Letters match in either case, but a run counts only exact copies of `starter`, so
            // "Mm" is two runs of one.
            char token = toUpperAscii(starter);
            if (isAsciiLetter(token)) {
                if (token == 'M' && lastLetter == 'H') {
                    token = 'N';
                }
                lastLetter = token;
            }

            switch (token) {
                case 'Y': {
                    const int count = runLength(starter);
                    if (count <= 2) {
                        // "y" and "yy" give two digits (2006 gives "06"), and three or more give
                        // four. An "e" run of one writes "6" with no leading zero.
                        m_out.appendNumber(m_parts.year % 100, 2);
                    } else {
                        m_out.appendNumber(m_parts.year, 4);
                    }
                    break;
                }
                case 'E': {
                    const int count = runLength(starter);
                    if (count <= 2) {
                        m_out.appendNumber(m_parts.year % 100, count);
                    } else {
                        m_out.appendNumber(m_parts.year, 4);
                    }
                    break;
                }
                case 'G':
                    runLength(starter);
                    m_out.append(m_locale.eraName);
                    break;
                case 'M': {
                    const int count = runLength(starter);
                    if (count <= 2) {
                        // "m" and "mm" give the number without and with padding, "mmm" the short
                        // name, and four or more the long name.
                        m_out.appendNumber(m_parts.month, count);
                    } else if (count == 3) {
                        m_out.append(nameOf(m_locale.shortMonthNames, m_parts.month));
                    } else {
                        m_out.append(nameOf(m_locale.longMonthNames, m_parts.month));
                    }
                    break;
                }
                case 'D': {
                    const int count = runLength(starter);
                    if (count <= 2) {
                        m_out.appendNumber(m_parts.day, count);
                    } else if (count == 3) {
                        m_out.append(nameOf(m_locale.shortDayNames, m_parts.dayOfWeek));
                    } else if (count == 4) {
                        m_out.append(nameOf(m_locale.longDayNames, m_parts.dayOfWeek));
                    } else if (count == 5) {
                        // "ddddd" brings in the short date pattern, and six or more "d" the long
                        // one.
                        nested(m_locale.shortDatePattern);
                    } else {
                        nested(m_locale.longDatePattern);
                    }
                    break;
                }
                case 'H': {
                    const int count = runLength(starter);
                    // The look-ahead runs for each "h" run until the flag is set, so "h" followed
                    // later by "am/pm" prints 0 as 12 and 13 as 1.
                    if (!use12HourClock && twelveHourFormAhead(pattern.substr(pos))) {
                        use12HourClock = true;
                    }
                    int hour = m_parts.hour;
                    if (use12HourClock) {
                        hour = hour == 0 ? 12 : (hour > 12 ? hour - 12 : hour);
                    }
                    // Runs longer than two still pad to two digits; the same holds for "n" and
                    // "s", and for "z" at three.
                    m_out.appendNumber(hour, count > 2 ? 2 : count);
                    break;
                }
                case 'N': {
                    const int count = runLength(starter);
                    m_out.appendNumber(m_parts.minute, count > 2 ? 2 : count);
                    break;
                }
                case 'S': {
                    const int count = runLength(starter);
                    m_out.appendNumber(m_parts.second, count > 2 ? 2 : count);
                    break;
                }
                case 'Z': {
                    const int count = runLength(starter);
                    m_out.appendNumber(m_parts.millisecond, count > 3 ? 3 : count);
                    break;
                }
                case 'T': {
                    const int count = runLength(starter);
                    // "t" brings in the short time pattern, and "tt" or longer the long one.
                    nested(count == 1 ? m_locale.shortTimePattern : m_locale.longTimePattern);
                    break;
                }
                case 'C':
                    runLength(starter);
                    // At level 2 this writes nothing, not even the space. The time is added only
                    // when the hour, minute or second is non-zero; milliseconds alone do not add
                    // it.
                    if (level < 2) {
                        nested(m_locale.shortDatePattern);
                        if (m_parts.hour != 0 || m_parts.minute != 0 || m_parts.second != 0) {
                            m_out.append(' ');
                            nested(m_locale.longTimePattern);
                        }
                    }
                    break;
                case 'A':
                    // `pos` is one past the "a", so the form is read from pos - 1. The count it
                    // returns includes that "a", so "am/pm" returns 5 and advances `pos` by 4.
                    pos += appendAForm(pattern.substr(pos - 1), use12HourClock) - 1;
                    break;
                case '/':
                    m_out.append(m_locale.dateSeparator);
                    break;
                case ':':
                    m_out.append(m_locale.timeSeparator);
                    break;
                case '\'':
                case '"': {
                    // A quote that is never closed copies the rest of the pattern.
                    const std::size_t close = pattern.find(starter, pos);
                    const std::size_t end =
                        close == std::string_view::npos ? pattern.size() : close;
                    m_out.append(pattern.substr(pos, end - pos));
                    pos = close == std::string_view::npos ? end : close + 1;
                    break;
                }
                default:
                    m_out.append(starter);
                    break;
            }
        }
    }

  private:
    // Writes the form that begins with the "a" at the start of `text`; gives the number of
    // template characters it used.
    std::size_t appendAForm(std::string_view text, bool& use12HourClock) {
        const bool beforeNoon = m_parts.hour < 12;
        if (startsWithIgnoringCase(text, "am/pm")) {
            // The template's own letters are written, keeping their case: "AM/pm" gives "AM"
            // before noon and "pm" after it.
            m_out.append(text.substr(beforeNoon ? 0 : 3, 2));
            use12HourClock = true;
            return 5;
        }
        if (startsWithIgnoringCase(text, "a/p")) {
            m_out.append(text.substr(beforeNoon ? 0 : 2, 1));
            use12HourClock = true;
            return 3;
        }
        if (startsWithIgnoringCase(text, "ampm")) {
            m_out.append(beforeNoon ? m_locale.amDesignator : m_locale.pmDesignator);
            use12HourClock = true;
            return 4;
        }
        // "aaaa" is tested before "aaa" so the longer form wins.
        if (startsWithIgnoringCase(text, "aaaa")) {
            m_out.append(nameOf(m_locale.longDayNames, m_parts.dayOfWeek));
            return 4;
        }
        if (startsWithIgnoringCase(text, "aaa")) {
            m_out.append(nameOf(m_locale.shortDayNames, m_parts.dayOfWeek));
            return 3;
        }
        // An "a" that begins no form is copied as it stands.
        m_out.append(text[0]);
        return 1;
    }

    DateTimeParts m_parts;
    const LocaleDateSettings& m_locale;
    CappedOutput m_out;
};

}  // namespace

std::string FormatByTemplate(std::string_view templateText, TDateTime value,
                             const LocaleDateSettings& locale) {
    std::string result;
    result.reserve(64);
    TemplateFormatter formatter(value, locale, result);
    // Starts at level 1, so the locale patterns brought in are level 2.
    formatter.format(templateText.empty() ? std::string_view("c") : templateText, 1);
    return result;
}

std::string FormatByTemplate(std::string_view templateText, TDateTime value) {
    const LocaleSnapshot locale = CurrentLocaleDateSettings();
    return FormatByTemplate(templateText, value, *locale);
}

std::string DateTimeText(TDateTime value, const LocaleDateSettings& locale) {
    return FormatByTemplate("c", value, locale);
}

std::string DateTimeText(TDateTime value) {
    const LocaleSnapshot locale = CurrentLocaleDateSettings();
    return DateTimeText(value, *locale);
}

}  // namespace kadrum
