/*
 * Checks findEmbeddedPreview against small camera files built in memory: TIFF-based raws made with
 * TiffBuilder, a RAF header and a CR3 box tree, each carrying synthetic JPEG streams whose frame
 * headers state their sizes. Tail lays those streams at the end of a TIFF file and gives each
 * one's distance from the end. jpegPair and jpegStrip pass that distance to TiffBuilder::nearEnd
 * so the entries point at the streams, and some tests then patch bytes at offsets worked out from
 * the directory layout. The tests pin which stream wins, its width, height and orientation, and
 * that cut, looping, oversized or foreign inputs give no preview without throwing. SparseSource
 * counts bytes read to check a size cap, and a corpus test runs over sample files when a corpus
 * directory is set.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <numeric>
#include <optional>
#include <string>
#include <vector>

#include "TempDir.h"
#include "TiffBuilder.h"
#include "base/Exception.h"
#include "common/Corpus.h"
#include "exif/bytes/ByteSource.h"
#include "exif/bytes/FileByteSource.h"
#include "exif/preview/EmbeddedPreview.h"

namespace kadrum {
namespace {

using Bytes = std::vector<std::uint8_t>;
using testing::TiffBuilder;

// TIFF field type 4 is LONG, an unsigned 32-bit value; entries written with it hold offsets and
// byte counts.
constexpr std::uint16_t formatLongValue = 4;
// Start-of-frame markers: 0xC0 opens a baseline frame and 0xC3 a lossless one, the only difference
// between a viewable preview and the raw stream in the first test.
constexpr std::uint8_t baselineFrame = 0xC0;
constexpr std::uint8_t losslessFrame = 0xC3;

// A little-endian TIFF block holding only an orientation.
Bytes orientationTiff(std::uint16_t orientation) {
    // 0x0112 is the TIFF Orientation tag; 1 to 8 are its valid values, which the orientation test
    // relies on.
    return TiffBuilder().shorts(0x0112, {orientation}).build();
}

// A JPEG stream that says it is `width` × `height` pixels; `padding` bytes of comment make
// streams of equal frames differ in length.
Bytes previewJpeg(std::uint16_t width, std::uint16_t height, std::size_t padding = 0,
                  std::uint8_t frameMarker = baselineFrame,
                  std::optional<std::uint16_t> ownOrientation = std::nullopt) {
    // The optional EXIF segment goes first so the stream carries its own orientation ahead of the
    // frame.
    std::vector<Bytes> segments;
    if (ownOrientation) {
        segments.push_back(testing::exifSegment(orientationTiff(*ownOrientation)));
    }
    // The comment segment is written even with zero padding, so streams of one frame differ only
    // through `padding`.
    segments.push_back(testing::segment(0xFE, Bytes(padding, 'c')));
    // Frame header: precision 8, height then width big-endian, one component with id 1, sampling
    // 0x11 and table 0; for 640 × 480 the size bytes are 0x01 0xE0 then 0x02 0x80.
    segments.push_back(testing::segment(
        frameMarker,
        {8, static_cast<std::uint8_t>(height >> 8), static_cast<std::uint8_t>(height),
         static_cast<std::uint8_t>(width >> 8), static_cast<std::uint8_t>(width), 1, 1, 0x11, 0}));
    return testing::jpegFile(segments);
}

// Streams laid one after the other as a tail behind a TIFF structure; `back(i)` is how far
// before the end stream i starts, as TiffBuilder::nearEnd counts.
struct Tail {
    // Streams in file order; the last one ends at the end of the built file.
    std::vector<Bytes> streams;

    Bytes bytes() const {
        Bytes all;
        for (const Bytes& s : streams) {
            all.insert(all.end(), s.begin(), s.end());
        }
        return all;
    }
    // The tail sits at the very end, so stream `index` starts the summed size of it and every
    // later stream before the end; for sizes 100, 200 and 50, back(0) is 350, back(1) 250 and
    // back(2) 50.
    std::uint32_t back(std::size_t index) const {
        std::size_t sum = 0;
        for (std::size_t i = index; i < streams.size(); ++i) {
            sum += streams[i].size();
        }
        return static_cast<std::uint32_t>(sum);
    }
    // Throws std::out_of_range for an index past the streams.
    std::uint32_t length(std::size_t index) const {
        return static_cast<std::uint32_t>(streams.at(index).size());
    }
};

// In-memory tests go through a MemoryByteSource, so they run the lookup without touching the
// filesystem.
std::optional<EmbeddedPreview> previewOf(const Bytes& bytes) {
    return findEmbeddedPreview(std::make_shared<const MemoryByteSource>(ByteBlock(bytes)));
}

Bytes bytesOf(const ByteBlock& block) {
    return {block.begin(), block.end()};
}

// A JPEGInterchangeFormat pair pointing at tail stream `index`.
TiffBuilder& jpegPair(TiffBuilder& builder, const Tail& tail, std::size_t index) {
    // 0x0201 and 0x0202 are JPEGInterchangeFormat and its length; nearEnd turns the distance from
    // the end into an offset once the tail is attached.
    return builder.nearEnd(0x0201, formatLongValue, 1, tail.back(index))
        .longValue(0x0202, tail.length(index));
}

// A single strip with `compression` holding tail stream `index`.
TiffBuilder& jpegStrip(TiffBuilder& builder, const Tail& tail, std::size_t index,
                       std::uint16_t compression) {
    // Tags 0x0103, 0x0111 and 0x0117 are Compression, StripOffsets and StripByteCounts, each with
    // one value so there is a single strip.
    return builder.shorts(0x0103, {compression})
        .nearEnd(0x0111, formatLongValue, 1, tail.back(index))
        .longValue(0x0117, tail.length(index));
}

// The 1600 × 1200 strip in directory 2 is expected to win. The larger 4000 × 3000 stream is
// lossless and must be passed over, and directories reached through the chain, SubIFDs (0x014A)
// and the EXIF pointer (0x8769) all take part.
TEST(EmbeddedPreview, TheLargestOfThePreviewsInEveryDirectoryWins) {
    // A thumbnail in the first directory, a mid-size one in the chain's second, the largest as
    // a strip in a sub-directory, a lossless frame of raw data larger still, and one pair in
    // the EXIF directory.
    const Tail tail{{previewJpeg(160, 120), previewJpeg(640, 480), previewJpeg(1600, 1200),
                     previewJpeg(4000, 3000, 0, losslessFrame), previewJpeg(320, 240)}};
    TiffBuilder builder;
    // Directory 0 links SubIFDs to directory 2 and EXIF to directory 4. Directory 4 in turn links
    // directory 3, so the lossless stream is two steps down.
    jpegPair(builder, tail, 0).shorts(0x0112, {1}).pointer(0x014A, 2).pointer(0x8769, 4);
    builder.directory();  // 1: the chain's second, linked below
    jpegPair(builder, tail, 1);
    builder.directory();  // 2: sub-directory with the largest strip
    jpegStrip(builder, tail, 2, 6);
    builder.directory();  // 3: raw data
    jpegStrip(builder, tail, 3, 7);
    builder.directory();  // 4: EXIF
    jpegPair(builder, tail, 4).pointer(0x014A, 3);
    Bytes file = builder.tail(tail.bytes()).build();
    // TiffBuilder ends every directory's chain; link the first to the second.
    const std::size_t firstEnd = 8 + 2 + 12 * 5;
    const std::size_t second = firstEnd + 4;
    // Only the low byte is written: the file is little-endian, and 74 fits in one byte while the
    // upper three stay zero.
    file[firstEnd] = static_cast<std::uint8_t>(second);

    const auto preview = previewOf(file);
    ASSERT_TRUE(preview);
    EXPECT_EQ(bytesOf(preview->jpeg), tail.streams[2]);
    EXPECT_EQ(preview->width, 1600);
    EXPECT_EQ(preview->height, 1200);
    EXPECT_EQ(preview->orientation, 1);

    // Without the strip, the chain's second directory holds the largest.
    Bytes withoutStrip = file;
    // Directory 1 holds two inline entries, so directory 2 starts at 74 + 2 + 24 + 4 = 104;
    // zeroing the low byte of its count drops its three entries, since the high byte is already
    // zero.
    const std::size_t stripDirectory = second + 2 + 12 * 2 + 4;
    withoutStrip[stripDirectory] = 0;  // no entries
    // Left are 160 × 120, 640 × 480, the lossless frame and 320 × 240; the 640 × 480 from
    // directory 1 is expected.
    const auto next = previewOf(withoutStrip);
    ASSERT_TRUE(next);
    EXPECT_EQ(bytesOf(next->jpeg), tail.streams[1]);
}

TEST(EmbeddedPreview, EqualFramesAreToldApartByTheirBytes) {
    // Both streams state 640 × 480; with 10 and 900 bytes of padding the second is longer, and it
    // is the one expected to win.
    const Tail tail{{previewJpeg(640, 480, 10), previewJpeg(640, 480, 900)}};
    TiffBuilder builder;
    jpegPair(builder, tail, 0).pointer(0x014A, 1);
    builder.directory();
    jpegPair(builder, tail, 1);
    const auto preview = previewOf(builder.tail(tail.bytes()).build());
    ASSERT_TRUE(preview);
    EXPECT_EQ(bytesOf(preview->jpeg), tail.streams[1]);
}

TEST(EmbeddedPreview, OnlyASingleStripWithJpegCompressionIsAPreview) {
    struct Case {
        const char* name;
        std::uint16_t compression;
        bool twoStrips;
        bool found;
    };
    // Compression 6 and 7 count as JPEG strips and 1 does not, while a strip count of two rules
    // out even compression 7.
    for (const Case& c :
         {Case{"old JPEG", 6, false, true}, Case{"JPEG", 7, false, true},
          Case{"uncompressed", 1, false, false}, Case{"two strips", 7, true, false}}) {
        SCOPED_TRACE(c.name);
        const Tail tail{{previewJpeg(800, 600)}};
        TiffBuilder builder;
        builder.shorts(0x0103, {c.compression});
        if (c.twoStrips) {
            // With a count of two, both fields' values lie outside the entry; only the count
            // matters for the expected refusal.
            builder.rawField(0x0111, formatLongValue, 2, 8).rawField(0x0117, formatLongValue, 2, 8);
        } else {
            // The byte count is written as SHORT here, so a single strip's length is expected to
            // be read in either integer type.
            builder.nearEnd(0x0111, formatLongValue, 1, tail.back(0))
                .shorts(0x0117, {static_cast<std::uint16_t>(tail.length(0))});
        }
        const auto preview = previewOf(builder.tail(tail.bytes()).build());
        ASSERT_EQ(preview.has_value(), c.found);
        if (c.found) {
            EXPECT_EQ(bytesOf(preview->jpeg), tail.streams[0]);
        }
    }
}

// The TIFF variants of raw files, told by their first four bytes.
TEST(EmbeddedPreview, EveryTiffHeaderOfTheRawKindsIsRead) {
    struct Case {
        const char* name;
        bool bigEndian;
        std::uint8_t third;
        std::uint8_t fourth;
        bool found;
    };
    // Only bytes 2 and 3 are overwritten after building, so each case keeps the byte-order mark
    // the builder wrote; a version of 43 is expected to be refused.
    for (const Case& c : {Case{"II*", false, 42, 0, true}, Case{"MM*", true, 0, 42, true},
                          Case{"IIRO", false, 'R', 'O', true}, Case{"IIRS", false, 'R', 'S', true},
                          Case{"MMOR", true, 'O', 'R', true}, Case{"IIU", false, 'U', 0, true},
                          Case{"II other", false, 43, 0, false}}) {
        SCOPED_TRACE(c.name);
        const Tail tail{{previewJpeg(320, 200)}};
        TiffBuilder builder;
        if (c.bigEndian) {
            builder.bigEndian();
        }
        // Orientation 6 must be read in both byte orders and under every accepted header.
        jpegPair(builder, tail, 0).shorts(0x0112, {6});
        Bytes file = builder.tail(tail.bytes()).build();
        file[2] = c.third;
        file[3] = c.fourth;
        const auto preview = previewOf(file);
        ASSERT_EQ(preview.has_value(), c.found);
        if (c.found) {
            EXPECT_EQ(bytesOf(preview->jpeg), tail.streams[0]);
            EXPECT_EQ(preview->orientation, 6);
        }
    }
}

TEST(EmbeddedPreview, Rw2JpgFromRawIsAPreview) {
    // The stream carries its own orientation 8 in an EXIF segment.
    const Bytes jpeg = previewJpeg(1920, 1080, 0, baselineFrame, 8);
    TiffBuilder builder;
    // Tag 0x002E holds the whole JPEG inline as UNDEFINED bytes, while the strip offset 0xFFFFFFFF
    // and a byte count near 20 MB point nowhere valid. The preview must therefore come from 0x002E
    // alone.
    builder.undefined(0x002E, jpeg).longValue(0x0111, 0xFFFFFFFF).longValue(0x0117, 20511792);
    Bytes file = builder.build();
    // The little-endian header already has byte 3 at zero, so setting byte 2 gives the "IIU"
    // header.
    file[2] = 'U';
    const auto preview = previewOf(file);
    ASSERT_TRUE(preview);
    EXPECT_EQ(bytesOf(preview->jpeg), jpeg);
    EXPECT_EQ(preview->width, 1920);
    // The raw names no orientation; the preview's own is taken.
    EXPECT_EQ(preview->orientation, 8);
}

TEST(EmbeddedPreview, TheRawsOrientationComesBeforeThePreviewsOwn) {
    struct Case {
        const char* name;
        std::optional<std::uint16_t> raw;
        std::optional<std::uint16_t> own;
        std::uint16_t expected;
    };
    // Only raw values 1–8 take precedence, so 9 falls through to the preview's own 5. A raw 0 with
    // no own value falls back to 1, as does having neither.
    for (const Case& c : {Case{"raw's", 6, 3, 6}, Case{"preview's", std::nullopt, 3, 3},
                          Case{"none", std::nullopt, std::nullopt, 1},
                          Case{"raw's out of range", 9, 5, 5}, Case{"zero", 0, std::nullopt, 1}}) {
        SCOPED_TRACE(c.name);
        const Tail tail{{previewJpeg(300, 200, 0, baselineFrame, c.own)}};
        TiffBuilder builder;
        jpegPair(builder, tail, 0);
        if (c.raw) {
            builder.shorts(0x0112, {*c.raw});
        }
        const auto preview = previewOf(builder.tail(tail.bytes()).build());
        ASSERT_TRUE(preview);
        EXPECT_EQ(preview->orientation, c.expected);
    }
}

// A RAF file: its name, then big-endian the offset and the length of its JPEG at byte 84.
Bytes rafFile(const Bytes& jpeg, std::uint32_t offset, std::uint32_t length) {
    // The name takes the start, and zero padding runs to byte 84, where offset and length follow
    // as two big-endian 32-bit words ending at 92.
    const std::string signature = "FUJIFILMCCD-RAW 0201FF383501";
    Bytes file(signature.begin(), signature.end());
    file.resize(84, 0);
    for (const std::uint32_t value : {offset, length}) {
        for (int shift = 24; shift >= 0; shift -= 8) {
            file.push_back(static_cast<std::uint8_t>(value >> shift));
        }
    }
    // Padding to 148 puts the JPEG at offset 148, the value the test passes as the correct offset.
    file.resize(148, 0);
    file.insert(file.end(), jpeg.begin(), jpeg.end());
    return file;
}

TEST(EmbeddedPreview, RafGivesTheJpegItsHeaderPointsTo) {
    const Bytes jpeg = previewJpeg(1600, 1067, 0, baselineFrame, 6);
    const auto length = static_cast<std::uint32_t>(jpeg.size());
    const auto preview = previewOf(rafFile(jpeg, 148, length));
    ASSERT_TRUE(preview);
    EXPECT_EQ(bytesOf(preview->jpeg), jpeg);
    EXPECT_EQ(preview->orientation, 6);

    // A length past the end is cut there.
    for (const std::uint32_t size : {length + 1, std::uint32_t{0xFFFFFFFF}}) {
        // A length one byte past the end or 0xFFFFFFFF is expected to be clamped to the file end
        // and still give the full stream, unlike the TIFF and CR3 cases, where such lengths are
        // refused.
        const auto cut = previewOf(rafFile(jpeg, 148, size));
        ASSERT_TRUE(cut);
        EXPECT_EQ(bytesOf(cut->jpeg), jpeg);
    }
    // Refused: an offset one byte into the stream, one beyond the file, one inside the header at
    // byte 20, and a zero length.
    for (const auto& [offset, size] : {std::pair<std::uint32_t, std::uint32_t>{149, length},
                                       {0xFFFFFFFF, length},
                                       {20, length},
                                       {148, 0}}) {
        SCOPED_TRACE(std::to_string(offset) + " " + std::to_string(size));
        EXPECT_FALSE(previewOf(rafFile(jpeg, offset, size)));
    }
}

// An ISO base media box: its 32-bit size, its type, its content.
Bytes isoBox(const std::string& type, const Bytes& content,
             std::optional<std::uint32_t> size = std::nullopt) {
    // An explicit `size` stores a size that need not match the content, as the PRVW box needs; by
    // default it is 8 header bytes plus the content.
    const std::uint32_t stored = size.value_or(static_cast<std::uint32_t>(8 + content.size()));
    Bytes box;
    for (int shift = 24; shift >= 0; shift -= 8) {
        box.push_back(static_cast<std::uint8_t>(stored >> shift));
    }
    box.insert(box.end(), type.begin(), type.end());
    box.insert(box.end(), content.begin(), content.end());
    return box;
}

Bytes uuidBox(const Bytes& extendedType, const Bytes& content) {
    // The 16-byte extended type precedes the content inside a "uuid" box.
    Bytes all = extendedType;
    all.insert(all.end(), content.begin(), content.end());
    return isoBox("uuid", all);
}

void appendBigEndian(Bytes& bytes, std::uint32_t value, int size) {
    // Writes the low `size` bytes of `value`, most significant first; 1620 with size 2 gives 0x06
    // 0x54.
    for (int shift = 8 * (size - 1); shift >= 0; shift -= 8) {
        bytes.push_back(static_cast<std::uint8_t>(value >> shift));
    }
}

// A CR3 file: `ftyp`, `moov` with Canon's metadata box holding the first directory, the preview
// box with its `PRVW` box (whose stored size writers get wrong), and `mdat`.
Bytes cr3File(const Bytes& jpeg, std::uint16_t orientation, std::uint32_t storedLength) {
    // The two 16-byte extended types that mark the metadata box and the preview box.
    const Bytes canonMetadata = {0x85, 0xc0, 0xb6, 0x87, 0x82, 0x0f, 0x11, 0xe0,
                                 0x81, 0x11, 0xf4, 0xce, 0x46, 0x2b, 0x6a, 0x48};
    const Bytes canonPreview = {0xea, 0xf4, 0x2b, 0x5e, 0x1c, 0x98, 0x4b, 0x88,
                                0xb9, 0xfb, 0xb7, 0xdc, 0x40, 0x6e, 0x4d, 0x16};
    Bytes prvw = {0, 0, 0, 0, 0, 1};
    // Width 1620 and height 1080 follow six leading bytes, then a 1 and the stored JPEG length,
    // then the JPEG itself.
    appendBigEndian(prvw, 1620, 2);
    appendBigEndian(prvw, 1080, 2);
    appendBigEndian(prvw, 1, 2);
    appendBigEndian(prvw, storedLength, 4);
    prvw.insert(prvw.end(), jpeg.begin(), jpeg.end());
    Bytes preview = {0, 0, 0, 0, 0, 0, 0, 1};
    // The box's stored size is a fixed value unrelated to its content, so the reader has to go by
    // the length field inside.
    const Bytes prvwBox = isoBox("PRVW", prvw, 0x0005adfd);
    preview.insert(preview.end(), prvwBox.begin(), prvwBox.end());

    Bytes file = isoBox("ftyp", {'c', 'r', 'x', ' ', 0, 0, 0, 1, 'c', 'r', 'x', ' '});
    // The orientation sits in a CMT1 box inside the metadata uuid box inside moov; the preview
    // uuid box is a top-level sibling between moov and mdat.
    for (const Bytes& box :
         {isoBox("moov", uuidBox(canonMetadata, isoBox("CMT1", orientationTiff(orientation)))),
          uuidBox(canonPreview, preview), isoBox("mdat", Bytes(16, 0))}) {
        file.insert(file.end(), box.begin(), box.end());
    }
    return file;
}

TEST(EmbeddedPreview, Cr3GivesThePreviewOfItsPreviewBox) {
    const Bytes jpeg = previewJpeg(1620, 1080, 0, baselineFrame, 3);
    const auto length = static_cast<std::uint32_t>(jpeg.size());
    // The file's orientation 8 differs from the stream's own 3, so the test tells which one is
    // taken.
    const auto preview = previewOf(cr3File(jpeg, 8, length));
    ASSERT_TRUE(preview);
    EXPECT_EQ(bytesOf(preview->jpeg), jpeg);
    EXPECT_EQ(preview->width, 1620);
    // The first directory's orientation, not the preview's own.
    EXPECT_EQ(preview->orientation, 8);

    // Unlike RAF, a stored length that runs past the end of the file, 0xFFFFFFFF or zero gives no
    // preview.
    for (const std::uint32_t stored : {length + 1000, std::uint32_t{0xFFFFFFFF}, 0u}) {
        EXPECT_FALSE(previewOf(cr3File(jpeg, 8, stored))) << stored;
    }
}

TEST(EmbeddedPreview, HostileOffsetsAndLengthsGiveNoPreview) {
    const Bytes jpeg = previewJpeg(640, 480);
    const auto length = static_cast<std::uint32_t>(jpeg.size());
    struct Case {
        const char* name;
        std::uint32_t back;    // how far before the end the offset points; 0: at the end
        std::uint32_t length;  // the stored length
    };
    // With the stream as the whole tail, a back equal to its length starts at its first byte. "one
    // byte short" starts one byte in and overruns the end by one, and "not a JPEG" takes only the
    // final two bytes.
    for (const Case& c : {Case{"at the end", 0, length}, Case{"one byte short", length - 1, length},
                          Case{"length past the end", length, length + 1},
                          Case{"length of 4 GiB", length, 0xFFFFFFFF}, Case{"no bytes", length, 0},
                          Case{"not a JPEG", length - 2, 2}}) {
        SCOPED_TRACE(c.name);
        TiffBuilder builder;
        builder.nearEnd(0x0201, formatLongValue, 1, c.back).longValue(0x0202, c.length);
        EXPECT_FALSE(previewOf(builder.tail(jpeg).build()));
    }
    // An offset of 0xFFFFFFF0 lies far past the file, and adding the length to it would overflow
    // 32 bits; no preview is expected.
    TiffBuilder beyond;
    beyond.longValue(0x0201, 0xFFFFFFF0).longValue(0x0202, length);
    EXPECT_FALSE(previewOf(beyond.tail(jpeg).build()));
}

TEST(EmbeddedPreview, LoopsAndFloodsOfDirectoriesEnd) {
    const Tail tail{{previewJpeg(640, 480)}};
    TiffBuilder builder;
    // The first directory points to itself as its own sub-directory and EXIF directory, and
    // a sub-directory of many pointers back to it.
    jpegPair(builder, tail, 0).pointer(0x014A, 0).pointer(0x8769, 1);
    // Directory 1, reached through the EXIF pointer, claims 60000 sub-directory offsets while only
    // 256 bytes of data back them.
    builder.directory().entry(0x014A, formatLongValue, 60000, Bytes(4 * 64, 0));
    Bytes file = builder.tail(tail.bytes()).build();
    // The chain's next pointer of the first directory back to itself.
    const std::size_t firstEnd = 8 + 2 + 12 * 4;
    file[firstEnd] = 8;
    // Despite the loops, the lookup must end and still find the one stream.
    const auto preview = previewOf(file);
    ASSERT_TRUE(preview);
    EXPECT_EQ(bytesOf(preview->jpeg), tail.streams[0]);
}

TEST(EmbeddedPreview, OtherFilesHaveNone) {
    const Bytes jpeg = previewJpeg(640, 480);
    const Bytes ftyp = {0, 0, 0, 0x18, 'f', 't', 'y', 'p', 'h', 'e', 'i', 'c'};
    const Bytes png = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    // A plain JPEG, an ISO file with a "heic" brand, a PNG signature, empty input, a lone
    // byte-order mark and a header with no directory are all expected to give nothing.
    for (const Bytes& bytes : {jpeg, ftyp, png, Bytes{}, Bytes{'I', 'I'}, Bytes{'I', 'I', 42, 0}}) {
        EXPECT_FALSE(previewOf(bytes));
    }
}

TEST(EmbeddedPreview, EveryCutOfARawEndsCleanly) {
    // Stream 1 is last in the file, so every shorter cut truncates it; only the thumbnail, stream
    // 0, can survive a cut.
    const Tail tail{{previewJpeg(160, 120, 0, baselineFrame, 3), previewJpeg(640, 480)}};
    TiffBuilder builder;
    jpegPair(builder, tail, 0).shorts(0x0112, {5}).pointer(0x014A, 1);
    builder.directory();
    jpegStrip(builder, tail, 1, 7);
    const Bytes file = builder.tail(tail.bytes()).build();
    ASSERT_TRUE(previewOf(file));
    // Cuts run from 0 to one short of the full length. A throw at any cut fails the test, while
    // giving no preview passes as well as giving the thumbnail.
    for (std::size_t cut = 0; cut < file.size(); ++cut) {
        const Bytes part(file.begin(), file.begin() + static_cast<std::ptrdiff_t>(cut));
        const auto preview = previewOf(part);
        if (preview) {
            EXPECT_EQ(bytesOf(preview->jpeg), tail.streams[0]) << cut;
        }
    }
}

// A source of `size` bytes, zero but for a block at its start, that counts what is read.
class SparseSource final : public ByteSource {
  public:
    // The source reports `size` bytes but holds only `start`; reads past it yield zeros.
    SparseSource(Bytes start, std::uint64_t size) : m_start(std::move(start)), m_size(size) {}

    std::uint64_t size() const noexcept override { return m_size; }
    // An offset at or past the size returns 0, and a read that straddles the end returns only the
    // bytes before it; every returned byte adds to the count.
    std::size_t readAt(std::uint64_t offset, std::span<std::uint8_t> into) const override {
        const std::uint64_t available = offset < m_size ? m_size - offset : 0;
        const auto count =
            static_cast<std::size_t>(std::min<std::uint64_t>(into.size(), available));
        for (std::size_t i = 0; i < count; ++i) {
            const std::uint64_t at = offset + i;
            into[i] = at < m_start.size() ? m_start[static_cast<std::size_t>(at)] : 0;
        }
        m_read += count;
        return count;
    }
    std::uint64_t bytesRead() const { return m_read; }

  private:
    Bytes m_start;
    std::uint64_t m_size;
    // Mutable because readAt is const yet must record each read.
    mutable std::uint64_t m_read = 0;
};

TEST(EmbeddedPreview, APreviewOver64MiBIsRefusedAndOnlyWhatIsNeededIsRead) {
    // A small preview and one that says it runs for 65 MiB, whose frame is larger.
    const Tail tail{{previewJpeg(160, 120), previewJpeg(8000, 6000)}};
    TiffBuilder builder;
    // The pair and a compression-7 strip share directory 0, and on frame size the strip's 8000 ×
    // 6000 would win.
    jpegPair(builder, tail, 0).nearEnd(0x0111, formatLongValue, 1, tail.back(1));
    // The strip claims 65 << 20 = 68157440 bytes, which fits inside the 100 MiB source, so only
    // the size cap can rule it out, not the file end.
    builder.shorts(0x0103, {7}).longValue(0x0117, (std::uint32_t{65} << 20));
    const Bytes start = builder.tail(tail.bytes()).build();
    const auto source = std::make_shared<const SparseSource>(start, std::uint64_t{100} << 20);
    const auto preview = findEmbeddedPreview(source);
    ASSERT_TRUE(preview);
    EXPECT_EQ(bytesOf(preview->jpeg), tail.streams[0]);
    // Under 65536 bytes read in all shows the 65 MiB strip is refused without being read.
    EXPECT_LT(source->bytesRead(), 64u << 10);
}

TEST(EmbeddedPreview, AFileIsReadByItsPath) {
    const testing::TempDir dir;
    const Tail tail{{previewJpeg(640, 480)}};
    TiffBuilder builder;
    jpegPair(builder, tail, 0);
    const Bytes file = builder.tail(tail.bytes()).build();
    const std::string path = dir / "photo.nef";
    // The temporary stream is flushed and closed at the end of this statement, before the lookup
    // opens the file.
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(file.data()),
               static_cast<std::streamsize>(file.size()));
    const auto preview = findEmbeddedPreview(path);
    ASSERT_TRUE(preview);
    EXPECT_EQ(bytesOf(preview->jpeg), tail.streams[0]);
    // Malformed content gives no preview, but a path that can't be opened is expected to throw
    // Exception.
    EXPECT_THROW(findEmbeddedPreview(dir / "missing.nef"), Exception);
}

// The sample raw files: RAF and RW2 carry real previews; the CR2, DNG and CR3 samples hold
// placeholder text where their pictures would be. Every file of the folders ends cleanly.
TEST(EmbeddedPreviewCorpus, SampleRawFilesGiveTheirPreviews) {
    // A null directory, or one without "formats", skips the test instead of failing it.
    const char* corpus = kadrum::testing::CorpusDirectory();
    const std::filesystem::path formats =
        corpus == nullptr ? std::filesystem::path() : std::filesystem::path(corpus) / "formats";
    if (corpus == nullptr || !std::filesystem::is_directory(formats)) {
        GTEST_SKIP() << "no corpus of camera files (KADRUM_CORPUS)";
    }
    struct Sample {
        const char* path;
        bool hasPreview;
    };
    // The first two samples must give a JPEG opening with the FF D8 start-of-image marker, a
    // positive width and orientation 1; the last two must give none.
    for (const Sample& s :
         {Sample{"exiftool-t/FujiFilm.raf", true}, Sample{"exiftool-t/Panasonic.rw2", true},
          Sample{"exiftool-t/CanonRaw.cr2", false}, Sample{"exiftool-t/DNG.dng", false}}) {
        SCOPED_TRACE(s.path);
        const auto preview = findEmbeddedPreview((formats / s.path).string());
        ASSERT_EQ(preview.has_value(), s.hasPreview);
        if (preview) {
            EXPECT_EQ(preview->jpeg.bytes()[0], 0xFF);
            EXPECT_EQ(preview->jpeg.bytes()[1], 0xD8);
            EXPECT_GT(preview->width, 0);
            EXPECT_EQ(preview->orientation, 1);
        }
    }
    // No regular file under "formats" or "mei" may throw, and a missing folder is skipped; the
    // final count check keeps an empty corpus from passing silently.
    int files = 0;
    // corpus is non-null here because GTEST_SKIP above returns from the test.
    for (const auto& folder : {formats, std::filesystem::path(corpus) / "mei"}) {
        if (!std::filesystem::is_directory(folder)) {
            continue;
        }
        for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
            if (entry.is_regular_file()) {
                SCOPED_TRACE(entry.path().string());
                EXPECT_NO_THROW(findEmbeddedPreview(entry.path().string()));
                ++files;
            }
        }
    }
    EXPECT_GT(files, 0);
}

}  // namespace
}  // namespace kadrum
