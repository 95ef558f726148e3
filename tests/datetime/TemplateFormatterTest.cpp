/*
 * Tests FormatByTemplate, which expands runs of format letters using the names, patterns and
 * separators of a LocaleDateSettings. It copies quoted and other text, turns "/" and ":" into the
 * locale's separators and cuts the output at 256 characters. Nested locale patterns expand only to
 * a fixed depth. DateTimeText and the overloads that read the current record are checked too.
 */
#include <gtest/gtest.h>

#include <string>

#include "TestLocales.h"
#include "base/Utf8Text.h"
#include "datetime/DateTimeFormats.h"

namespace kadrum {
namespace {

TDateTime At(int year, int month, int day, int hour = 0, int minute = 0, int second = 0,
             int ms = 0) {
    return CombineDateAndTime(EncodeDate(year, month, day), EncodeTime(hour, minute, second, ms));
}

struct Case {
    const char* templateText;
    TDateTime value;
    const char* expected;
};

void ExpectFormats(const LocaleDateSettings& locale, std::initializer_list<Case> cases) {
    for (const Case& c : cases) {
        SCOPED_TRACE(c.templateText);
        EXPECT_EQ(FormatByTemplate(c.templateText, c.value, locale), c.expected);
    }
}

const TDateTime kNewYear = At(2006, 1, 1, 12, 34, 56);  // a Sunday
// Hour, minute, second and milliseconds are all below 10 here, so padded and unpadded runs give
// different text.
const TDateTime kSpring = At(2006, 3, 4, 9, 5, 7, 8);   // a Saturday
const TDateTime kAfternoon = At(2006, 1, 1, 13, 5);

// Single or double quotes copy their text and drop themselves; two single quotes in a row close
// and reopen, so 'it''s' gives its; an unclosed quote runs to the end. Letters match in either
// case, but a change of case starts a new run: yyYY is two yy runs, giving 0606. "Photo" is P, h
// as 12, o, t as 12:34, then o.
TEST(FormatByTemplateTest, NameExamples) {
    ExpectFormats(fixtures::DottedLocale(),
                  {
                      {"yyyy-mm-dd_", kNewYear, "2006-01-01_"},
                      {"d.m.yy.", kNewYear, "1.1.06."},
                      {"yyyy\\mm\\", kNewYear, "2006\\01\\"},
                      {"yyyymmdd_hhnnss", kNewYear, "20060101_123456"},
                      {"yyyy/mm/dd", kNewYear, "2006.01.01"},
                      {"'IMG'yyyy", kNewYear, "IMG2006"},
                      {"\"IMG\"yyyy", kNewYear, "IMG2006"},
                      {"'it''s'", kNewYear, "its"},
                      {"\"a'b\"", kNewYear, "a'b"},
                      {"'never closed yyyy", kNewYear, "never closed yyyy"},
                      {"Photo", kNewYear, "P12o12:34o"},
                      {"yyYY", kNewYear, "0606"},
                      {"mM", kNewYear, "11"},
                      {"x-_ 09.\\", kNewYear, "x-_ 09.\\"},
                  });
}

// y and yy give two digits and three or more give four, padded with zeros for year 5; m and d go
// from number to name to padded number as runs grow, and ddddd and dddddd are the short and long
// date patterns. h, n and s stop at two digits; z is unpadded, zz pads to 2 and zzz or more to 3;
// e gives 6 for 2006 and 10 for 2010.
TEST(FormatByTemplateTest, RunsAndWidths) {
    ExpectFormats(fixtures::DottedLocale(), {
                                                {"y", kSpring, "06"},
                                                {"yyy", kSpring, "2006"},
                                                {"yyyyyy", kSpring, "2006"},
                                                {"m", kSpring, "3"},
                                                {"mm", kSpring, "03"},
                                                {"mmm", kSpring, "Mar"},
                                                {"mmmm", kSpring, "March"},
                                                {"MMMMMM", kSpring, "March"},
                                                {"d", kSpring, "4"},
                                                {"dd", kSpring, "04"},
                                                {"ddd", kSpring, "Sat"},
                                                {"dddd", kSpring, "Saturday"},
                                                {"ddddd", kSpring, "04.03.2006"},
                                                {"dddddd", kSpring, "Saturday, 4 March 2006"},
                                                {"h", kSpring, "9"},
                                                {"hh", kSpring, "09"},
                                                {"hhh", kSpring, "09"},
                                                {"n", kSpring, "5"},
                                                {"nn", kSpring, "05"},
                                                {"nnn", kSpring, "05"},
                                                {"s", kSpring, "7"},
                                                {"ss", kSpring, "07"},
                                                {"sss", kSpring, "07"},
                                                {"z", kSpring, "8"},
                                                {"zz", kSpring, "08"},
                                                {"zzz", kSpring, "008"},
                                                {"zzzz", kSpring, "008"},
                                                {"t", kSpring, "9:05"},
                                                {"tt", kSpring, "9:05:07"},
                                                {"c", kSpring, "04.03.2006 9:05:07"},
                                                {"ccc", kSpring, "04.03.2006 9:05:07"},
                                                {"", kSpring, "04.03.2006 9:05:07"},
                                                {"e", kSpring, "6"},
                                                {"ee", kSpring, "06"},
                                                {"eee", kSpring, "2006"},
                                                {"e", At(2010, 1, 1), "10"},
                                                {"g", kSpring, "A.D."},
                                                {"gg", kSpring, "A.D."},
                                                {"y", At(5, 1, 1), "05"},
                                                {"yyyy", At(5, 1, 1), "0005"},
                                                {"z", At(2006, 1, 1, 0, 0, 0, 123), "123"},
                                            });
}

// An m run right after an h run means minutes, even across spaces, punctuation, quoted text or Ж,
// but an unquoted x breaks the link and the m becomes the month. Only the first m run after the h
// counts: in "hh mm mm" the second is the month, and hhmmmm still gives two minute digits.
TEST(FormatByTemplateTest, MinutesAfterAnHour) {
    ExpectFormats(fixtures::DottedLocale(), {
                                                {"hhmm", kNewYear, "1234"},
                                                {"hh:mm", kNewYear, "12:34"},
                                                {"h.mm", kNewYear, "12.34"},
                                                {"h.m", kSpring, "9.5"},
                                                {"mmhh", kNewYear, "0112"},
                                                {"mm-hh", kNewYear, "01-12"},
                                                {"hh:nn:ss mm", kNewYear, "12:34:56 01"},
                                                {"hh'x'mm", kNewYear, "12x34"},
                                                {"hhxmm", kNewYear, "12x01"},
                                                {"hhmmmm", kNewYear, "1234"},
                                                {"hh mm mm", kNewYear, "12 34 01"},
                                                {"Hmm", kNewYear, "1234"},
                                                {"hhЖmm", kNewYear, "12Ж34"},
                                            });
}

// am/pm and a/p print the half of the template they pick, keeping its case: "Am/pM" gives "Am" at
// 9:05 and "pM" at 13:05. ampm printed AM or PM here whatever its case. aaa and aaaa are day
// names, aaaaa is aaaa and then a copied a, and aa or a alone are copied.
TEST(FormatByTemplateTest, AForms) {
    ExpectFormats(fixtures::DottedLocale(), {
                                                {"am/pm", kSpring, "am"},
                                                {"am/pm", kAfternoon, "pm"},
                                                {"AM/PM", kAfternoon, "PM"},
                                                {"Am/pM", kSpring, "Am"},
                                                {"Am/pM", kAfternoon, "pM"},
                                                {"a/p", kSpring, "a"},
                                                {"A/P", kAfternoon, "P"},
                                                {"ampm", kSpring, "AM"},
                                                {"AMPM", kAfternoon, "PM"},
                                                {"aaaa", kSpring, "Saturday"},
                                                {"aaa", kSpring, "Sat"},
                                                {"aaaaa", kSpring, "Saturdaya"},
                                                {"aa", kSpring, "aa"},
                                                {"a", kSpring, "a"},
                                                {"A", kSpring, "A"},
                                            });
}

// An am/pm form before or after switches h to the 12-hour clock: 13 becomes 1, 0 becomes 12 and 12
// stays 12. Quoted "am/pm" does not, and in "h h am/pm" only the second h changes. "am" alone is a
// copied a followed by m as the month, since a letter came between.
TEST(FormatByTemplateTest, TwelveHourClock) {
    ExpectFormats(fixtures::DottedLocale(), {
                                                {"h:mm am/pm", kAfternoon, "1:05 pm"},
                                                {"hh:mm a/p", At(2006, 1, 1, 0, 30), "12:30 a"},
                                                {"h ampm", At(2006, 1, 1, 12, 0), "12 PM"},
                                                {"h \"am/pm\"", kAfternoon, "13 am/pm"},
                                                {"h 'x' am/pm", kAfternoon, "1 x pm"},
                                                {"h h am/pm", kAfternoon, "13 1 pm"},
                                                {"am/pm h", kAfternoon, "pm 1"},
                                                {"h am", kAfternoon, "13 a1"},
                                                // A nested pattern keeps its own clock.
                                                {"am/pm t", kAfternoon, "pm 13:05"},
                                            });
}

// c leaves out the time at exact midnight, and 500 ms past it still counts as midnight;
// DateTimeText gives the same text as c. The 12-hour record's t and tt carry AM or PM, and a
// marker placed before h in its pattern works too.
TEST(FormatByTemplateTest, DateAndTimeText) {
    const LocaleDateSettings locale = fixtures::DottedLocale();
    ExpectFormats(locale, {
                              {"c", At(2006, 1, 1), "01.01.2006"},
                              {"c", At(2006, 1, 1, 0, 0, 0, 500), "01.01.2006"},
                              {"c", kNewYear, "01.01.2006 12:34:56"},
                          });
    EXPECT_EQ(DateTimeText(kNewYear, locale), "01.01.2006 12:34:56");
    EXPECT_EQ(DateTimeText(At(2006, 1, 1), locale), "01.01.2006");

    const LocaleDateSettings twelveHour = fixtures::TwelveHourLocale();
    EXPECT_EQ(DateTimeText(kAfternoon, twelveHour), "1/1/06 1:05:00 PM");
    EXPECT_EQ(FormatByTemplate("t", At(2006, 1, 1, 0, 30), twelveHour), "12:30 AM");
    EXPECT_EQ(FormatByTemplate("tt", At(2006, 1, 1, 11, 59, 59), twelveHour), "11:59:59 AM");

    LocaleDateSettings markerInFront = twelveHour;
    markerInFront.shortTimePattern = "AMPM h:mm";
    EXPECT_EQ(FormatByTemplate("t", kAfternoon, markerInFront), "PM 1:05");
}

// The long date pattern's t and every pattern inside the short date pattern expand to nothing,
// while c still adds the long time after its date.
TEST(FormatByTemplateTest, NestingStopsAtLevelTwo) {
    LocaleDateSettings locale = fixtures::DottedLocale();
    locale.longDatePattern = "d MMMM yyyy t";
    locale.shortDatePattern = "dd.mm c|ddddd|dddddd|tt";
    ExpectFormats(locale, {
                              {"dddddd", kNewYear, "1 January 2006 "},
                              {"ddddd", kNewYear, "01.01 |||"},
                              {"c", kNewYear, "01.01 ||| 12:34:56"},
                          });
}

// "/" with an empty date separator prints nothing; ":" prints the time separator.
TEST(FormatByTemplateTest, Separators) {
    LocaleDateSettings locale = fixtures::DottedLocale();
    locale.dateSeparator.clear();
    locale.timeSeparator = "ч";
    EXPECT_EQ(FormatByTemplate("yyyy/mm/dd hh:nn", kNewYear, locale), "20060101 12ч34");
}

TEST(FormatByTemplateTest, NamesFromTheLocale) {
    LocaleDateSettings locale = fixtures::DottedLocale();
    locale.longMonthNames[0] = "январь";
    locale.shortDayNames[0] = "вс";
    locale.eraName = "н.э.";
    EXPECT_EQ(FormatByTemplate("d mmmm yyyy g, ddd", kNewYear, locale), "1 январь 2006 н.э., вс");
}

TEST(FormatByTemplateTest, OutputStopsAt256Characters) {
    const LocaleDateSettings locale = fixtures::DottedLocale();
    EXPECT_EQ(FormatByTemplate(std::string(300, 'x'), kNewYear, locale), std::string(256, 'x'));

    // 255 characters, then two-byte letters: the 256th is whole and nothing follows it.
    const std::string nearCap = std::string(255, '-') + "ЖЖЖ";
    const std::string cut = FormatByTemplate(nearCap, kNewYear, locale);
    EXPECT_EQ(cut, std::string(255, '-') + "Ж");
    EXPECT_EQ(utf8::CharCount(cut), 256U);

    // 300 two-byte letters are cut to 256 letters in 512 bytes, so the cap counts characters, not
    // bytes.
    std::string cyrillic;
    for (int i = 0; i < 300; ++i) {
        cyrillic += "Ж";
    }
    const std::string cutCyrillic = FormatByTemplate(cyrillic, kNewYear, locale);
    EXPECT_EQ(cutCyrillic.size(), 512U);
    EXPECT_EQ(utf8::CharCount(cutCyrillic), 256U);

    // Names are cut by character too.
    LocaleDateSettings longNames = locale;
    // 253 dashes leave room for only 3 letters of the month name.
    longNames.longMonthNames[0] = "январь";
    const std::string names = FormatByTemplate(std::string(253, '-') + "mmmm", kNewYear, longNames);
    EXPECT_EQ(names, std::string(253, '-') + "янв");
}

// After the reset to null, the default record's "/" separator comes back.
TEST(FormatByTemplateTest, CurrentLocaleOverloads) {
    SetCurrentLocaleDateSettings(
        std::make_shared<const LocaleDateSettings>(fixtures::DottedLocale()));
    EXPECT_EQ(FormatByTemplate("yyyy/mm/dd", kNewYear), "2006.01.01");
    EXPECT_EQ(DateTimeText(kNewYear), "01.01.2006 12:34:56");
    SetCurrentLocaleDateSettings(nullptr);
    EXPECT_EQ(FormatByTemplate("yyyy/mm/dd", kNewYear), "2006/01/01");
}

}  // namespace
}  // namespace kadrum
