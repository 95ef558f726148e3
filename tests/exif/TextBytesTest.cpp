#include "exif/TextBytes.h"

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

TEST(TextBytesTest, DeclaredUtf8KeepsItsCharactersAndMarksOtherBytes) {
    EXPECT_EQ(textFromUtf8(bytesOf("Привет")), "Привет");
    EXPECT_EQ(textFromUtf8(bytesOf("caf\xE9 \xD0")), "caf\uFFFD \uFFFD");
    EXPECT_EQ(textFromUtf8(bytesOf("")), "");
}

}  // namespace
}  // namespace kadrum
