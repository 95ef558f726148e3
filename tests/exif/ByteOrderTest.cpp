/*
 * Tests three byte helpers. loadUnsigned reads zero to eight bytes as an unsigned number in either
 * order, and byteOrderOf turns a flag into an order. bytesSpellAt compares the bytes at a position
 * with a text and accepts only when the whole text fits, while bytesSpell needs the span to equal
 * the text exactly.
 */
#include "exif/bytes/ByteOrder.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <limits>
#include <string_view>
#include <vector>

namespace kadrum {
namespace {

using namespace std::string_view_literals;

struct LoadCase {
    const char* what;
    std::vector<std::uint8_t> bytes;
    std::uint64_t little;
    std::uint64_t big;
};

TEST(ByteOrder, LoadsNumbersOfEveryWidthInBothOrders) {
    // In little-endian the first byte is the lowest: {0x01, 0x02} gives 0x0201, and big-endian
    // gives 0x0102. No bytes load as 0 in both orders.
    const LoadCase cases[] = {
        {"no bytes", {}, 0, 0},
        {"one byte", {0xAB}, 0xAB, 0xAB},
        {"two bytes", {0x01, 0x02}, 0x0201, 0x0102},
        {"three bytes", {0x01, 0x02, 0x03}, 0x030201, 0x010203},
        {"four high bytes stay unsigned", {0xFF, 0xFE, 0x80, 0x90}, 0x9080FEFF, 0xFFFE8090},
        {"eight bytes",
         {0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x88},
         0x8807060504030201,
         0x0102030405060788},
    };
    for (const LoadCase& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(loadUnsigned(c.bytes, ByteOrder::littleEndian), c.little);
        EXPECT_EQ(loadUnsigned(c.bytes, ByteOrder::bigEndian), c.big);
    }
    // A true flag selects big-endian.
    EXPECT_EQ(byteOrderOf(true), ByteOrder::bigEndian);
    EXPECT_EQ(byteOrderOf(false), ByteOrder::littleEndian);
}

struct SpellCase {
    const char* what;
    std::size_t pos;
    std::string_view text;
    bool spelled;
};

TEST(ByteOrder, BytesSpellATextOnlyWhereAllOfItFits) {
    // Eight bytes, so a text of length n at position p can match only while p + n is at most 8:
    // "Exi\0" at 4 ends exactly at 8 and matches, while the same length at 5 needs a ninth byte
    // and fails. Zero bytes are compared like letters.
    constexpr std::array<std::uint8_t, 8> bytes = {'I', 'I', 42, 0, 'E', 'x', 'i', 0};
    // The case at this position expects false, so a position whose sum with the text length wraps
    // round must still be refused.
    constexpr std::size_t sizeMax = std::numeric_limits<std::size_t>::max();
    const SpellCase cases[] = {
        {"at the start", 0, "II*\0"sv, true},
        {"inside", 4, "Exi"sv, true},
        {"up to the last byte", 4, "Exi\0"sv, true},
        {"one byte past the end", 5, "xi\0\0"sv, false},
        {"a zero byte counts", 4, "Exi!"sv, false},
        {"other letters", 0, "MM"sv, false},
        {"empty text inside", 3, ""sv, true},
        {"empty text at the end", 8, ""sv, true},
        {"empty text past the end", 9, ""sv, false},
        {"position far past the end", sizeMax, "I"sv, false},
        {"text longer than the bytes", 0, "II*\0Exi\0!"sv, false},
    };
    for (const SpellCase& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(bytesSpellAt(bytes, c.pos, c.text), c.spelled);
    }
    // The whole span must be the text, not begin with it.
    EXPECT_TRUE(bytesSpell(std::span(bytes).first(2), "II"));
    // Three bytes "II*" begin with "II" but are not exactly "II", so the match fails.
    EXPECT_FALSE(bytesSpell(std::span(bytes).first(3), "II"));
    EXPECT_FALSE(bytesSpell(std::span(bytes).first(1), "II"));
}

}  // namespace
}  // namespace kadrum
