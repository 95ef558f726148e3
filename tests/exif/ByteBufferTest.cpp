/*
 * Checks that a ByteBuffer, filled through bytes() and perhaps shrunk, hands its storage to a
 * ByteBlock by calling share() on an rvalue, with no copy and leaving the buffer empty. It also
 * checks that a block cut from the shared bytes keeps them readable after the buffer and the first
 * block are gone.
 */
#include "exif/bytes/ByteBuffer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

namespace kadrum {
namespace {

using Bytes = std::vector<std::uint8_t>;

TEST(ByteBuffer, SharesWhatWasWrittenWithoutACopy) {
    struct Case {
        const char* name;
        std::size_t size;
        std::size_t keep;
        std::size_t shared;
    };
    // shrink() never grows the buffer: a keep of 9 on 6 bytes leaves 6, and a keep of 0 leaves
    // nothing to share.
    const Case cases[] = {
        {"whole", 6, 6, 6},
        {"shrunk", 6, 2, 2},
        {"shrunk to nothing", 6, 0, 0},
        {"larger size changes nothing", 6, 9, 6},
        {"empty", 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ByteBuffer buffer(c.size);
        ASSERT_EQ(buffer.size(), c.size);
        std::ranges::fill(buffer.bytes(), std::uint8_t{5});
        buffer.shrink(c.keep);
        EXPECT_EQ(buffer.size(), c.shared);
        // The address is taken before share() so the block's data can be shown to be the same
        // storage; it is compared only when bytes remain, since an empty block need not point
        // anywhere in particular.
        const std::uint8_t* written = buffer.bytes().data();
        const ByteBlock block = std::move(buffer).share();
        EXPECT_EQ(Bytes(block.begin(), block.end()), Bytes(c.shared, 5));
        if (c.shared > 0) {
            EXPECT_EQ(block.bytes().data(), written);
        }
        EXPECT_EQ(buffer.size(), 0u);  // NOLINT(bugprone-use-after-move): left empty by design
    }
}

TEST(ByteBuffer, BytesOutliveTheBuffer) {
    ByteBlock copy;
    {
        ByteBuffer buffer(3);
        std::ranges::copy(Bytes{1, 2, 3}, buffer.bytes().begin());
        const ByteBlock block = std::move(buffer).share();
        // from(1) drops the first byte, so the copy holds {2, 3} and is read only after both the
        // buffer and the block have left scope.
        copy = block.from(1);
    }
    EXPECT_EQ(Bytes(copy.begin(), copy.end()), (Bytes{2, 3}));
}

}  // namespace
}  // namespace kadrum
