/*
 * Tests that settings built from a QLocale carry its separators, month, day and era names, and
 * date and time patterns. Qt's pattern letters are rewritten: HH becomes hh, AP becomes AMPM, and
 * the long time gains a seconds field. Text formatted with these settings must match the expected
 * output for Russian, American English, Korean, Arabic, Chinese and Spanish.
 */
#include "qtlocale/QtLocaleDateSettings.h"

#include <gtest/gtest.h>

#include <QString>

#include "datetime/DateTimeFormats.h"

namespace kadrum {
namespace {

// Builds the locale from a name such as "ru_RU".
LocaleDateSettings FromLocale(const char* name) {
    return LocaleDateSettingsFromQLocale(QLocale(QString::fromLatin1(name)));
}

// What Qt 6.4 gives, translated. ru_RU: "dd.MM.yyyy", "dddd, d MMMM yyyy 'г'.", "HH:mm",
// decimal ",". en_US: "M/d/yy", "dddd, MMMM d, yyyy", "h:mm AP".
TEST(LocaleDateSettingsFromQLocaleTest, Russian) {
    const LocaleDateSettings ru = FromLocale("ru_RU");
    EXPECT_EQ(ru.dateSeparator, ".");
    EXPECT_EQ(ru.timeSeparator, ":");
    EXPECT_EQ(ru.decimalSeparator, ",");
    EXPECT_EQ(ru.shortDatePattern, "dd.MM.yyyy");
    EXPECT_EQ(ru.longDatePattern, "dddd, d MMMM yyyy 'г'.");
    // Qt's 24-hour "HH:mm" is written "hh:mm"; the long time pattern is the short one plus ":ss".
    EXPECT_EQ(ru.shortTimePattern, "hh:mm");
    EXPECT_EQ(ru.longTimePattern, "hh:mm:ss");
    EXPECT_EQ(ru.shortMonthNames[0], "янв.");
    EXPECT_EQ(ru.longMonthNames[0], "январь");
    // Day-name index 0 is Sunday and index 1 is Monday.
    EXPECT_EQ(ru.shortDayNames[0], "вс");
    EXPECT_EQ(ru.longDayNames[0], "воскресенье");
    EXPECT_EQ(ru.longDayNames[1], "понедельник");
    EXPECT_EQ(ru.eraName, "н.э.");

    const TDateTime value = EncodeDate(2006, 1, 1) + EncodeTime(9, 5, 7, 0);
    // Date-time text is the short date, a space, then the long time.
    EXPECT_EQ(DateTimeText(value, ru), "01.01.2006 09:05:07");
    // "dddddd" formats with the long date pattern; the quotes around г are dropped and the month
    // takes its name as stored in the settings.
    EXPECT_EQ(FormatByTemplate("dddddd", value, ru), "воскресенье, 1 январь 2006 г.");
}

TEST(LocaleDateSettingsFromQLocaleTest, AmericanEnglish) {
    const LocaleDateSettings en = FromLocale("en_US");
    EXPECT_EQ(en.dateSeparator, "/");
    EXPECT_EQ(en.timeSeparator, ":");
    EXPECT_EQ(en.decimalSeparator, ".");
    EXPECT_EQ(en.shortDatePattern, "M/d/yy");
    EXPECT_EQ(en.longDatePattern, "dddd, MMMM d, yyyy");
    EXPECT_EQ(en.amDesignator, "AM");
    EXPECT_EQ(en.pmDesignator, "PM");
    // Qt's "AP" marker is written "AMPM", and h stays a 12-hour field.
    EXPECT_EQ(en.shortTimePattern, "h:mm AMPM");
    EXPECT_EQ(en.longTimePattern, "h:mm:ss AMPM");
    EXPECT_EQ(en.shortMonthNames[11], "Dec");
    EXPECT_EQ(en.longDayNames[6], "Saturday");
    EXPECT_EQ(en.eraName, "A.D.");

    const TDateTime value = EncodeDate(2006, 1, 1) + EncodeTime(13, 5, 7, 0);
    // 13:05:07 shows as 1:05:07 PM, and the M/d/yy pattern gives 1/1/06.
    EXPECT_EQ(DateTimeText(value, en), "1/1/06 1:05:07 PM");
}

TEST(LocaleDateSettingsFromQLocaleTest, MarkerInFrontOfTheHour) {
    // Korean: "AP h:mm" and "yy. M. d.".
    const LocaleDateSettings ko = FromLocale("ko_KR");
    // A marker in front of the hour stays in front.
    EXPECT_EQ(ko.shortTimePattern, "AMPM h:mm");
    EXPECT_EQ(ko.longTimePattern, "AMPM h:mm:ss");
    EXPECT_EQ(ko.dateSeparator, ".");
    EXPECT_EQ(ko.timeSeparator, ":");
}

TEST(LocaleDateSettingsFromQLocaleTest, SeparatorsThatAreNotOneCharacter) {
    // Arabic (Egypt) writes "d\u200F/M\u200F/yyyy": the direction marks are not separators.
    const LocaleDateSettings ar = FromLocale("ar_EG");
    // The date separator is taken without the U+200F direction marks that surround each slash in
    // the pattern.
    EXPECT_EQ(ar.dateSeparator, "/");
    EXPECT_EQ(ar.decimalSeparator, "\u066B");

    // Chinese: "yyyy/M/d" short, "yyyy年M月d日dddd" long, "HH:mm".
    const LocaleDateSettings zh = FromLocale("zh_CN");
    EXPECT_EQ(zh.dateSeparator, "/");
    // Literal Chinese characters between the fields stay in the pattern as they are.
    EXPECT_EQ(zh.longDatePattern, "yyyy年M月d日dddd");
    EXPECT_EQ(zh.amDesignator, "上午");
    EXPECT_EQ(zh.shortTimePattern, "hh:mm");
}

TEST(LocaleDateSettingsFromQLocaleTest, QuotedTextStaysLiteral) {
    // Spanish: "dddd, d 'de' MMMM 'de' yyyy".
    const LocaleDateSettings es = FromLocale("es_ES");
    EXPECT_EQ(es.longDatePattern, "dddd, d 'de' MMMM 'de' yyyy");
    EXPECT_EQ(es.shortTimePattern, "h:mm");
    // The quoted 'de' parts come out as plain words in the formatted text.
    EXPECT_EQ(FormatByTemplate("dddddd", EncodeDate(2006, 1, 1), es),
              "domingo, 1 de enero de 2006");
}

}  // namespace
}  // namespace kadrum
