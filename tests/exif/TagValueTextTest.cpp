/*
 * Checks the helpers that turn raw tag values into text: spacing of tag names, fraction and
 * code-list parsing, printable truncation, byte-to-number conversion for each TIFF field type,
 * joined number lists with code lists and printf patterns, whole-number parsing and half-even
 * rounding. It also checks the EXIF translators for flash, APEX and GPS values and Windows XP
 * text. Format numbers are TIFF field types: 1 BYTE, 3 SHORT, 4 LONG, 5 RATIONAL, 6 SBYTE, 7
 * UNDEFINED, 8 SSHORT, 9 SLONG, 10 SRATIONAL, 11 FLOAT, 12 DOUBLE.
 */
#include "exif/tags/TagValueText.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "base/Exception.h"
#include "exif/tags/TagTranslations.h"
#include "exif/text/PrintfText.h"

namespace kadrum {
namespace {

using Bytes = std::vector<std::uint8_t>;

struct TextCase {
    std::string input;
    std::string expected;
};

TEST(TagValueText, SpacedName) {
    // A blank goes in before a capital that follows a lowercase letter or a digit, so runs of
    // capitals stay together: "ISOSpeedRatings" gives "ISOSpeed Ratings" and "T4Options" gives "T4
    // Options".
    const TextCase cases[] = {
        {"DateTimeOriginal", "Date Time Original"},
        {"ExifImageWidth", "Exif Image Width"},
        {"ISOSpeedRatings", "ISOSpeed Ratings"},
        {"GPSLatitude", "GPSLatitude"},
        {"T4Options", "T4 Options"},
        {"XResolution", "XResolution"},
        {"", ""},
    };
    for (const TextCase& c : cases) {
        EXPECT_EQ(SpacedName(c.input), c.expected) << c.input;
    }
}

TEST(TagValueText, FractionValue) {
    // A number without a slash gives 0. A leading whole part is added to the fraction, and only
    // the whole part carries the sign, so "-1 1/2" is -1 + 0.5 = -0.5. A zero denominator, or any
    // part outside -2147483648..4294967295, gives 0.
    const struct {
        const char* text;
        double expected;
    } cases[] = {
        {"1 1/2", 1.5},
        {"3", 0},
        {"letters", 0},
        {"1/4", 0.25},
        {" 3/4\t", 0.75},
        {"5/0", 0},
        {"-1 1/2", -0.5},
        {"1/x", 0},
        {"", 0},
        {"99999999999/1", 0},
        // Parts as large as a RATIONAL item, as small as a SRATIONAL one, and no further.
        {"3993108480/1677721600", 3993108480.0 / 1677721600},
        {"-2147483648/1", -2147483648.0},
        {"4294967296/1", 0},
        {"-2147483649/1", 0},
    };
    for (const auto& c : cases) {
        EXPECT_DOUBLE_EQ(FractionValue(c.text), c.expected) << c.text;
    }
}

TEST(TagValueText, CodeText) {
    // The key is trimmed but list entries are not, so an entry after ", " begins with a blank and
    // "2" does not match " 2"; a missing code gives an empty text.
    const struct {
        const char* list;
        const char* key;
        const char* expected;
    } cases[] = {
        {"6:Jpeg,3:Uncompressed,1:TIFF", "3", "Uncompressed"},
        {"6:Jpeg,3:Uncompressed,1:TIFF", " 1 ", "TIFF"},
        {"6:Jpeg,3:Uncompressed,1:TIFF", "2", ""},
        {"1:Monochrome, 2:RGB, 6:YCbCr", "2", ""},  // the blank after the comma is not skipped
        {"1:Monochrome, 2:RGB, 6:YCbCr", "1", "Monochrome"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CodeText(c.list, c.key), c.expected) << c.list << " " << c.key;
    }
}

TEST(TagValueText, PrintableText) {
    // Control characters become dots, and the text is cut to 50 characters.
    EXPECT_EQ(PrintableText("a\tb\x01"
                            "c"),
              "a.b.c");
    EXPECT_EQ(PrintableText(std::string(60, 'x')), std::string(50, 'x'));
    // Characters, not bytes, are counted, and none is split.
    std::string accented;
    for (int i = 0; i < 60; ++i) {
        accented += "é";
    }
    // Each "é" is two bytes in UTF-8, so 50 characters are 100 bytes.
    EXPECT_EQ(PrintableText(accented), accented.substr(0, 100));
}

TEST(TagValueText, BytesToInt) {
    // The flag selects big-endian order. Two bytes FF FF read as 65535, while four read as -1, so
    // only a four-byte value turns negative; no bytes give 0.
    EXPECT_EQ(BytesToInt(Bytes{0x12, 0x34}, true), 0x1234);
    EXPECT_EQ(BytesToInt(Bytes{0x12, 0x34}, false), 0x3412);
    EXPECT_EQ(BytesToInt(Bytes{0xFF}, false), 255);
    EXPECT_EQ(BytesToInt(Bytes{0xFF, 0xFF}, false), 65535);
    EXPECT_EQ(BytesToInt(Bytes{0xFF, 0xFF, 0xFF, 0xFF}, false), -1);
    EXPECT_EQ(BytesToInt(Bytes{}, false), 0);
}

TEST(TagValueText, NumberValue) {
    // A RATIONAL 63/10 read big-endian gives 6.3; a zero denominator, too few bytes for a FLOAT,
    // or the UNDEFINED type each give 0.
    EXPECT_DOUBLE_EQ(NumberValue(Bytes{0, 0, 0, 63, 0, 0, 0, 10}, 5, true), 6.3);
    EXPECT_DOUBLE_EQ(NumberValue(Bytes{5, 0, 0, 0, 0, 0, 0, 0}, 5, false), 0);
    EXPECT_DOUBLE_EQ(NumberValue(Bytes{0, 0, 0x80, 0x3F}, 11, false), 1.0);
    EXPECT_DOUBLE_EQ(NumberValue(Bytes{0x40, 0x09, 0x21, 0xFB, 0x54, 0x44, 0x2D, 0x18}, 12, true),
                     3.141592653589793);
    EXPECT_DOUBLE_EQ(NumberValue(Bytes{0, 0}, 11, false), 0);
    EXPECT_DOUBLE_EQ(NumberValue(Bytes{1, 2}, 7, false), 0);
    // A SHORT given four bytes reads them as one little-endian 32-bit number, 0x00080008, not as
    // its first item.
    EXPECT_DOUBLE_EQ(NumberValue(Bytes{8, 0, 8, 0}, 3, false), 0x00080008);
}

// Unsigned formats never come out negative; signed ones are negative by their own width.
TEST(TagValueText, NumberValueBySignedness) {
    // For example, 0xFF is 255 as BYTE but -1 as SBYTE, and the RATIONAL case reads little-endian
    // as 0xEE000000 / 0x64000000 = 3992977408 / 1677721600.
    const struct {
        Bytes raw;
        unsigned format;
        double expected;
    } cases[] = {
        {{0xFF}, 1, 255},
        {{0xFF}, 6, -1},
        {{0xFF, 0xFF}, 3, 65535},
        {{0xFF, 0xFF}, 8, -1},
        {{0xFF, 0xFF, 0xFF, 0xFF}, 4, 4294967295.0},
        {{0xFF, 0xFF, 0xFF, 0xFF}, 9, -1},
        {{0x00, 0x00, 0x00, 0x80}, 4, 2147483648.0},
        {{0x00, 0x00, 0x00, 0xEE, 0x00, 0x00, 0x00, 0x64}, 5, 3992977408.0 / 1677721600},
        {{0xFF, 0xFF, 0xFF, 0xFF, 0x02, 0x00, 0x00, 0x00}, 10, -0.5},
    };
    for (const auto& c : cases) {
        EXPECT_DOUBLE_EQ(NumberValue(c.raw, c.format, false), c.expected) << "format " << c.format;
    }
}

TEST(TagValueText, NumberText) {
    // Items are joined by ", " and each is looked up in the code list when one is given. A
    // rational prints as "n/d" unless the pattern has a float conversion, in which case its value
    // is printed. Formats 0 and 13 give "0", no bytes give "", and a trailing part item is left
    // out. Read little-endian, {0,0,0,10,0,0,0x0D,0xAC} is 167772160/2886533120.
    const struct {
        Bytes raw;
        unsigned format;
        const char* codeList;
        const char* formatText;
        const char* expected;
    } cases[] = {
        {{8, 0, 8, 0, 8, 0}, 3, "", "", "8, 8, 8"},
        {{3, 0}, 3, "1:Normal,3:Rotated", "", "Rotated"},
        {{5, 0, 0, 0, 0, 0, 0, 0}, 5, "", "", "5/0"},
        {{1, 0, 0, 0, 60, 0, 0, 0}, 5, "", "%s sec", "1/60 sec"},
        {{28, 0, 0, 0, 10, 0, 0, 0}, 5, "", "F%0.1f", "F2.8"},
        {{72, 0, 0, 0, 1, 0, 0, 0}, 5, "", "%5.2f", "72.00"},
        {{0xFF, 0xFF, 0xFF, 0xFF, 1, 0, 0, 0}, 10, "", "", "-1/1"},
        {{0xFF}, 6, "", "", "-1"},
        {{0xFF}, 1, "", "", "255"},
        {{0xFF, 0xFF}, 3, "", "", "65535"},
        {{0xFF, 0xFF, 0xFE, 0xFF}, 8, "", "", "-1, -2"},
        {{0xFF, 0xFF, 0xFF, 0xFF}, 4, "", "", "4294967295"},
        {{0xFF, 0xFF, 0xFF, 0xFF}, 9, "", "", "-1"},
        {{0, 0, 0, 10, 0, 0, 0x0D, 0xAC}, 5, "", "%s sec", "167772160/2886533120 sec"},
        {{0, 0, 0x0F, 0xA0, 0, 0, 0, 0x64}, 5, "", "%5.2f mm", " 1.60 mm"},
        {{0, 0, 0x80, 0x3F}, 11, "", "", "-9999.99"},
        {{1, 2, 3}, 0, "", "", "0"},
        {{1, 2, 3}, 13, "", "", "0"},
        {{}, 3, "", "", ""},
        {{1, 0, 2}, 3, "", "", "1"},  // a part item is left out
    };
    for (const auto& c : cases) {
        EXPECT_EQ(NumberText(c.raw, c.format, c.codeList, c.formatText, false), c.expected)
            << c.expected;
    }
    // Only the first 128 items are shown: 300 bytes give 128 "1"s and 127 ", " separators, 128 +
    // 254 = 382 characters.
    const Bytes many(300, 1);
    const std::string text = NumberText(many, 1, "", "", false);
    EXPECT_EQ(text.size(), 128 * 3 - 2);  // 128 items of "1" joined by ", "
}

// A text made only as far as MakePrintable keeps it shows the same as the whole text.
TEST(TagValueText, NumberTextForPrintingShowsWhatTheWholeTextShows) {
    // 64 copies of an eight-byte group make 512 bytes, so every format has many items, for example
    // 64 rationals or 256 shorts.
    Bytes fractions;
    for (int i = 0; i < 64; ++i) {
        for (const std::uint8_t byte : {0x30, 0x39, 0x22, 0x7E, 0, 1, 0, 0x0A}) {
            fractions.push_back(byte);
        }
    }
    const struct {
        unsigned format;
        const char* codeList;
        const char* formatText;
    } cases[] = {
        {3, "", ""},
        {3, "12345:Überbelichtung,1:Soft", ""},
        {4, "", "%s mm"},
        {5, "", ""},
        {5, "", "%s sec"},
        {1, "", "Lange Vorsilbe vor dem Wert, die allein schon fast die Grenze füllt: %s"},
    };
    for (const auto& c : cases) {
        const std::string whole = NumberText(fractions, c.format, c.codeList, c.formatText, true);
        const std::string start =
            NumberText(fractions, c.format, c.codeList, c.formatText, true, printableCharacters);
        EXPECT_LT(start.size(), whole.size()) << c.format << c.formatText;
        EXPECT_EQ(PrintableText(start), PrintableText(whole)) << c.format << c.formatText;
    }
}

// Whole numbers as StrToInt reads them; the throwing form reports the text.
TEST(TagValueText, TextToInt) {
    // Leading blanks and a sign are accepted; trailing blanks, hex, quotes, a lone sign and
    // anything outside the int range are rejected. textToIntOrNone gives nullopt on those, and
    // textToInt throws an Exception whose message is NotInteger with the text.
    const struct {
        const char* text;
        std::optional<int> expected;
    } cases[] = {
        {"12", 12},
        {"  -5", -5},
        {"+7", 7},
        {"2147483647", 2147483647},
        {"-2147483648", std::numeric_limits<int>::min()},
        {"2147483648", std::nullopt},
        {"-2147483649", std::nullopt},
        {"99999999999999999999", std::nullopt},
        {"", std::nullopt},
        {" ", std::nullopt},
        {"-", std::nullopt},
        {"1 ", std::nullopt},
        {"0x10", std::nullopt},
        {"\"1\"", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(textToIntOrNone(c.text), c.expected);
        if (c.expected) {
            EXPECT_EQ(textToInt(c.text), *c.expected);
        } else {
            try {
                textToInt(c.text);
                ADD_FAILURE() << "no failure";
            } catch (const Exception& failure) {
                EXPECT_EQ(failure.Message(),
                          MessageText(MessageCode::NotInteger, {std::string(c.text)}));
            }
        }
    }
}

TEST(TagValueText, RoundHalfEven) {
    // Exact halves go to the even neighbour (2.5 to 2, 1.5 to 2, -1.5 to -2); values outside the
    // int range, and NaN, give 0.
    const struct {
        double value;
        int expected;
    } cases[] = {
        {0.5, 0},
        {1.5, 2},
        {2.5, 2},
        {-0.5, 0},
        {-1.5, -2},
        {2.4999, 2},
        {2.5001, 3},
        {12.58, 13},
        {1e20, 0},
        {-1e20, 0},
        {std::numeric_limits<double>::quiet_NaN(), 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(roundHalfEven(c.value), c.expected) << c.value;
    }
}

// The pattern must hold exactly one floating conversion, with %% as a literal percent; %d, two
// conversions, or none throw std::invalid_argument.
TEST(TagValueText, PrintfFormats) {
    EXPECT_EQ(printfNumber("%5.2f", 72), "72.00");
    EXPECT_EQ(printfNumber("%5.2f", 6.3), " 6.30");
    EXPECT_EQ(printfNumber("%5.2f mm", 6.3), " 6.30 mm");
    EXPECT_EQ(printfNumber("F%0.1f", 2.8), "F2.8");
    EXPECT_EQ(printfNumber("%0.0f%%", 50), "50%");
    EXPECT_EQ(printfNumber("%%%0.0f", 50), "%50");
    // A number longer than any usual one comes out whole.
    std::array<char, 512> wide{};
    std::snprintf(wide.data(), wide.size(), "%5.2f", 1e100);
    EXPECT_EQ(printfNumber("%5.2f mm", 1e100), std::string(wide.data()) + " mm");
    EXPECT_EQ(printfText("%s sec", "1/60"), "1/60 sec");
    EXPECT_THROW(printfNumber("%d", 1), std::invalid_argument);
    EXPECT_THROW(printfNumber("%f %f", 1), std::invalid_argument);
    EXPECT_THROW(printfNumber("no conversion", 1), std::invalid_argument);
}

TEST(TagTranslations, Flash) {
    // Flash values follow the EXIF bit layout: 89 = 64 + 16 + 8 + 1 means fired, auto mode and
    // red-eye reduction. 2 sets the return bits to 1, which shows as UNKNOWN, and 32 is no flash
    // function. A list of values throws.
    const TextCase cases[] = {
        {"0", "Off"},
        {"16", "Off, surpressed"},
        {"89", "On, auto mode, red-eye reduction"},
        {"25", "On, auto mode"},
        {"7", "On, strobe return"},
        {"2", "Off, UNKNOWN"},
        {"13", "On, no strobe return, forced"},
        {"32", "Off, no flash function"},
    };
    for (const TextCase& c : cases) {
        EXPECT_EQ(translateFlash(c.input), c.expected) << c.input;
    }
    EXPECT_THROW(translateFlash("1, 2"), Exception);
}

TEST(TagTranslations, Others) {
    // The quoted bytes 1, 2, 3 give YCbCr; the other bytes give RGB.
    EXPECT_EQ(translateComponentsConfiguration("\"\x01\x02\x03\""), "YCbCr");
    EXPECT_EQ(translateComponentsConfiguration("\"\x04\x05\x06\x07\""), "RGB");
    // Shutter speed is APEX, so the time is 2^-v: 5.906891 gives about 1/60 second. A time of one
    // second is shown without the fraction.
    EXPECT_EQ(translateShutterSpeedValue("5906891/1000000"), "0.0167 sec (1/60)");
    EXPECT_EQ(translateShutterSpeedValue("0/1"), "1.0000 sec");
    EXPECT_EQ(translateShutterSpeedValue("1/1"), "0.5000 sec (1/2)");
    // Aperture values are APEX: the F-number is 2^(v/2).
    EXPECT_EQ(translateApertureValue("5660964/1000000"), "F7.1");
    EXPECT_EQ(translateApertureValue("3/1"), "F2.8");
    EXPECT_EQ(translateApertureValue("8/1"), "F16.0");
    EXPECT_EQ(translateApertureValue("0/1"), "F1.0");
    // The first eight characters name the character set and are skipped; a shorter text gives an
    // empty result.
    EXPECT_EQ(translateUserComment("ASCII...Hello"), "Hello");
    EXPECT_EQ(translateUserComment("short"), "");
    // The byte list is read as UTF-16 little-endian. An odd last byte is dropped, the surrogate
    // pair 61, 216, 0, 222 makes one character, and the trailing zero character is not shown.
    EXPECT_EQ(translateXpText("84, 0, 101, 0, 115, 0, 116, 0"), "Test");
    EXPECT_EQ(translateXpText("84, 0, 101"), "T");
    EXPECT_EQ(translateXpText("233, 0"), "é");
    EXPECT_EQ(translateXpText("36, 4, 62, 4, 66, 4, 62, 4"), "Фото");  // UTF-16, not low bytes
    EXPECT_EQ(translateXpText("61, 216, 0, 222, 0, 0"), "\U0001F600");
    // Fractional minutes carry into seconds: 3030/100 = 30.30 minutes gives 30 minutes 18 seconds;
    // an unreadable text gives all zeros.
    EXPECT_EQ(translateGpsAngle("48/1, 3030/100, 0/1"), "48 Degrees 30 Minutes 18 Seconds");
    EXPECT_EQ(translateGpsAngle("48/1, 30/1, 15/1"), "48 Degrees 30 Minutes 15 Seconds");
    EXPECT_EQ(translateGpsAngle("nonsense"), "0 Degrees 0 Minutes 0 Seconds");
    // Parts are printed without zero padding.
    EXPECT_EQ(translateGpsTime("14/1, 5/1, 3/1"), "14:5:3");
}

}  // namespace
}  // namespace kadrum
