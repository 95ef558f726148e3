/*
 * Tests how TimgData and JpegSectionScanner split a JPEG file into segments: which are kept as
 * sections, which becomes the EXIF section, and what status, date and section count a read leaves.
 * Small helpers build each segment kind with testing::segment and exifSegment, jpegFile joins them
 * into a file, and readJpeg reads that file through a temporary path. Layouts runs a table of
 * files through the full reader. The later tests check the kept entries and their bytes, the caps
 * on their number, and how the scanner pauses at each segment that becomes the EXIF one.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "JpegReading.h"
#include "TiffBuilder.h"
#include "exif/bytes/ByteSource.h"
#include "exif/jpeg/JpegSectionScanner.h"

namespace kadrum {
namespace {

using testing::exifSegment;
using testing::jpegFile;
using testing::readJpeg;
using testing::segment;
using testing::TiffBuilder;

using Bytes = std::vector<std::uint8_t>;

// The date that exif() stores; a case that expects it shows the EXIF block was walked as far as
// that entry.
const std::string shot = "2005:06:07 08:00:00";

Bytes exif() {
    return exifSegment(TiffBuilder().ascii(0x9003, shot).build());
}
// Each helper returns one whole segment from segment(marker, payload), with a payload just long
// enough for its kind to be recognized.
Bytes app0() {
    return segment(0xE0, {'J', 'F', 'I', 'F', 0, 1, 1, 0, 0, 1, 0, 1, 0, 0});
}
Bytes dqt() {
    return segment(0xDB, Bytes(65, 1));
}
Bytes sof() {
    return segment(0xC0, {8, 0, 16, 0, 16, 1, 1, 0x11, 0});
}
Bytes comment() {
    return segment(0xFE, {'h', 'i'});
}
Bytes xmp() {
    return segment(0xE1, {'h', 't', 't', 'p', ':', '/', '/', 'n', 's', 0});
}
Bytes iptc() {
    return segment(0xED, {'P', 'h', 'o', 't', 'o', 's', 'h', 'o', 'p', 0});
}
Bytes joined(std::vector<Bytes> parts) {
    Bytes all;
    for (const Bytes& part : parts) {
        all.insert(all.end(), part.begin(), part.end());
    }
    return all;
}
// Drops the last drop bytes to model a file that ends early; callers keep drop no larger than the
// size.
Bytes cut(Bytes bytes, std::size_t drop) {
    bytes.resize(bytes.size() - drop);
    return bytes;
}

struct LayoutCase {
    const char* name;
    Bytes file;
    bool result;
    bool hasExif;
    std::string status;
    std::string date;
    int sectionCount;
};

TEST(JpegSections, Layouts) {
    // "Exix" in place of the EXIF header text makes the header check fail.
    const Bytes wrongHeader = segment(0xE1, {'E', 'x', 'i', 'x', 0, 0, 'I', 'I', 42, 0});
    // The byte-order mark mixes "I" and "M", so neither byte order matches.
    const Bytes wrongOrder = segment(0xE1, {'E', 'x', 'i', 'f', 0, 0, 'I', 'M', 42, 0});
    // Stored lengths of 0 and 1 are shorter than the two length bytes they include, so the segment
    // cannot be read.
    const Bytes lengthZero = {0xFF, 0xFE, 0x00, 0x00};
    const Bytes lengthOne = {0xFF, 0xFE, 0x00, 0x01};
    const Bytes oversized = exifSegment(TiffBuilder().ascii(0x9003, shot).build());
    // The first directory's offset lies far past the end of the few bytes in this block.
    const Bytes badFirstDirectory =
        segment(0xE1, {'E', 'x', 'i', 'f', 0, 0, 'I', 'I', 42, 0, 0xF0, 0, 0, 0});
    // A first directory claiming 0x1000 entries in a block too short for them.
    const Bytes illegallySized =
        segment(0xE1, {'E', 'x', 'i', 'f', 0, 0, 'I', 'I', 42, 0, 8, 0, 0, 0, 0, 0x10});
    // The counts follow the cases: with no metadata segment among the first four the read fails,
    // an APP1 in sixth place is not kept, and a broken length after the EXIF segment keeps only
    // that segment yet fails the read.
    const LayoutCase cases[] = {
        {"APP1 first", jpegFile({exif()}), true, true, "<none>", shot, 2},
        {"APP0 then APP1", jpegFile({app0(), exif()}), true, true, "<none>", shot, 3},
        {"comment only", jpegFile({comment()}), true, false, "<none>", "", 2},
        {"IPTC only", jpegFile({iptc()}), true, false, "<none>", "", 2},
        {"no metadata", jpegFile({app0(), dqt()}), false, false, "Not an EXIF file", "", 3},
        {"APP1 fifth without metadata before it", jpegFile({app0(), dqt(), dqt(), sof(), exif()}),
         false, false, "Not an EXIF file", "", 5},
        {"APP1 fifth with a comment among the first four",
         jpegFile({app0(), comment(), dqt(), sof(), exif()}), true, true, "<none>", shot, 6},
        {"APP1 sixth is dropped", jpegFile({app0(), comment(), dqt(), dqt(), sof(), exif()}), true,
         false, "<none>", "", 6},
        {"second APP1 dropped", jpegFile({exif(), xmp(), comment()}), true, true, "<none>", shot,
         3},
        // An APP1 of another kind is the EXIF section only until one with the EXIF header comes.
        {"non-EXIF APP1 first", jpegFile({xmp(), exif()}), true, true, "<none>", shot, 3},
        {"non-EXIF APP1s first", jpegFile({xmp(), xmp(), exif(), exif()}), true, true, "<none>",
         shot, 3},
        {"wrong EXIF header", jpegFile({wrongHeader}), true, true, "<none>", "", 2},
        {"wrong byte order", jpegFile({wrongOrder}), true, true, "<none>", "", 2},
        {"segment length 0", jpegFile({exif(), lengthZero}), false, false, "Not an EXIF file", "",
         1},
        {"segment length 1", jpegFile({exif(), lengthOne}), false, false, "Not an EXIF file", "",
         1},
        {"header message kept when the read fails", jpegFile({wrongHeader, lengthZero}), false,
         false, "Incorrect Exif header", "", 1},
        {"alignment message kept when the read fails", jpegFile({wrongOrder, lengthZero}), false,
         false, "Invalid Exif alignment marker", "", 1},
        {"directory message kept when the read fails", jpegFile({illegallySized, lengthZero}),
         false, false, "Illegally sized directory", "", 1},
        {"illegally sized first directory", jpegFile({illegallySized}), true, true, "<none>", "",
         2},
        {"first directory outside the block", jpegFile({badFirstDirectory}), false, false,
         "Not an EXIF file", "", 1},
        {"file cut in the EXIF segment", cut(jpegFile({exif()}, false), 5), false, false,
         "Not an EXIF file", "", 1},
        {"file cut after the EXIF segment", cut(jpegFile({exif(), comment()}, false), 1), true,
         true, "<none>", shot, 2},
        {"fill bytes before a marker", joined({{0xFF, 0xD8, 0xFF, 0xFF, 0xFF}, cut(exif(), 0)}),
         true, true, "<none>", shot, 1},
        {"end of file after the start", {0xFF, 0xD8}, false, false, "Not an EXIF file", "", 0},
    };
    for (const LayoutCase& c : cases) {
        SCOPED_TRACE(c.name);
        const auto read = readJpeg(c.file);
        EXPECT_EQ(read.result, c.result);
        // HasExif is only compared after a successful read, so every failed case expects false.
        EXPECT_EQ(read.result && read.reader->HasExif(), c.hasExif);
        // The status cases show that a message set while parsing the EXIF block stays after a
        // later broken segment fails the read.
        EXPECT_EQ(read.reader->StatusText, c.status);
        EXPECT_EQ(read.dateText(), c.date);
        EXPECT_EQ(read.reader->SectionCount, c.sectionCount);
    }
}

TEST(JpegSections, KeepsSegmentsAndTheirRoles) {
    // Six segments plus the SOS entry would make seven, but the XMP APP1 after the EXIF one is
    // dropped; the kept order is APP0 0, EXIF 1, comment 2, IPTC 3, comment 4, SOS 5.
    const auto read = readJpeg(jpegFile({app0(), exif(), comment(), iptc(), xmp(), comment()}));
    ASSERT_TRUE(read.result);
    const TimgData& reader = *read.reader;
    EXPECT_EQ(reader.SectionCount, 6);  // the second APP1 gave its entry back; SOS is kept
    EXPECT_EQ(reader.JfifSection, 0u);
    EXPECT_EQ(reader.ExifSection, 1u);
    EXPECT_EQ(reader.CommentSection, 4u);  // the later comment replaces the earlier one
    EXPECT_EQ(reader.IptcSection, 3u);
    EXPECT_NE(reader.IptcInfo, nullptr);
    const tSection& exifEntry = reader.Sections[1];
    EXPECT_EQ(exifEntry.Marker, 0xE1);
    // The whole segment is present, so the stored length equals the bytes held.
    EXPECT_EQ(exifEntry.Size, static_cast<int>(exifEntry.Data.size()));
    const Bytes stored = exif();
    // The entry starts at the segment's two length bytes while exif() also holds the 0xFF and
    // marker bytes, so entry offset 2 and segment offset 4 both mark the payload.
    EXPECT_EQ(Bytes(exifEntry.Data.begin() + 2, exifEntry.Data.end()),
              Bytes(stored.begin() + 4, stored.end()));
    EXPECT_EQ(reader.Sections[5].Marker, 0xDA);
}

// The walk reads the EXIF segment where the section keeps it, not a copy of it.
TEST(JpegSections, ExifBlockSharesTheSegmentBytes) {
    const auto read = readJpeg(jpegFile({app0(), exif()}));
    ASSERT_TRUE(read.result);
    const TimgData& reader = *read.reader;
    ASSERT_EQ(reader.ExifSection, 1u);
    const ByteBlock& segmentBytes = reader.Sections[1].Data;
    EXPECT_EQ(reader.DataBlock.memory().bytes().data(), segmentBytes.bytes().data());
    // The equal sizes show the block spans the whole section entry, not a part of it.
    EXPECT_EQ(reader.DataBlock.size(), segmentBytes.size());
    ASSERT_NE(reader.ExifInfo, nullptr);
    EXPECT_EQ(reader.ExifInfo->DataBlock.memory().bytes().data(), segmentBytes.bytes().data());
}

// A segment that the end of the file cuts short keeps its length bytes and what the file holds.
TEST(JpegSections, SegmentCutShortKeepsOnlyItsBytes) {
    const Bytes last = segment(0xFE, Bytes(40, 7));
    struct Case {
        std::size_t drop;
        std::size_t kept;
    };
    // On the file, last is FF FE, the length 00 2A (42), then 40 bytes of 7: dropping 0 keeps 42
    // bytes, 1 keeps 41, 39 keeps the length plus one 7 (3), and all 40 leave the 2 length bytes.
    const Case cases[] = {{0, 42}, {1, 41}, {39, 3}, {40, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.drop);
        const auto read = readJpeg(cut(jpegFile({exif(), last}, false), c.drop));
        const TimgData& reader = *read.reader;
        ASSERT_EQ(reader.SectionCount, 2);
        const tSection& cutEntry = reader.Sections[1];
        EXPECT_EQ(cutEntry.Marker, 0xFE);
        // Size comes from the stored length, so it stays 42 however many bytes are missing.
        EXPECT_EQ(cutEntry.Size, 42);
        // The expected bytes are the length field {0, 42} padded with 7s up to kept.
        Bytes expected = {0, 42};
        expected.resize(c.kept, 7);
        EXPECT_EQ(Bytes(cutEntry.Data.begin(), cutEntry.Data.end()), expected);
    }
}

TEST(JpegSections, TwentySegmentsAtMost) {
    // A comment and 30 DQT segments push the EXIF segment past the 20-entry cap; the comment still
    // counts as metadata, so the read succeeds without EXIF.
    std::vector<Bytes> segments = {comment()};
    for (int i = 0; i < 30; ++i) {
        segments.push_back(dqt());
    }
    segments.push_back(exif());
    const auto read = readJpeg(jpegFile(segments));
    EXPECT_TRUE(read.result);
    EXPECT_FALSE(read.reader->HasExif());
    EXPECT_EQ(read.reader->SectionCount, 20);
}

// More than twenty dropped APP1 segments pass through the scan without using up entries.
TEST(JpegSections, DroppedSegmentsGiveTheirEntriesBack) {
    // Forty XMP APP1s after the EXIF segment are each dropped, so the comment takes index 1 and
    // only EXIF, comment and SOS remain.
    std::vector<Bytes> segments = {exif()};
    for (int i = 0; i < 40; ++i) {
        segments.push_back(xmp());
    }
    segments.push_back(comment());
    const auto read = readJpeg(jpegFile(segments));
    ASSERT_TRUE(read.result);
    EXPECT_EQ(read.reader->CommentSection, 1u);
    EXPECT_EQ(read.reader->SectionCount, 3);
}

// The scanner knows nothing of the walk: it pauses at each segment that becomes the EXIF one and
// gives the reader the segments found so far.
TEST(JpegSections, ScanPausesAtEachSegmentThatBecomesTheExifOne) {
    const Bytes file = jpegFile({xmp(), app0(), exif(), comment(), exif()});
    const MemoryByteSource source{ByteBlock(file)};
    JpegSectionScanner scanner(source);

    // The leading XMP is the only APP1 seen so far, so the first pause makes it the EXIF section.
    ASSERT_TRUE(scanner.scanToNextExif());
    EXPECT_EQ(scanner.found().exif, 0u);  // the XMP stands in until the EXIF one comes
    EXPECT_EQ(scanner.found().count, 1);

    ASSERT_TRUE(scanner.scanToNextExif());
    // The real EXIF segment takes over at index 2, after the XMP at 0 and APP0 at 1; a count of 3
    // shows the scan stopped right after it.
    EXPECT_EQ(scanner.found().exif, 2u);
    EXPECT_EQ(scanner.found().jfif, 1u);
    EXPECT_EQ(scanner.found().count, 3);
    EXPECT_EQ(scanner.found().sections[2].Marker, 0xE1);

    EXPECT_FALSE(scanner.scanToNextExif());  // the second EXIF segment is dropped
    // foundMetaData stays true once the scan has ended, and the comment after the EXIF segment was
    // recorded at index 3 before the scan reached the second EXIF segment.
    EXPECT_TRUE(scanner.foundMetaData());
    EXPECT_EQ(scanner.found().exif, 2u);
    EXPECT_EQ(scanner.found().comment, 3u);
    EXPECT_FALSE(scanner.scanToNextExif());  // an ended scan stays ended
}

TEST(JpegSections, ScanEndsWithoutMetaDataForOtherFilesAndBrokenLengths) {
    const Bytes lengthOne = {0xFF, 0xFE, 0x00, 0x01};
    const struct {
        const char* name;
        Bytes file;
        int count;
    } cases[] = {
        {"not a JPEG", {'I', 'I', 42, 0}, 0},
        {"empty", {}, 0},
        {"no metadata", jpegFile({app0(), dqt()}), 3},
        {"a stored length of 1 after a comment", jpegFile({comment(), lengthOne}), 1},
    };
    // Non-JPEG and empty input keep no sections, a file with only APP0 and DQT keeps three entries
    // yet has no metadata, and a stored length of 1 after a comment keeps only the comment.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const MemoryByteSource source{ByteBlock(c.file)};
        JpegSectionScanner scanner(source);
        EXPECT_FALSE(scanner.scanToNextExif());
        EXPECT_FALSE(scanner.foundMetaData());
        EXPECT_EQ(scanner.found().count, c.count);
    }
}

}  // namespace
}  // namespace kadrum
