/*
 * Tests ByteReader, which reads 8-, 16- and 32-bit unsigned numbers from a span in a chosen byte
 * order and throws ReadPastEnd whenever a read would pass the end. contains() reports in advance
 * whether a read of a given width fits, and each bounds case checks it against the real read.
 * slice() throws on any range past the end, while sliceClamped() cuts the range to the bytes that
 * remain. checkedAdd and checkedMul throw the same ReadPastEnd on overflow, for signed and
 * unsigned types.
 */
#include "exif/bytes/ByteReader.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <limits>

namespace kadrum {
namespace {

// With six bytes the last positions that fit are 5 for an 8-bit read, 4 for a 16-bit read and 2
// for a 32-bit read.
constexpr std::array<std::uint8_t, 6> block{0x01, 0x02, 0x03, 0x04, 0x05, 0x06};
constexpr std::size_t sizeMax = std::numeric_limits<std::size_t>::max();

TEST(ByteReader, ReadsBothByteOrders) {
    const ByteReader little(block, ByteOrder::littleEndian);
    const ByteReader big(block, ByteOrder::bigEndian);
    EXPECT_EQ(little.read8(1), 0x02);
    EXPECT_EQ(little.read16(0), 0x0201);
    EXPECT_EQ(big.read16(0), 0x0102);
    // Bytes 1 to 4 are 02 03 04 05, so the lowest-first reading is 0x05040302.
    EXPECT_EQ(little.read32(1), 0x05040302u);
    EXPECT_EQ(big.read32(1), 0x02030405u);
}

TEST(ByteReader, ReadsHighBytesUnsigned) {
    constexpr std::array<std::uint8_t, 4> high{0xFF, 0xFE, 0x80, 0x90};
    // A first byte of 0xFF must not turn into a sign: the big-endian value is 0xFFFE8090.
    EXPECT_EQ(ByteReader(high, ByteOrder::bigEndian).read32(0), 0xFFFE8090u);
    EXPECT_EQ(ByteReader(high, ByteOrder::littleEndian).read16(2), 0x9080);
}

struct BoundsCase {
    const char* what;
    std::size_t pos;
    std::size_t width;  // 1, 2 or 4
    bool fits;
};

TEST(ByteReader, ReadsFitOrFailAtTheEdges) {
    // The wrapping case matters because a plain check that pos + width is at most the size would
    // see 0 and accept it, yet the expected answer is false.
    const BoundsCase cases[] = {
        {"last byte", 5, 1, true},
        {"one past the last byte", 6, 1, false},
        {"last 16-bit position", 4, 2, true},
        {"16-bit read over the end", 5, 2, false},
        {"last 32-bit position", 2, 4, true},
        {"32-bit read over the end", 3, 4, false},
        {"SIZE_MAX", sizeMax, 1, false},
        {"16-bit read at SIZE_MAX", sizeMax, 2, false},
        {"32-bit read at SIZE_MAX - 3 (pos + 4 wraps to 0)", sizeMax - 3, 4, false},
        {"32-bit read at SIZE_MAX - 1", sizeMax - 1, 4, false},
    };
    // Bounds cannot depend on byte order, so every case runs under both orders.
    for (const ByteOrder order : {ByteOrder::littleEndian, ByteOrder::bigEndian}) {
        const ByteReader reader(block, order);
        for (const BoundsCase& c : cases) {
            SCOPED_TRACE(c.what);
            // read8 and read16 are widened to uint32_t so all three branches return the type
            // read32 returns.
            const auto read = [&] {
                switch (c.width) {
                    case 1:
                        return std::uint32_t{reader.read8(c.pos)};
                    case 2:
                        return std::uint32_t{reader.read16(c.pos)};
                    default:
                        return reader.read32(c.pos);
                }
            };
            EXPECT_EQ(reader.contains(c.pos, c.width), c.fits);
            if (c.fits) {
                EXPECT_NO_THROW(read());
            } else {
                EXPECT_THROW(read(), ReadPastEnd);
            }
        }
    }
}

TEST(ByteReader, EmptyBlockRefusesEveryRead) {
    // An empty span still allows the empty slice at 0, but every read and any longer slice throws.
    const ByteReader reader({});
    EXPECT_THROW(reader.read8(0), ReadPastEnd);
    EXPECT_THROW(reader.read32(0), ReadPastEnd);
    EXPECT_TRUE(reader.slice(0, 0).empty());
    EXPECT_THROW(reader.slice(0, 1), ReadPastEnd);
}

TEST(ByteReader, SliceIsCheckedAndClampedSliceIsCut) {
    const ByteReader reader(block);
    const auto whole = reader.slice(0, 6);
    EXPECT_EQ(whole.size(), 6u);
    const auto tail = reader.slice(4, 2);
    ASSERT_EQ(tail.size(), 2u);
    EXPECT_EQ(tail[0], 0x05);
    // A zero-length slice is allowed exactly at the end (6) but not one past it (7).
    EXPECT_TRUE(reader.slice(6, 0).empty());
    EXPECT_THROW(reader.slice(4, 3), ReadPastEnd);
    EXPECT_THROW(reader.slice(7, 0), ReadPastEnd);
    EXPECT_THROW(reader.slice(1, sizeMax), ReadPastEnd);
    EXPECT_THROW(reader.slice(sizeMax, 2), ReadPastEnd);

    // sliceClamped keeps what is left: from 4 only 2 bytes remain of 100 asked, from 1 five
    // remain, and a start at or past the end gives an empty span instead of throwing.
    EXPECT_EQ(reader.sliceClamped(4, 100).size(), 2u);
    EXPECT_EQ(reader.sliceClamped(1, sizeMax).size(), 5u);
    EXPECT_TRUE(reader.sliceClamped(6, 1).empty());
    EXPECT_TRUE(reader.sliceClamped(sizeMax, sizeMax).empty());
}

TEST(CheckedArithmetic, PassesInRangeAndFailsOnOverflow) {
    // sizeMax - 1 + 1 reaches the maximum exactly; sizeMax is odd, so sizeMax / 2 times 2 is
    // sizeMax - 1, and one more before doubling overflows.
    EXPECT_EQ(checkedAdd<std::size_t>(sizeMax - 1, 1), sizeMax);
    EXPECT_THROW(checkedAdd<std::size_t>(sizeMax, 1), ReadPastEnd);
    EXPECT_EQ(checkedMul<std::size_t>(sizeMax / 2, 2), sizeMax - 1);
    EXPECT_THROW(checkedMul<std::size_t>(sizeMax / 2 + 1, 2), ReadPastEnd);

    // Signed cases cover negative operands: 100 + (-7) is 93, -12 times 4 is -48, and int64Max
    // times -2 falls below the minimum.
    constexpr std::int64_t int64Max = std::numeric_limits<std::int64_t>::max();
    EXPECT_EQ(checkedAdd<std::int64_t>(100, -7), 93);
    EXPECT_THROW(checkedAdd<std::int64_t>(int64Max, 1), ReadPastEnd);
    EXPECT_EQ(checkedMul<std::int64_t>(-12, 4), -48);
    EXPECT_THROW(checkedMul<std::int64_t>(int64Max, -2), ReadPastEnd);
    // 0x40000000 times 2 is 2^31, one past the largest int32_t.
    EXPECT_THROW(checkedMul<std::int32_t>(0x40000000, 2), ReadPastEnd);
}

}  // namespace
}  // namespace kadrum
