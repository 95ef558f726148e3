/*
 * Parses a date and time in the EXIF colon layout into a TDateTime value. One scanner keeps a
 * single position in the text and skips blanks before each piece it reads. TryParseShotTime first
 * tries a date, optionally followed by a time. If that fails, it restarts at the beginning and
 * tries a time alone, which must reach the end of the text. ParseShotTime turns a failed parse
 * into a NotDateTime exception. The overloads without a locale take one snapshot of the current
 * locale record and the local year from the clock.
 */
#include "datetime/ShotTimeParser.h"

#include <ctime>
#include <optional>
#include <string>

#include "base/Exception.h"
#include "base/Utf8Text.h"

namespace kadrum {

namespace {

// The layout of the EXIF date text; only the decimal separator and the AM/PM designators come
// from the user's locale.
constexpr char kDateSeparator = ':';
constexpr char kTimeSeparator = ':';
// One- and two-digit years are placed in the hundred years that start this many years before
// currentYear.
constexpr int kCenturyWindow = 50;

struct ScannedNumber {
    int value = 0;
    int digits = 0;
};

class ShotTimeScanner {
  public:
    ShotTimeScanner(std::string_view text, const LocaleDateSettings& locale)
        : m_text(text), m_locale(locale) {}

    bool atEnd() const { return m_pos >= m_text.size(); }
    void restart() { m_pos = 0; }

    void skipBlanks() {
        while (m_pos < m_text.size() && m_text[m_pos] == ' ') {
            ++m_pos;
        }
    }

    // Digits up to the first non-digit, or until the value has reached 1000.
    bool scanNumber(ScannedNumber& number) {
        skipBlanks();
        number = {};
        // The loop stops once the value reaches 1000, so a run of digits is read four at a time at
        // most. For "12345" the scan reads 1234 and leaves "5" for the next scan, and the value
        // never goes above 9999.
        while (m_pos < m_text.size() && number.value < 1000 && m_text[m_pos] >= '0' &&
               m_text[m_pos] <= '9') {
            number.value = number.value * 10 + (m_text[m_pos] - '0');
            ++number.digits;
            ++m_pos;
        }
        return number.digits > 0;
    }

    bool scanChar(char c) {
        skipBlanks();
        if (m_pos < m_text.size() && m_text[m_pos] == c) {
            ++m_pos;
            return true;
        }
        return false;
    }

    // An empty symbol never matches.
    bool scanSymbol(std::string_view symbol) {
        skipBlanks();
        if (symbol.empty()) {
            return false;
        }
        std::size_t matched = 0;
        // The position moves by the length that the match took in the text, as
        // utf8::StartsWithIgnoringCase reports it in `matched`.
        if (utf8::StartsWithIgnoringCase(m_text.substr(m_pos), symbol, matched)) {
            m_pos += matched;
            return true;
        }
        return false;
    }

    bool scanDate(int currentYear, TDateTime& date) {
        ScannedNumber n1;
        ScannedNumber n2;
        // Two numbers are month and day in currentYear; three numbers are year, month and day.
        if (!(scanNumber(n1) && scanChar(kDateSeparator) && scanNumber(n2))) {
            return false;
        }
        int year = currentYear;
        int month = n1.value;
        int day = n2.value;
        if (scanChar(kDateSeparator)) {
            ScannedNumber n3;
            if (!scanNumber(n3)) {
                return false;
            }
            year = n1.value;
            month = n2.value;
            day = n3.value;
            // With currentYear 2024 the base is 1974, so "06" gives 1906 + 100 = 2006 and "80"
            // gives 1980. "0006" has four digits and stays year 6.
            if (n1.digits <= 2) {
                const int centuryBase = currentYear - kCenturyWindow;
                year += centuryBase / 100 * 100;
                if (year < centuryBase) {
                    year += 100;
                }
            }
        }
        // A trailing separator and any blanks after it are taken, so atEnd can hold for
        // "2006:01:01: ".
        scanChar(kDateSeparator);
        skipBlanks();
        if (!IsValidDate(year, month, day)) {
            return false;
        }
        date = EncodeDate(year, month, day);
        return true;
    }

    bool scanTime(TDateTime& time) {
        // An AM/PM designator may stand before the hour or, as checked further down, after the
        // last number.
        int baseHour = scanDesignator();
        ScannedNumber hour;
        if (!scanNumber(hour)) {
            return false;
        }
        ScannedNumber minute;
        ScannedNumber second;
        ScannedNumber millisecond;
        if (scanChar(kTimeSeparator)) {
            if (!scanNumber(minute)) {
                return false;
            }
            if (scanChar(kTimeSeparator)) {
                if (!scanNumber(second)) {
                    return false;
                }
                // Milliseconds are read only after seconds, and only when the locale's decimal
                // separator follows. An empty separator never matches.
                if (scanSymbol(m_locale.decimalSeparator) && !scanNumber(millisecond)) {
                    return false;
                }
            }
        }
        if (baseHour < 0) {
            baseHour = scanDesignator();
        }
        int hourOfDay = hour.value;
        if (baseHour >= 0) {
            // On the 12-hour clock the hour must be 1..12: 12 AM gives 0, 12 PM gives 12, and 3 PM
            // gives 15.
            if (hourOfDay == 0 || hourOfDay > 12) {
                return false;
            }
            hourOfDay = hourOfDay % 12 + baseHour;
        }
        skipBlanks();
        // Parts the text leaves out stay 0. The ranges are checked only here, after the designator
        // has been applied.
        if (hourOfDay > 23 || minute.value > 59 || second.value > 59 || millisecond.value > 999) {
            return false;
        }
        time = EncodeTime(hourOfDay, minute.value, second.value, millisecond.value);
        return true;
    }

  private:
    // 0 for AM, 12 for PM, -1 when no designator stands here.
    int scanDesignator() {
        if (scanSymbol(m_locale.amDesignator) || scanSymbol("AM")) {
            return 0;
        }
        if (scanSymbol(m_locale.pmDesignator) || scanSymbol("PM")) {
            return 12;
        }
        return -1;
    }

    std::string_view m_text;
    const LocaleDateSettings& m_locale;
    std::size_t m_pos = 0;
};

int currentLocalYear() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    if (::localtime_r(&now, &local) == nullptr) {
        // Falls back to the year 2000 when the clock time cannot be converted.
        return 2000;
    }
    return local.tm_year + 1900;
}

}  // namespace

std::optional<TDateTime> TryParseShotTime(std::string_view text, const LocaleDateSettings& locale,
                                          int currentYear) {
    ShotTimeScanner scanner(text, locale);
    TDateTime date = 0;
    TDateTime time = 0;
    // A text that ends after the date gives midnight. A short text such as "1:30" succeeds here as
    // 30 January of currentYear, so the time-only attempt below is reached only when no valid date
    // can be read.
    if (scanner.scanDate(currentYear, date) && (scanner.atEnd() || scanner.scanTime(time))) {
        return CombineDateAndTime(date, time);
    }
    scanner.restart();
    if (scanner.scanTime(time) && scanner.atEnd()) {
        return time;
    }
    return std::nullopt;
}

std::optional<TDateTime> TryParseShotTime(std::string_view text) {
    const LocaleSnapshot locale = CurrentLocaleDateSettings();
    return TryParseShotTime(text, *locale, currentLocalYear());
}

TDateTime ParseShotTime(std::string_view text, const LocaleDateSettings& locale, int currentYear) {
    if (const std::optional<TDateTime> parsed = TryParseShotTime(text, locale, currentYear)) {
        return *parsed;
    }
    throw Exception(MessageCode::NotDateTime, {std::string(text)});
}

TDateTime ParseShotTime(std::string_view text) {
    const LocaleSnapshot locale = CurrentLocaleDateSettings();
    return ParseShotTime(text, *locale, currentLocalYear());
}

}  // namespace kadrum
