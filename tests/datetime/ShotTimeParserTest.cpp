/*
 * Tests ParseShotTime on camera date texts: year, month and day split by colons, with an optional
 * time, spaces trimmed. The time may carry AM/PM, either the literal words or the locale's
 * designators, and a fraction after the locale's decimal separator. Short years are placed around
 * a given current year. Each rejected text throws Exception whose message quotes it.
 */
#include <gtest/gtest.h>

#include <string>

#include "TestLocales.h"
#include "base/Exception.h"
#include "datetime/DateTimeFormats.h"

namespace kadrum {
namespace {

// Passed in so that two-digit years resolve the same whatever year the tests run.
constexpr int kCurrentYear = 2006;

TDateTime At(int year, int month, int day, int hour = 0, int minute = 0, int second = 0,
             int ms = 0) {
    return CombineDateAndTime(EncodeDate(year, month, day), EncodeTime(hour, minute, second, ms));
}

TEST(ParseShotTimeTest, AcceptedTexts) {
    struct Case {
        const char* text;
        TDateTime expected;
    };
    // From the cases: a one-digit year is taken as a short year, while three digits and a
    // four-digit year with leading zeros are taken as written; "03:04" is a month and day in the
    // current year; "12:34:56" alone is a time on day 0; ",5" is 5 ms, not 500; a word after a
    // full time is ignored.
    const Case cases[] = {
        {"2006:01:01 12:34:56", At(2006, 1, 1, 12, 34, 56)},
        {"2006:01:01", At(2006, 1, 1)},
        {"2006:01:01 ", At(2006, 1, 1)},
        {"2006:01:01:", At(2006, 1, 1)},
        {"2006:01:01 12", At(2006, 1, 1, 12)},
        {"2006:01:01 12:34", At(2006, 1, 1, 12, 34)},
        {"  2006 : 1 : 1   12:34:56", At(2006, 1, 1, 12, 34, 56)},
        {"2006:01:01 12:34:56 Canon", At(2006, 1, 1, 12, 34, 56)},
        {"2006:01:01 12:34:56 PM", At(2006, 1, 1, 12, 34, 56)},
        {"2006:01:01 01:34:56 pm", At(2006, 1, 1, 13, 34, 56)},
        {"2006:01:01 12:34:56 am", At(2006, 1, 1, 0, 34, 56)},
        {"2006:01:01 pm 1:34", At(2006, 1, 1, 13, 34)},
        {"2006:01:01 12:34:56,250", At(2006, 1, 1, 12, 34, 56, 250)},
        {"2006:01:01 12:34:56,5", At(2006, 1, 1, 12, 34, 56, 5)},
        {"06:01:01 00:00:00", At(2006, 1, 1)},
        {"56:01:01", At(1956, 1, 1)},
        {"55:01:01", At(2055, 1, 1)},
        {"49:01:01", At(2049, 1, 1)},
        {"99:01:01", At(1999, 1, 1)},
        {"6:01:01", At(2006, 1, 1)},
        {"999:01:01", At(999, 1, 1)},
        {"0056:01:01", At(56, 1, 1)},
        {"03:04", At(2006, 3, 4)},
        {"03:04 10:00", At(2006, 3, 4, 10)},
        {"1899:12:29 06:00:00", -1.25},
        {"12:34:56", At(1899, 12, 30, 12, 34, 56)},
        {" 12:34:56 ", At(1899, 12, 30, 12, 34, 56)},
        {"12:34:56 PM", At(1899, 12, 30, 12, 34, 56)},
    };
    const LocaleDateSettings locale = fixtures::DottedLocale();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ParseShotTime(c.text, locale, kCurrentYear), c.expected);
    }
}

TEST(ParseShotTimeTest, RejectedTexts) {
    // With a marker, hour 13 and hour 0 are refused; nothing may follow a trailing colon or comma;
    // four fraction digits, five year digits, dashes, a T and a word after a time-only text all
    // fail.
    const char* const cases[] = {
        "",
        "   ",
        "0000:00:00 00:00:00",
        "2006-01-01 12:34:56",
        "2006:02:30 10:00:00",
        "2006:01:01T12:34:56",
        "2006:01:01 13:00:00 PM",
        "2006:01:01 00:00 AM",
        "2006:01:01 12:60",
        "2006:01:01 12:34:",
        "2006:01:01 12:34:56,",
        "2006:01:01 12:34:56,1000",
        "20061:01:01",
        "12:34:56 x",
        "2006",
        "2006:13:01",
        "2006:01:01 24:00",
    };
    const LocaleDateSettings locale = fixtures::DottedLocale();
    for (const char* text : cases) {
        SCOPED_TRACE(text);
        try {
            ParseShotTime(text, locale, kCurrentYear);
            ADD_FAILURE() << "accepted";
        } catch (const Exception& error) {
            // Both the message built from NotDateTime and the what() text quote the input exactly
            // as given.
            EXPECT_EQ(error.Message(), MessageText(MessageCode::NotDateTime, {std::string(text)}));
            EXPECT_EQ(std::string(error.what()),
                      "'" + std::string(text) + "' не является датой и временем");
        }
    }
}

TEST(ParseShotTimeTest, DesignatorsFromTheLocale) {
    LocaleDateSettings locale = fixtures::DottedLocale();
    locale.amDesignator = "ДП";
    locale.pmDesignator = "ПП";
    locale.decimalSeparator = ".";

    // The locale's designators match without regard to case ("пп" against "ПП") and may come
    // before the time; the literal PM still works, and "." now starts the fraction.
    EXPECT_EQ(ParseShotTime("2006:01:01 01:30 пп", locale, kCurrentYear), At(2006, 1, 1, 13, 30));
    EXPECT_EQ(ParseShotTime("2006:01:01 ДП 12:30", locale, kCurrentYear), At(2006, 1, 1, 0, 30));
    EXPECT_EQ(ParseShotTime("2006:01:01 01:30 PM", locale, kCurrentYear), At(2006, 1, 1, 13, 30));
    EXPECT_EQ(ParseShotTime("2006:01:01 01:02:03.4", locale, kCurrentYear),
              At(2006, 1, 1, 1, 2, 3, 4));

    // Empty designators never match; the literal AM and PM still do.
    locale.amDesignator.clear();
    locale.pmDesignator.clear();
    EXPECT_EQ(ParseShotTime("2006:01:01 01:30 pm", locale, kCurrentYear), At(2006, 1, 1, 13, 30));
    EXPECT_EQ(ParseShotTime("2006:01:01 01:30", locale, kCurrentYear), At(2006, 1, 1, 1, 30));
}

// With current year 2010, two-digit years fall in 1960 to 2059, fifty years back to forty-nine
// ahead; with 2006 the window is 1956 to 2055.
TEST(ParseShotTimeTest, CurrentYearPlacesShortYears) {
    const LocaleDateSettings locale = fixtures::DottedLocale();
    EXPECT_EQ(ParseShotTime("60:01:01", locale, 2010), At(1960, 1, 1));
    EXPECT_EQ(ParseShotTime("59:01:01", locale, 2010), At(2059, 1, 1));
    EXPECT_EQ(ParseShotTime("01:02", locale, 2010), At(2010, 1, 2));
}

TEST(ParseShotTimeTest, CurrentLocaleOverload) {
    LocaleDateSettings locale;
    locale.decimalSeparator = ",";
    // The overload without a locale reads the current record; reset at the end so other tests see
    // the default.
    SetCurrentLocaleDateSettings(std::make_shared<const LocaleDateSettings>(locale));
    EXPECT_EQ(ParseShotTime("2006:01:01 12:34:56,5"), At(2006, 1, 1, 12, 34, 56, 5));
    // Another decimal separator ends the time; the rest is ignored.
    EXPECT_EQ(ParseShotTime("2006:01:01 12:34:56.5"), At(2006, 1, 1, 12, 34, 56));
    SetCurrentLocaleDateSettings(nullptr);
}

}  // namespace
}  // namespace kadrum
