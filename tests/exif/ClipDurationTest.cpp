/*
 * Tests clipDuration on QuickTime and MP4 clips built from the container helpers, each passed
 * through a MemoryByteSource. A found movie header gives its duration divided by its time scale,
 * in whole milliseconds. An all-ones duration, a zero scale or duration, version 2, a header cut
 * short or larger than its parent, a missing header or moov, and bytes that are no container all
 * give no value.
 */
#include "exif/containers/ClipDuration.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>

#include "ContainerBuilder.h"
#include "exif/bytes/ByteSource.h"

namespace kadrum {
namespace {

using namespace testing;
using std::chrono::milliseconds;

// A movie header with its time scale and duration, 32-bit times in version 0, 64-bit in 1.
Bytes movieHeaderLasting(std::uint8_t version, std::uint64_t timeScale, std::uint64_t duration) {
    // Fields in order: created, modified, time scale (always 4 bytes), duration, then 80 zero
    // bytes of the rest of the header.
    Bytes content;
    // Only version 1 gets 8-byte times here; version 0 and the version 2 case both use 4 bytes.
    const int size = version == 1 ? 8 : 4;
    appendNumber(content, 3'600'000'000, size);  // created
    appendNumber(content, 3'600'000'000, size);  // modified
    appendNumber(content, timeScale, 4);
    appendNumber(content, duration, size);
    content.insert(content.end(), 80, 0);
    return fullBox("mvhd", version, content);
}

std::optional<milliseconds> durationOf(const Bytes& file) {
    // The file's bytes go in as one ByteBlock through a MemoryByteSource.
    return clipDuration(MemoryByteSource(ByteBlock(file)));
}

TEST(ClipDuration, TheMovieHeaderGivesTheDurationOverItsTimeScale) {
    struct Case {
        const char* name;
        Bytes file;
        std::optional<milliseconds> expected;
    };
    // Worked values: 7500 / 600 is 12.5 s, so 12500 ms; 90000 × 3600 + 45 ticks at 90 kHz is 3600
    // s plus half a millisecond, which is dropped; 29 / 30 s is 966.67 ms, cut to 966. At a time
    // scale of 1, nearly 2^64 seconds is more milliseconds than a 64-bit count holds, so no value
    // is expected.
    const Case cases[] = {
        {"version 0, 600 per second", clipFile(movieHeaderLasting(0, 600, 7'500)),
         milliseconds(12'500)},
        {"version 1, 90 kHz", clipFile(movieHeaderLasting(1, 90'000, 90'000ULL * 3600 + 45)),
         milliseconds(3'600'000)},
        {"moov before mdat, wide first", clipFile(movieHeaderLasting(0, 1000, 1), false),
         milliseconds(1)},
        {"a fraction of a second", clipFile(movieHeaderLasting(0, 30, 29)), milliseconds(966)},
        {"beside the creation-date key",
         clipFile(
             joined({keysMeta("com.apple.quicktime.creationdate", "2020-01-01T00:00:00Z", false),
                     movieHeaderLasting(0, 1000, 2500)})),
         milliseconds(2500)},
        // A 64-bit duration whose milliseconds would overflow if multiplied first.
        {"huge 64-bit duration", clipFile(movieHeaderLasting(1, 1, ~0ULL - 1)), std::nullopt},
        {"unknown duration, version 0", clipFile(movieHeaderLasting(0, 600, 0xFFFFFFFF)),
         std::nullopt},
        {"unknown duration, version 1", clipFile(movieHeaderLasting(1, 600, ~0ULL)), std::nullopt},
        {"time scale 0", clipFile(movieHeaderLasting(0, 0, 600)), std::nullopt},
        {"duration 0", clipFile(movieHeaderLasting(0, 600, 0)), std::nullopt},
        {"version 2", clipFile(movieHeaderLasting(2, 600, 600)), std::nullopt},
        {"header cut before the duration", clipFile(fullBox("mvhd", 0, Bytes(14, 0))),
         std::nullopt},
        {"mvhd larger than moov", clipFile(boxSized("mvhd", 0x7FFFFFFF, Bytes(100, 0))),
         std::nullopt},
        {"no movie header", clipFile(box("trak", {})), std::nullopt},
        {"no moov", joined({fileType("qt  "), box("mdat", Bytes(16, 0))}), std::nullopt},
        {"not a container", textBytes("not a clip at all"), std::nullopt},
        {"empty", {}, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(durationOf(c.file), c.expected);
    }
}

}  // namespace
}  // namespace kadrum
