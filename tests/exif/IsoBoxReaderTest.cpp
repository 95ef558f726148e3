/*
 * Checks that IsoBoxReader splits a byte stream into sibling boxes, covering 32-bit, 64-bit, uuid
 * and size-0 headers, and that SliceByteSource shows only a window of a larger source. Each test
 * builds bytes with the ContainerBuilder helpers, wraps them in a MemoryByteSource and checks the
 * types, spans and child lists the reader returns. CountingSource wraps the same bytes to measure
 * how much the reader pulls from its source. The broken-box cases show that a bad child ends its
 * parent's list but leaves the parent's next sibling in place.
 */
#include "exif/containers/IsoBoxReader.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "ContainerBuilder.h"
#include "exif/bytes/ByteSource.h"
#include "exif/bytes/SliceByteSource.h"

namespace kadrum {
namespace {

using namespace testing;

// Returns a shared pointer because SliceByteSource takes its whole source that way; IsoBoxReader
// is handed the dereferenced source.
std::shared_ptr<const ByteSource> sourceOf(const Bytes& bytes) {
    return std::make_shared<const MemoryByteSource>(ByteBlock(bytes));
}

// Appends each box's four type characters and a ';', so ftyp then moov gives "ftyp;moov;" and no
// boxes give an empty string; one string shows both order and count.
std::string typesOf(const std::vector<IsoBox>& boxes) {
    std::string types;
    for (const IsoBox& box : boxes) {
        types += std::string(box.type.begin(), box.type.end()) + ";";
    }
    return types;
}

// Counts the bytes read through it.
class CountingSource final : public ByteSource {
  public:
    explicit CountingSource(const Bytes& bytes) : m_bytes(ByteBlock(bytes)) {}
    std::uint64_t size() const noexcept override { return m_bytes.size(); }
    // Adds only the bytes actually returned, so a read cut short at the end of the data counts
    // what it got, not what was asked.
    std::size_t readAt(std::uint64_t offset, std::span<std::uint8_t> into) const override {
        const std::size_t got = m_bytes.readAt(offset, into);
        bytesRead += got;
        return got;
    }
    // Mutable because readAt is const, as ByteSource declares it, yet it must still update the
    // tally.
    mutable std::uint64_t bytesRead = 0;

  private:
    MemoryByteSource m_bytes;
};

TEST(SliceByteSource, ReadsOnlyItsPartOfTheSource) {
    const auto whole = sourceOf({0, 1, 2, 3, 4, 5, 6, 7, 8, 9});
    // Offset 3 and size 4 make the slice cover bytes 3 to 6 of the whole; reading 6 bytes at slice
    // offset 1 yields only 3 (values 4, 5, 6), and any offset at or past 4, even the largest
    // 64-bit value, yields nothing.
    const SliceByteSource slice(whole, 3, 4);
    EXPECT_EQ(slice.size(), 4U);
    std::array<std::uint8_t, 6> into{};
    EXPECT_EQ(slice.readAt(1, into), 3U);
    EXPECT_EQ((std::vector<std::uint8_t>(into.begin(), into.begin() + 3)),
              (std::vector<std::uint8_t>{4, 5, 6}));
    EXPECT_EQ(slice.readAt(4, into), 0U);
    EXPECT_EQ(slice.readAt(~std::uint64_t{0}, into), 0U);
    // Asks for 100 bytes from slice offset 2 and gets the 2 left in the window, values 5 and 6.
    const ByteBlock block = slice.blockAt(2, 100);
    EXPECT_EQ(std::vector<std::uint8_t>(block.begin(), block.end()),
              (std::vector<std::uint8_t>{5, 6}));
    // A part that reaches past the source is cut at its end; one that starts past it is empty.
    EXPECT_EQ(SliceByteSource(whole, 8, 100).size(), 2U);
    EXPECT_EQ(SliceByteSource(whole, 20, 5).size(), 0U);
}

TEST(IsoBoxReader, ReadsEveryFormOfSize) {
    const Bytes bytes =
        joined({box("ftyp", Bytes(8, 0)), largeBox("moov", box("mvhd", Bytes(4, 0))),
                uuidBox(canonUuid(), Bytes(3, 0)), openBox("mdat", Bytes(5, 0))});
    const auto source = sourceOf(bytes);
    const IsoBoxReader reader(*source);
    const std::vector<IsoBox> top = reader.topLevel();
    ASSERT_EQ(typesOf(top), "ftyp;moov;uuid;mdat;");
    // largeBox writes the 8-byte basic header followed by a 64-bit size, so moov's content starts
    // 16 bytes after its start.
    EXPECT_EQ(top[1].contentStart - top[1].start, 16U);
    EXPECT_EQ(typesOf(reader.children(top[1])), "mvhd;");
    // The uuid box's content begins after its 16-byte extended type, leaving only the 3 content
    // bytes.
    EXPECT_EQ(top[2].contentSize(), 3U);
    ASSERT_TRUE(top[2].extendedType);
    EXPECT_TRUE(std::equal(canonUuid().begin(), canonUuid().end(), top[2].extendedType->begin()));
    // openBox stores size 0, which the reader takes to mean the box runs to the end of the source:
    // mdat ends at the last byte and holds the 5 bytes after its 8-byte header.
    EXPECT_EQ(top[3].end, bytes.size());
    EXPECT_EQ(top[3].contentSize(), 5U);

    // Each header is read as long as it is, and no further.
    const CountingSource counting(bytes);
    EXPECT_EQ(typesOf(IsoBoxReader(counting).topLevel()), "ftyp;moov;uuid;mdat;");
    // 8 for ftyp, 16 for the large moov header, 24 for the uuid header with its extended type and
    // 8 for mdat; no content is read, not even moov's child.
    EXPECT_EQ(counting.bytesRead, 8U + 16U + 24U + 8U);
}

TEST(IsoBoxReader, ABrokenBoxEndsTheListOfItsSiblings) {
    struct Case {
        const char* name;
        Bytes content;
        const char* types;
    };
    // In each layout "b" cannot be read: 100 bytes overrun prnt, 7 is under the 8-byte header, 5
    // bytes cannot hold a header, a 16-byte uuid box lacks room for its 24-byte header, and after
    // a size-0 box "b" lies inside "a".
    const Case cases[] = {
        {"past its parent", joined({box("a   ", {}), boxSized("b   ", 100, Bytes(8, 0))}), "a   ;"},
        {"smaller than its header", joined({box("a   ", {}), boxSized("b   ", 7, Bytes(8, 0))}),
         "a   ;"},
        {"a header cut short", joined({box("a   ", {}), Bytes{0, 0, 0, 9, 'b'}}), "a   ;"},
        {"a uuid box without its extended type",
         joined({box("a   ", {}), box("uuid", Bytes(8, 0))}), "a   ;"},
        {"size 0 takes the rest", joined({openBox("a   ", {}), box("b   ", {})}), "a   ;"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each layout goes inside a well-formed prnt box followed by next, so the top level still
        // lists both while prnt's children stop at "a   ".
        const Bytes bytes = box("prnt", c.content);
        const auto source = sourceOf(joined({bytes, box("next", {})}));
        const IsoBoxReader reader(*source);
        const std::vector<IsoBox> top = reader.topLevel();
        ASSERT_EQ(typesOf(top), "prnt;next;");
        EXPECT_EQ(typesOf(reader.children(top[0])), c.types);
    }
}

TEST(IsoBoxReader, ListsAtMostSoManyBoxes) {
    Bytes bytes;
    // Writes ten more empty boxes than maxBoxesPerParent; topLevel stops at the cap instead of
    // listing them all.
    for (std::size_t i = 0; i < maxBoxesPerParent + 10; ++i) {
        const Bytes empty = box("free", {});
        bytes.insert(bytes.end(), empty.begin(), empty.end());
    }
    const auto source = sourceOf(bytes);
    EXPECT_EQ(IsoBoxReader(*source).topLevel().size(), maxBoxesPerParent);
}

}  // namespace
}  // namespace kadrum
