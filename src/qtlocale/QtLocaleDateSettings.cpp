/*
 * Translates a Qt locale's date and time patterns, separators, decimal point and month and day
 * names into a LocaleDateSettings record in the template language, and turns such a record back
 * into a Qt date-time format string. The Qt-to-template direction scans Qt patterns with helpers
 * that skip quoted text and step over runs of one letter. The template-to-Qt direction walks the
 * template byte by byte and quotes everything Qt would otherwise read as a field. QtDateTimeFormat
 * reads the record's separators as well as its patterns, so it depends on both agreeing.
 * ReloadSystemLocaleDateSettings builds a new record on each call and hands it to
 * SetCurrentLocaleDateSettings instead of changing the current one.
 */
#include "qtlocale/QtLocaleDateSettings.h"

#include <algorithm>
#include <cctype>
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include <QChar>
#include <QString>
#include <QStringView>

namespace kadrum {

namespace {

// Only a–z and A–Z count as field letters in Qt patterns here; letters of other scripts fall
// through as literal text.
bool isAsciiLetter(QChar c) {
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

// Length of the run of copies of `pattern[pos]`.
qsizetype runLength(QStringView pattern, qsizetype pos) {
    // The result is at least 1; for "yyyy-MM" at position 0 it is 4.
    qsizetype end = pos + 1;
    while (end < pattern.size() && pattern[end] == pattern[pos]) {
        ++end;
    }
    return end - pos;
}

// End of the quoted text that opens at `pos` (the position after its closing quote, or the
// end of the pattern).
qsizetype quotedEnd(QStringView pattern, qsizetype pos) {
    // An unclosed quote runs to the end, so callers never step past the pattern; a doubled
    // apostrophe gives an empty quote that ends two characters on.
    const qsizetype close = pattern.indexOf(u'\'', pos + 1);
    return close < 0 ? pattern.size() : close + 1;
}

// The one character that the locale puts between the first two fields named by `fieldLetters`
// (blanks and direction marks aside); `fallback` when there is no such single character.
std::string separatorOf(QStringView pattern, QStringView fieldLetters, const char* fallback) {
    QString between;
    bool afterField = false;
    qsizetype pos = 0;
    // Example: in "dd.MM.yyyy" the run "dd" sets afterField, "." is gathered, the run "MM" is a
    // field, and the one-character gathering "." is returned. A non-field letter after a field, or
    // two or more gathered characters, ends the scan with `fallback`.
    while (pos < pattern.size()) {
        const QChar c = pattern[pos];
        if (c == u'\'') {
            const qsizetype end = quotedEnd(pattern, pos);
            if (afterField) {
                between += pattern.mid(pos + 1, end - pos - 1).toString().remove(u'\'');
            }
            pos = end;
            continue;
        }
        if (isAsciiLetter(c)) {
            const bool isField = fieldLetters.contains(c);
            if (afterField) {
                if (!isField) {
                    break;
                }
                // A character outside the Basic Multilingual Plane takes two UTF-16 units, high
                // surrogate first, and still counts as one character.
                if (between.size() == 1 || (between.size() == 2 && between[0].isHighSurrogate())) {
                    return between.toStdString();
                }
                break;
            }
            // A non-field letter before any field leaves afterField false, so only text that
            // follows a field is gathered.
            afterField = isField;
            pos += runLength(pattern, pos);
            continue;
        }
        // Blanks and invisible format characters such as direction marks are dropped, so "d. M."
        // still yields ".".
        if (afterField && !c.isSpace() && c.category() != QChar::Other_Format) {
            between += c;
        }
        ++pos;
    }
    return fallback;
}

std::string singleCharacterOr(const QString& text, const char* fallback) {
    // Uses the same one-character test as separatorOf; a longer or empty decimal point falls back
    // to ".".
    if (text.size() == 1 || (text.size() == 2 && text[0].isHighSurrogate())) {
        return text.toStdString();
    }
    return fallback;
}

bool isEastAsianLanguage(QLocale::Language language) {
    return language == QLocale::Chinese || language == QLocale::Japanese ||
           language == QLocale::Korean;
}

// Appends literal text in the template's own quoting: apostrophes go inside double quotes,
// everything else inside apostrophes.
void appendLiteral(std::string& out, const QString& text) {
    // Example: "o'clock" becomes 'o'"'"'clock'. Each run between apostrophes is wrapped in
    // apostrophes, and each apostrophe is written as "'". Empty text appends nothing.
    qsizetype start = 0;
    while (start < text.size()) {
        qsizetype end = text.indexOf(u'\'', start);
        if (end < 0) {
            end = text.size();
        }
        if (end > start) {
            out += '\'';
            out += text.mid(start, end - start).toStdString();
            out += '\'';
        }
        if (end < text.size()) {
            out += "\"'\"";
            ++end;
        }
        start = end;
    }
}

// A Qt date pattern in the template language. The field letters already agree (case does not
// matter to the template); only Qt's own quoting, the lone "y" (the full year in the locale
// data) and, for Chinese, Japanese and Korean, the era letters need a change.
std::string translateDatePattern(QStringView pattern, bool dropEraLetters) {
    std::string out;
    qsizetype pos = 0;
    while (pos < pattern.size()) {
        const QChar c = pattern[pos];
        if (c == u'\'') {
            // Qt doubles an apostrophe to write one, inside quotes and outside.
            QString literal;
            // Two apostrophes at this position are one literal apostrophe. Otherwise the text up
            // to the next lone apostrophe is literal, with each inner pair halved, and an unclosed
            // quote runs to the end.
            if (pos + 1 < pattern.size() && pattern[pos + 1] == u'\'') {
                literal = QStringLiteral("'");
                pos += 2;
            } else {
                ++pos;
                while (pos < pattern.size()) {
                    if (pattern[pos] == u'\'') {
                        if (pos + 1 < pattern.size() && pattern[pos + 1] == u'\'') {
                            literal += u'\'';
                            pos += 2;
                            continue;
                        }
                        ++pos;
                        break;
                    }
                    literal += pattern[pos];
                    ++pos;
                }
            }
            appendLiteral(out, literal);
            continue;
        }
        if (isAsciiLetter(c)) {
            const qsizetype count = runLength(pattern, pos);
            const QStringView run = pattern.mid(pos, count);
            pos += count;
            // Era runs are removed entirely, not quoted, for the three languages
            // isEastAsianLanguage names.
            if (dropEraLetters && (c == u'g' || c == u'G')) {
                continue;
            }
            // Only a run of exactly one y or Y is widened: "d.M.y" becomes "d.M.yyyy", while "yy"
            // and "yyyy" are copied unchanged.
            if (count == 1 && (c == u'y' || c == u'Y')) {
                out += "yyyy";
                continue;
            }
            out += run.toString().toStdString();
            continue;
        }
        // Separators, spaces and non-ASCII letters are copied unquoted up to the next apostrophe
        // or ASCII letter.
        const qsizetype start = pos;
        while (pos < pattern.size() && pattern[pos] != u'\'' && !isAsciiLetter(pattern[pos])) {
            ++pos;
        }
        out += pattern.mid(start, pos - start).toString().toStdString();
    }
    return out;
}

struct TimeLayout {
    bool leadingZero = false;
    bool twelveHour = false;
    bool markerInFront = false;
};

// Reads the hour form and the AM/PM marker of a Qt time pattern.
TimeLayout timeLayoutOf(QStringView pattern) {
    // Only the first hour run and the first marker run count, and "h" and "H" are treated alike,
    // so the twelve-hour flag comes from the marker alone. Example: "AP h:mm" gives markerPos 0,
    // hourPos 3, no leading zero, and markerInFront.
    TimeLayout layout;
    qsizetype hourPos = -1;
    qsizetype markerPos = -1;
    qsizetype pos = 0;
    while (pos < pattern.size()) {
        const QChar c = pattern[pos];
        if (c == u'\'') {
            pos = quotedEnd(pattern, pos);
            continue;
        }
        if (!isAsciiLetter(c)) {
            ++pos;
            continue;
        }
        const qsizetype count = runLength(pattern, pos);
        if ((c == u'h' || c == u'H') && hourPos < 0) {
            hourPos = pos;
            layout.leadingZero = count >= 2;
        } else if ((c == u'a' || c == u'A') && markerPos < 0) {
            markerPos = pos;
        }
        pos += count;
    }
    layout.twelveHour = markerPos >= 0;
    // With a marker but no hour run, the marker goes after the hour.
    layout.markerInFront = layout.twelveHour && hourPos >= 0 && markerPos < hourPos;
    return layout;
}

std::string timePattern(const TimeLayout& layout, const char* minutesAndSeconds) {
    // Example: a layout that is twelve-hour with the marker in front, plus ":mm:ss", gives "AMPM
    // h:mm:ss". A 24-hour layout with a leading zero gives "hh:mm:ss".
    std::string pattern;
    if (layout.twelveHour && layout.markerInFront) {
        pattern += "AMPM ";
    }
    pattern += layout.leadingZero ? "hh" : "h";
    pattern += minutesAndSeconds;
    if (layout.twelveHour && !layout.markerInFront) {
        pattern += " AMPM";
    }
    return pattern;
}

void takeName(std::string& name, const QString& fromLocale) {
    // An empty name from the locale keeps the record's default name.
    if (!fromLocale.isEmpty()) {
        name = fromLocale.toStdString();
    }
}

// Appends text that Qt's date-time format must take as it is: quoted when it holds a letter or
// an apostrophe.
void appendQtLiteral(QString& format, const QString& text) {
    // Example: "/" goes in as it is, "h" becomes "'h'", and "o'clock" becomes "'o''clock'".
    const bool plain =
        std::none_of(text.begin(), text.end(), [](QChar c) { return c.isLetter() || c == u'\''; });
    if (plain) {
        format += text;
        return;
    }
    format += u'\'';
    format += QString(text).replace(QStringLiteral("'"), QStringLiteral("''"));
    format += u'\'';
}

bool startsWithNoCase(std::string_view text, std::string_view prefix) {
    // Compares only the first prefix.size() bytes and ignores case, so "AMPM" and "ampm" both
    // match "ampm".
    return text.size() >= prefix.size() &&
           QString::fromLatin1(text.substr(0, prefix.size()))
                   .compare(QLatin1String(prefix), Qt::CaseInsensitive) == 0;
}

// The template language's date and time forms in Qt's format language; the forms that bring in
// other patterns ("ddddd", "t", "c") and the era are left out.
void appendQtFormat(QString& format, std::string_view pattern, const LocaleDateSettings& settings) {
    // lastLetter tells minutes from months. Only letters update it, so in "hh:mm" the ':' leaves
    // it at 'H' and "mm" becomes minutes, while in "dd/MM" the "MM" stays a month.
    char lastLetter = ' ';
    std::size_t pos = 0;
    while (pos < pattern.size()) {
        const char starter = pattern[pos];
        // A UTF-8 lead byte and its continuation bytes (10xxxxxx) are taken as one character and
        // appended as a literal.
        if (static_cast<unsigned char>(starter) >= 0x80) {
            std::size_t end = pos + 1;
            while (end < pattern.size() &&
                   (static_cast<unsigned char>(pattern[end]) & 0xC0) == 0x80) {
                ++end;
            }
            appendQtLiteral(format, QString::fromUtf8(pattern.substr(pos, end - pos)));
            pos = end;
            continue;
        }
        std::size_t count = 1;
        // Runs are split by exact byte, so case matters: "Mm" is two runs of one.
        while (pos + count < pattern.size() && pattern[pos + count] == starter) {
            ++count;
        }
        char token = static_cast<char>(std::toupper(static_cast<unsigned char>(starter)));
        if (token == 'M' && lastLetter == 'H') {
            token = 'N';
        }
        if (std::isalpha(static_cast<unsigned char>(token)) != 0) {
            lastLetter = token;
        }
        const auto run = [&](const char* one, const char* two) {
            format += QLatin1String(count == 1 ? one : two);
        };
        switch (token) {
            case 'Y':
            case 'E':
                // A run of one or two gives a two-digit year; three or more give four digits.
                format += QLatin1String(count <= 2 ? "yy" : "yyyy");
                break;
            case 'M':
                format += QLatin1String(count == 1   ? "M"
                                        : count == 2 ? "MM"
                                        : count == 3 ? "MMM"
                                                     : "MMMM");
                break;
            case 'D':
                // Runs of five or more produce nothing.
                if (count <= 4) {
                    format += QString(static_cast<qsizetype>(count), u'd');
                }
                break;
            case 'H':
                run("h", "hh");
                break;
            case 'N':
                run("m", "mm");
                break;
            case 'S':
                run("s", "ss");
                break;
            case 'Z':
                format += QLatin1String("zzz");
                break;
            case 'G':
            case 'T':
            case 'C':
                break;
            case 'A': {
                const std::string_view rest = pattern.substr(pos);
                // The marker forms are tried in this order, and count is overwritten so the whole
                // marker is consumed. "am/pm" and "a/p" give the lowercase marker "ap", and "AMPM"
                // gives "AP". Otherwise "aaa" and "aaaa" give day names, and "a" or "aa" stay
                // literal.
                if (startsWithNoCase(rest, "am/pm")) {
                    format += QLatin1String("ap");
                    count = 5;
                } else if (startsWithNoCase(rest, "a/p")) {
                    format += QLatin1String("ap");
                    count = 3;
                } else if (startsWithNoCase(rest, "ampm")) {
                    format += QLatin1String("AP");
                    count = 4;
                } else if (count >= 3) {
                    format += QLatin1String(count == 3 ? "ddd" : "dddd");
                } else {
                    appendQtLiteral(format, QString(static_cast<qsizetype>(count), u'a'));
                }
                break;
            }
            case '/':
                // Each '/' in the run is replaced by the record's dateSeparator, quoted if that
                // separator holds a letter.
                appendQtLiteral(format, QString::fromStdString(settings.dateSeparator)
                                            .repeated(static_cast<qsizetype>(count)));
                break;
            case ':':
                appendQtLiteral(format, QString::fromStdString(settings.timeSeparator)
                                            .repeated(static_cast<qsizetype>(count)));
                break;
            case '\'':
            case '"': {
                // Example: 'de' becomes the Qt literal 'de'. count is set so that pos lands after
                // the closing quote, or at the end if the quote is unclosed.
                const std::size_t close = pattern.find(starter, pos + 1);
                const std::size_t end = close == std::string_view::npos ? pattern.size() : close;
                appendQtLiteral(format, QString::fromUtf8(pattern.substr(pos + 1, end - pos - 1)));
                count = (close == std::string_view::npos ? end : close + 1) - pos;
                break;
            }
            default:
                // Any other ASCII run is copied, quoted only when it holds a letter: "." stays as
                // is, an unused letter such as "B" becomes "'B'".
                appendQtLiteral(format, QString::fromLatin1(pattern.substr(pos, count)));
                break;
        }
        pos += count;
    }
}

}  // namespace

QString QtDateTimeFormat(const LocaleDateSettings& settings) {
    // Example: "M/d/yy" and "h:mm:ss AMPM" with separators "/" and ":" give "M/d/yy h:mm:ss AP".
    QString format;
    appendQtFormat(format, settings.shortDatePattern, settings);
    format += u' ';
    appendQtFormat(format, settings.longTimePattern, settings);
    return format;
}

LocaleDateSettings LocaleDateSettingsFromQLocale(const QLocale& locale) {
    LocaleDateSettings settings;
    const QString shortDate = locale.dateFormat(QLocale::ShortFormat);
    const QString longDate = locale.dateFormat(QLocale::LongFormat);
    const QString shortTime = locale.timeFormat(QLocale::ShortFormat);

    settings.dateSeparator = separatorOf(shortDate, u"dMyY", "/");
    settings.timeSeparator = separatorOf(shortTime, u"hHmsS", ":");
    settings.decimalSeparator = singleCharacterOr(locale.decimalPoint(), ".");

    // Era letters are dropped only for Chinese, Japanese and Korean locales.
    const bool dropEraLetters = isEastAsianLanguage(locale.language());
    // An empty Qt pattern leaves the record's default pattern in place.
    if (!shortDate.isEmpty()) {
        settings.shortDatePattern = translateDatePattern(shortDate, dropEraLetters);
    }
    if (!longDate.isEmpty()) {
        settings.longDatePattern = translateDatePattern(longDate, dropEraLetters);
    }

    settings.amDesignator = locale.amText().toStdString();
    settings.pmDesignator = locale.pmText().toStdString();
    // The time patterns are rebuilt from the short time format's layout rather than translated, so
    // minutes and seconds always take two digits.
    const TimeLayout layout = timeLayoutOf(shortTime);
    settings.shortTimePattern = timePattern(layout, ":mm");
    settings.longTimePattern = timePattern(layout, ":mm:ss");

    for (std::size_t index = 0; index < 12; ++index) {
        const int month = static_cast<int>(index) + 1;
        takeName(settings.shortMonthNames[index],
                 locale.standaloneMonthName(month, QLocale::ShortFormat));
        takeName(settings.longMonthNames[index],
                 locale.standaloneMonthName(month, QLocale::LongFormat));
    }
    // Qt counts Monday 1 to Sunday 7; the record starts with Sunday.
    for (std::size_t index = 0; index < 7; ++index) {
        // Example: index 0 asks Qt for day 7, Sunday; index 3 asks for day 3, Wednesday.
        const int qtDay = index == 0 ? 7 : static_cast<int>(index);
        takeName(settings.shortDayNames[index], locale.dayName(qtDay, QLocale::ShortFormat));
        takeName(settings.longDayNames[index], locale.dayName(qtDay, QLocale::LongFormat));
    }

    // Only a Russian locale gets its own era text; every other locale gets "A.D.".
    settings.eraName = locale.language() == QLocale::Russian ? "н.э." : "A.D.";
    return settings;
}

void ReloadSystemLocaleDateSettings() {
    SetCurrentLocaleDateSettings(std::make_shared<const LocaleDateSettings>(
        LocaleDateSettingsFromQLocale(QLocale::system())));
}

}  // namespace kadrum
