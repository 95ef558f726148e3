#include "exif/text/TextBytes.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

namespace kadrum {
namespace {

std::vector<std::uint8_t> bytesOf(std::string_view text) {
    return {text.begin(), text.end()};
}

// Text that is not UTF-8 is read in the code page its own words show.
TEST(TextBytesTest, TextThatIsNotUtf8IsReadInTheCodePageOfItsWords) {
    struct Case {
        std::string_view bytes;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {"Nikon", "Nikon"},
        {"\xD0\xA4\xD0\xBE", "Фо"},  // valid UTF-8 stays as it is
        // Windows-1251: words made only of Cyrillic letters.
        {"\xD4\xEE\xF2\xEE", "Фото"},
        {"\xCF\xF0\xE8\xE2\xE5\xF2 \xEC\xE8\xF0", "Привет мир"},
        {"\xC0\xFF \xA8\xB8", "Ая Ёё"},
        {"Canon EOS, \xF4\xEE\xF2\xEE 2005", "Canon EOS, фото 2005"},
        {"\xCC\xEE\xF1\xEA\xE2\xE0, \xE2 \xE8\xFE\xEB\xE5", "Москва, в июле"},
        // Windows-1252: accented letters inside words of ASCII letters.
        {"(C)Hendrik W\xF6rdehoff     ", "(C)Hendrik Wördehoff     "},
        {"Ren\xE8", "Renè"},
        {"Bal\xE1zs Iv\xE1n J\xF3zsef", "Balázs Iván József"},
        {"Il pr\xE9sentait", "Il présentait"},
        {"Dateigr\xF6\xDF"
         "e",
         "Dateigröße"},
        {"\xC0 la Fran\xE7"
         "aise",
         "À la Française"},
        {"N\xB9"
         "5 \x96 \x80 \x98 \x81",
         "N\u00B95 \u2013 \u20AC \u02DC \uFFFD"},  // no words at all
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        EXPECT_EQ(textFromBytes(bytesOf(c.bytes)), c.expected);
    }
}

// A text cut short is the start of the whole one: the code page is judged on every byte, even
// when the words that decide it lie past the cut, and no UTF-8 sequence is split.
TEST(TextBytesTest, TextCutShortIsTheStartOfTheWholeText) {
    const std::vector<std::string> texts = {
        // The Cyrillic words that decide the code page come last.
        "Canon, \xAB\xE8\xE3\xF0\xE0\xBB: \xF4\xEE\xF2\xEE \xEC\xE8\xF0",
        "\xAB\xC0\xBB Fran\xE7"
        "aise",
        "\xD0\xA4\xD0\xBE\xD1\x82\xD0\xBE \xE2\x80\x94 photo",  // UTF-8
        "short",
    };
    for (const std::string& text : texts) {
        const std::string whole = textFromBytes(bytesOf(text));
        for (const std::size_t characters : {0, 1, 3, 4, 9}) {
            SCOPED_TRACE(whole + " cut after " + std::to_string(characters));
            const std::string cut = textFromBytes(bytesOf(text), characters);
            EXPECT_EQ(cut, whole.substr(0, firstCharactersLength(whole, characters)));
        }
    }
}

TEST(TextBytesTest, DeclaredUtf8KeepsItsCharactersAndMarksOtherBytes) {
    EXPECT_EQ(textFromUtf8(bytesOf("Привет")), "Привет");
    EXPECT_EQ(textFromUtf8(bytesOf("caf\xE9 \xD0")), "caf\uFFFD \uFFFD");
    EXPECT_EQ(textFromUtf8(bytesOf("")), "");
}

}  // namespace
}  // namespace kadrum
