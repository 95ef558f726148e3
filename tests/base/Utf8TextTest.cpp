#include "base/Utf8Text.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <string_view>

namespace kadrum {
namespace {

TEST(Utf8TextTest, CharLengthTakesWholeCharactersAndStrayBytesAlone) {
    struct Case {
        std::string_view text;
        std::size_t pos;
        std::size_t expected;
    };
    const Case cases[] = {
        {"a", 0, 1},
        {"Кадрум", 0, 2},
        {"Кадрум", 2, 2},
        {"\xE2\x82\xAC", 0, 3},      // €
        {"\xF0\x9F\x93\xB7", 0, 4},  // a camera, beyond the first plane
        {"\x80", 0, 1},              // a continuation byte without a lead
        {"\xD0", 0, 1},              // a lead byte at the end
        {"\xE2\x82", 0, 1},          // three bytes announced, two there
        {"\xD0\x61", 0, 1},          // a lead byte before an ASCII letter
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "text of " << c.text.size() << " bytes, at " << c.pos);
        EXPECT_EQ(utf8::CharLength(c.text, c.pos), c.expected);
    }
}

TEST(Utf8TextTest, CharCountCountsAsCharLengthSteps) {
    EXPECT_EQ(utf8::CharCount(""), 0U);
    EXPECT_EQ(utf8::CharCount("Кадрум"), 6U);
    EXPECT_EQ(utf8::CharCount("a\xD0"), 2U);
    EXPECT_EQ(utf8::CharCount("\xE2\x82"), 2U);
}

TEST(Utf8TextTest, StartsWithIgnoringCaseFoldsLatinAndCyrillicLetters) {
    struct Case {
        std::string_view text;
        std::string_view prefix;
        bool expected;
        std::size_t matchedBytes;
    };
    const Case cases[] = {
        {"IMG_0001", "img", true, 3},
        {"КАДРУМ", "кадр", true, 8},
        {"Ёлка", "ёл", true, 4},
        {"ÄBC", "äb", true, 3},
        {"×", "÷", false, 0},  // the multiplication sign is no letter
        {"ab", "abc", false, 0},
        {"abc", "", true, 0},
        {"abc", "b", false, 0},
        // A stray byte is no letter, even where its value is a Latin-1 letter's code.
        {"\xC1", "\xC3\xA1", false, 0},
        {"\xC1x", "\xC1", true, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " / " + std::string(c.prefix));
        std::size_t matched = 0;
        EXPECT_EQ(utf8::StartsWithIgnoringCase(c.text, c.prefix, matched), c.expected);
        if (c.expected) {
            EXPECT_EQ(matched, c.matchedBytes);
        }
    }
}

TEST(Utf8TextTest, DecodeAtGivesCharactersAndStrayBytesApart) {
    struct Case {
        std::string_view text;
        char32_t code;
        std::size_t length;
    };
    const Case cases[] = {
        {"a", U'a', 1},
        {"\xD0\x9A", U'\u041A', 2},
        {"\xE6\x97\xA5", U'\u65E5', 3},
        {"\xF0\x9F\x93\xB7", U'\U0001F4F7', 4},
        {"\xC3", utf8::strayByteBase + 0xC3, 1},      // cut short
        {"\xC3x", utf8::strayByteBase + 0xC3, 1},     // no continuation byte
        {"\xC0\x80", utf8::strayByteBase + 0xC0, 1},  // no lead of a shortest form
        {"\xF5\x80\x80\x80", utf8::strayByteBase + 0xF5, 1},
        {"\x80", utf8::strayByteBase + 0x80, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text));
        std::size_t length = 0;
        EXPECT_EQ(utf8::DecodeAt(c.text, 0, length), c.code);
        EXPECT_EQ(length, c.length);
    }
}

TEST(Utf8TextTest, FoldCodePointLowersLatinAndCyrillicCapitalsOnly) {
    EXPECT_EQ(utf8::FoldCodePoint(U'A'), U'a');
    EXPECT_EQ(utf8::FoldCodePoint(U'\u00C4'), U'\u00E4');
    EXPECT_EQ(utf8::FoldCodePoint(U'\u00D7'), U'\u00D7');  // the multiplication sign
    EXPECT_EQ(utf8::FoldCodePoint(U'\u0401'), U'\u0451');  // Ё
    EXPECT_EQ(utf8::FoldCodePoint(U'\u042F'), U'\u044F');  // Я
    EXPECT_EQ(utf8::FoldCodePoint(U'\u044F'), U'\u044F');
    EXPECT_EQ(utf8::FoldCodePoint(utf8::strayByteBase + 0xC1), utf8::strayByteBase + 0xC1);
}

TEST(Utf8TextTest, FoldCaseMakesTextsThatDifferOnlyInCaseEqual) {
    struct Case {
        std::string_view text;
        std::string_view folded;
    };
    const Case cases[] = {
        {"IMG_0001.JPG", "img_0001.jpg"},
        {"КАДРУМ Ёлка", "кадрум ёлка"},
        {"ÄÖÜ×ß", "äöü×ß"},  // the multiplication sign is no letter
        {"日本.CR3", "日本.cr3"},
        // Stray bytes stay as they are: \xC3 alone is no "Ã" and must not become "ã".
        {"A\xC3"
         "B",
         "a\xC3"
         "b"},
        {"\xC0\x80", "\xC0\x80"},  // an overlong form is no character
        {"", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text));
        EXPECT_EQ(utf8::FoldCase(c.text), c.folded);
    }
    EXPECT_NE(utf8::FoldCase("\xC3"), utf8::FoldCase("\xC3\xA3"));
}

TEST(Utf8TextTest, ValidatesUtf8) {
    EXPECT_TRUE(utf8::IsValid("Кадрум"));
    EXPECT_TRUE(utf8::IsValid(""));
    EXPECT_FALSE(utf8::IsValid("\xC3"));
    EXPECT_FALSE(utf8::IsValid("\xE0\x80\x80"));
}

TEST(Utf8TextTest, ValidSequenceLengthRefusesOverlongSurrogateAndTooLargeForms) {
    struct Case {
        std::string_view bytes;
        std::size_t expected;
    };
    const Case cases[] = {
        {"a", 1},
        {"\xD0\x9A", 2},
        {"\xC0\x80", 0},          // overlong NUL
        {"\xC1\xBF", 0},          // overlong
        {"\xE0\x9F\xBF", 0},      // overlong
        {"\xE0\xA0\x80", 3},      // U+0800, the first three-byte one
        {"\xED\xA0\x80", 0},      // a surrogate
        {"\xED\x9F\xBF", 3},      // U+D7FF, just below them
        {"\xF4\x8F\xBF\xBF", 4},  // U+10FFFF
        {"\xF4\x90\x80\x80", 0},  // beyond U+10FFFF
        {"\xF0\x9F\x93", 0},      // cut short
        {"\xE2\x82\x61", 0},      // no continuation byte
        {"\xFF", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "sequence of " << c.bytes.size() << " bytes");
        EXPECT_EQ(utf8::ValidSequenceLength(c.bytes, 0), c.expected);
        EXPECT_EQ(utf8::IsValid(c.bytes), c.expected == c.bytes.size());
    }
}

TEST(Utf8TextTest, AppendCodePointWritesTheShortestForm) {
    struct Case {
        char32_t codePoint;
        std::string_view expected;
    };
    const Case cases[] = {
        {U'A', "A"},
        {U'Ж', "Ж"},
        {0x20AC, "\xE2\x82\xAC"},
        {0x1F4F7, "\xF0\x9F\x93\xB7"},
        {0x10FFFF, "\xF4\x8F\xBF\xBF"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<unsigned>(c.codePoint));
        std::string text = "x";
        utf8::AppendCodePoint(text, c.codePoint);
        EXPECT_EQ(text, "x" + std::string(c.expected));
        EXPECT_TRUE(utf8::IsValid(text));
        EXPECT_EQ(utf8::CharCount(text), 2U);
    }
}

}  // namespace
}  // namespace kadrum
