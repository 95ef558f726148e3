#include "exif/TextBytes.h"

#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace kadrum {
namespace {

TEST(TextBytesTest, BytesThatAreNotUtf8AreReadAsWindows1251) {
    struct Case {
        std::vector<std::uint8_t> bytes;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {{'N', 'i', 'k', 'o', 'n'}, "Nikon"},
        {{0xD0, 0xA4, 0xD0, 0xBE}, "Фо"},    // valid UTF-8 stays as it is
        {{0xD4, 0xEE, 0xF2, 0xEE}, "Фото"},  // Windows-1251
        {{0xC0, 0xFF, ' ', 0xA8, 0xB8}, "Ая Ёё"},
        {{'N', 0xB9, '5', ' ', 0x96, ' ', 0x98}, "N№5 – \uFFFD"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        EXPECT_EQ(textFromBytes(c.bytes), c.expected);
    }
}

}  // namespace
}  // namespace kadrum
