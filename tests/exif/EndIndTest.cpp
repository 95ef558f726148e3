/*
 * Checks how tEndInd reads 16- and 32-bit numbers from its DataBlock in both byte orders, with
 * positions counted from one. blockOf builds the same eight bytes in one of two ways: as a block
 * in memory, or as a window two bytes into a source. Each test runs both, so the two kinds of
 * DataBlock must read alike. A read that would touch any byte outside the block must throw
 * ReadPastEnd.
 */
#include "exif/bytes/EndInd.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <memory>

#include "exif/bytes/ByteSource.h"

namespace kadrum {
namespace {

// The same eight bytes in memory or behind two bytes of a source read on demand: both windows
// must read alike.
tEndInd blockOf(bool bigEndian, bool onSource = false) {
    tEndInd block;
    block.BigEndian = bigEndian;
    const ByteBlock bytes{0x4D, 0x4D, 0x00, 0x2A, 0xFF, 0xFF, 0xFF, 0xFE};
    if (onSource) {
        const ByteBlock withLead{0x00, 0x00, 0x4D, 0x4D, 0x00, 0x2A, 0xFF, 0xFF, 0xFF, 0xFE};
        // The window starts at offset 2 of the source, so it skips the two leading zero bytes and
        // position 1 falls on the first 0x4D, as in the memory block.
        block.DataBlock = ByteWindow(std::make_shared<const MemoryByteSource>(withLead), 2);
    } else {
        block.DataBlock = bytes;
    }
    return block;
}

TEST(EndInd, PositionsCountFromOne) {
    for (const bool onSource : {false, true}) {
        SCOPED_TRACE(onSource ? "on a source" : "in memory");
        const tEndInd big = blockOf(true, onSource);
        EXPECT_EQ(big.Read16(1), 0x4D4D);
        EXPECT_EQ(big.Read16(3), 42);
        EXPECT_EQ(big.Read32(1), 0x4D4D002A);

        const tEndInd little = blockOf(false, onSource);
        EXPECT_EQ(little.Read16(3), 0x2A00);
        // Little-endian at position 2 takes bytes two to five, 4D 00 2A FF, with the last as the
        // highest byte: 0xFF2A004D.
        EXPECT_EQ(little.Read32(2), 0xFF2A004D);
        // Read32 gives a signed result. Big-endian FF FF FF FE is 0xFFFFFFFE, or -2. Little-endian
        // the same bytes are 0xFEFFFFFF, or -16777217.
        EXPECT_EQ(big.Read32(5), -2);
        EXPECT_EQ(little.Read32(5), -16777217);
    }
}

struct PositionCase {
    const char* what;
    std::int64_t position;
    bool read16Fits;
    bool read32Fits;
};

TEST(EndInd, ReadsOutsideTheBlockFail) {
    constexpr std::int64_t int64Max = std::numeric_limits<std::int64_t>::max();
    // With eight bytes, a 32-bit read fits from position 1 to 5 (5 + 3 = 8) and a 16-bit read from
    // 1 to 7. The two int64 extremes must still be refused where adding the width would overflow.
    const PositionCase cases[] = {
        {"first position", 1, true, true},
        {"position 0", 0, false, false},
        {"negative position", -7, false, false},
        {"lowest int64", std::numeric_limits<std::int64_t>::min(), false, false},
        {"last 32-bit position", 5, true, true},
        {"one past the last 32-bit position", 6, true, false},
        {"last 16-bit position", 7, true, false},
        {"one past the last 16-bit position", 8, false, false},
        {"past the end", 9, false, false},
        {"highest int64", int64Max, false, false},
    };
    for (const bool bigEndian : {false, true}) {
        for (const bool onSource : {false, true}) {
            const tEndInd block = blockOf(bigEndian, onSource);
            for (const PositionCase& c : cases) {
                SCOPED_TRACE(c.what);
                if (c.read16Fits) {
                    EXPECT_NO_THROW(block.Read16(c.position));
                } else {
                    EXPECT_THROW(block.Read16(c.position), ReadPastEnd);
                }
                if (c.read32Fits) {
                    EXPECT_NO_THROW(block.Read32(c.position));
                } else {
                    EXPECT_THROW(block.Read32(c.position), ReadPastEnd);
                }
            }
        }
    }
}

TEST(EndInd, EmptyBlockRefusesReads) {
    const tEndInd block;
    EXPECT_THROW(block.Read16(1), ReadPastEnd);
    EXPECT_THROW(block.Read32(1), ReadPastEnd);
}

}  // namespace
}  // namespace kadrum
