#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <regex>
#include <string>
#include <vector>

#include "JpegReading.h"
#include "TempDir.h"
#include "TiffBuilder.h"
#include "exif/ImgData.h"
#include "exif/tiff/ImageInfo.h"

namespace kadrum {
namespace {

using testing::exifSegment;
using testing::jpegFile;
using testing::readJpeg;
using testing::TiffBuilder;

// Tag numbers from the TIFF, Exif and GPS standards: the change date, the original and digitized
// dates, and the pointers to the Exif, interoperability and GPS directories.
constexpr std::uint16_t dateTime = 0x0132;
constexpr std::uint16_t dateTimeOriginal = 0x9003;
constexpr std::uint16_t dateTimeDigitized = 0x9004;
constexpr std::uint16_t exifOffset = 0x8769;
constexpr std::uint16_t interopOffset = 0xA005;
constexpr std::uint16_t gpsInfo = 0x8825;
// The two dates differ only in their time, so the text read shows which tag was chosen.
const std::string modified = "2005:06:07 08:09:10";
const std::string shot = "2005:06:07 08:00:00";

// build adds fields to a builder and returns it, so the loop can set the byte order before it
// hands the builder over.
struct DateCase {
    const char* name;
    std::function<TiffBuilder&(TiffBuilder&)> build;
    std::string expected;
};

TEST(DirectoryWalk, DateTextInEitherByteOrder) {
    // The expectations show the order of preference: the original date wins over the change date,
    // and the digitized date is never a fallback. An ASCII count of 1 leaves no text, a count of
    // 19 without a terminating zero and a count of 21 with two zeros both give the full date, a
    // tab shows as a dot, and a longer text is cut to 20 characters. When the Exif pointer is
    // listed before the change date, the change date's text is the one returned.
    const DateCase cases[] = {
        {"DateTimeOriginal over DateTime",
         [](TiffBuilder& b) -> TiffBuilder& {
             return b.ascii(dateTime, modified)
                 .pointer(exifOffset, 1)
                 .directory()
                 .ascii(dateTimeOriginal, shot);
         },
         shot},
        {"sub-directory pointer of the IFD format",
         [](TiffBuilder& b) -> TiffBuilder& {
             return b.ascii(dateTime, modified)
                 .pointer(exifOffset, 1, 13)
                 .directory()
                 .ascii(dateTimeOriginal, shot);
         },
         shot},
        {"DateTime alone",
         [](TiffBuilder& b) -> TiffBuilder& { return b.ascii(dateTime, modified); }, modified},
        {"DateTimeDigitized alone",
         [](TiffBuilder& b) -> TiffBuilder& {
             return b.pointer(exifOffset, 1).directory().ascii(dateTimeDigitized, shot);
         },
         ""},
        {"count 1 empties the text",
         [](TiffBuilder& b) -> TiffBuilder& {
             return b.ascii(dateTime, modified)
                 .pointer(exifOffset, 1)
                 .directory()
                 .ascii(dateTimeOriginal, "", 1);
         },
         ""},
        {"count 19 without the zero",
         [](TiffBuilder& b) -> TiffBuilder& {
             return b.ascii(dateTimeOriginal, "2005:08:13 09:47:23", 19);
         },
         "2005:08:13 09:47:23"},
        {"count 21 with two zeros",
         [](TiffBuilder& b) -> TiffBuilder& {
             return b.ascii(dateTimeOriginal, "2005:08:13 09:47:23", 21);
         },
         "2005:08:13 09:47:23"},
        {"control character shown as a dot",
         [](TiffBuilder& b) -> TiffBuilder& { return b.ascii(dateTime, "2005:06:07\t08:09:10"); },
         "2005:06:07.08:09:10"},
        {"cut to 20 characters",
         [](TiffBuilder& b) -> TiffBuilder& {
             return b.ascii(dateTime, "2015-06-29T18:19:12+01:00");
         },
         "2015-06-29T18:19:12+"},
        {"tags out of order",
         [](TiffBuilder& b) -> TiffBuilder& {
             return b.pointer(exifOffset, 1)
                 .ascii(dateTime, modified)
                 .directory()
                 .ascii(dateTimeOriginal, shot);
         },
         modified},
        {"empty EXIF directory",
         [](TiffBuilder& b) -> TiffBuilder& {
             return b.ascii(dateTime, modified).pointer(exifOffset, 1).directory();
         },
         modified},
        {"empty first directory", [](TiffBuilder& b) -> TiffBuilder& { return b; }, ""},
        {"formats 0, 13 and 65535 passed over",
         [](TiffBuilder& b) -> TiffBuilder& {
             // Entries of formats 0, 13 and 65535 carry the change date's tag but are passed over,
             // so the earlier ASCII entry's text stands.
             return b.ascii(dateTime, modified)
                 .rawField(dateTime, 0, 20, 8)
                 .rawField(dateTime, 13, 20, 8)
                 .rawField(dateTime, 65535, 20, 8);
         },
         modified},
        {"value running past the block is cut",
         [](TiffBuilder& b) -> TiffBuilder& {
             // The value starts near the end of the block, so only the tail bytes exist; the text
             // is what lies within the block, which is the eight tail characters.
             return b.ascii(dateTime, modified)
                 .nearEnd(dateTimeOriginal, 2, 20, 8)
                 .tail({'0', '8', ':', '0', '0', ':', '0', '0'});
         },
         "08:00:00"},
        {"value wholly past the block is empty",
         [](TiffBuilder& b) -> TiffBuilder& {
             // An original-date entry whose value lies wholly outside the block still takes
             // precedence: its empty text is returned instead of the change date.
             return b.ascii(dateTime, modified).rawField(dateTimeOriginal, 2, 20, 0x7FFFFFF0);
         },
         ""},
        {"pointer back to the first directory",
         [](TiffBuilder& b) -> TiffBuilder& {
             // A pointer back to directory 0 is not walked again, and the first directory's own
             // date stays.
             return b.ascii(dateTime, modified).pointer(exifOffset, 0);
         },
         modified},
        {"two-directory cycle ends, tags before it kept",
         [](TiffBuilder& b) -> TiffBuilder& {
             // Directory 2 points back to directory 1; the walk ends the cycle and keeps the
             // original date it read before the loop.
             return b.pointer(exifOffset, 1)
                 .directory()
                 .ascii(dateTimeOriginal, shot)
                 .pointer(interopOffset, 2)
                 .directory()
                 .pointer(exifOffset, 1);
         },
         shot},
        {"cycle cut, tags behind the pointer still read",
         [](TiffBuilder& b) -> TiffBuilder& {
             // Here the change date sits after the pointer that closes the cycle in directory 2
             // and is still read, so cutting the cycle skips only that pointer.
             return b.pointer(exifOffset, 1)
                 .directory()
                 .pointer(interopOffset, 2)
                 .directory()
                 .pointer(exifOffset, 1)
                 .ascii(dateTime, modified);
         },
         modified},
        {"GPS directory pointing at itself",
         [](TiffBuilder& b) -> TiffBuilder& {
             return b.ascii(dateTime, modified).pointer(gpsInfo, 1).directory().pointer(gpsInfo, 1);
         },
         modified},
    };
    // Each case runs in II and MM byte order, and each run gets a fresh builder so the cases stay
    // apart.
    for (const bool big : {false, true}) {
        for (const DateCase& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (big ? " (MM)" : " (II)"));
            TiffBuilder builder;
            if (big) {
                builder.bigEndian();
            }
            const auto read = readJpeg(jpegFile({exifSegment(c.build(builder).build())}));
            EXPECT_TRUE(read.result);
            EXPECT_EQ(read.reader->StatusText, "<none>");
            EXPECT_EQ(read.dateText(), c.expected);
        }
    }
}

TEST(DirectoryWalk, BuildCodeFourFillsOnlyTheTagList) {
    const auto tiff = TiffBuilder()
                          .ascii(0x010F, "Canon")
                          .ascii(dateTime, modified)
                          .pointer(exifOffset, 1)
                          .directory()
                          .ascii(dateTimeOriginal, shot)
                          .build();
    const auto read = readJpeg(jpegFile({exifSegment(tiff)}), BuildTagList);
    ASSERT_TRUE(read.result);
    const TImageInfo& info = *read.reader->ExifInfo;
    EXPECT_EQ(info.ExifDateText, "");
    EXPECT_EQ(info.CameraMake, "");
    EXPECT_EQ(info.TraceText, "");
    // Four entries: the make, the change date, the Exif pointer and the original date, so the
    // pointer itself is listed.
    ASSERT_EQ(info.TagCount(), 4);
    // Looked up by its lower-case name. Its Text is empty under this build code, while Raw keeps
    // the 19 characters plus their terminating zero: 20 bytes of format 2, ASCII.
    const TTagEntry original = info.TagByName("datetimeoriginal");
    EXPECT_EQ(original.Tag, dateTimeOriginal);
    EXPECT_EQ(original.Text, "");
    EXPECT_EQ(std::string(original.Raw.begin(), original.Raw.end()), shot + '\0');
    EXPECT_EQ(original.Size, 20);
    EXPECT_EQ(original.Format, 2);
}

TEST(DirectoryWalk, EverythingGivesSummaryTraceAndTags) {
    const auto tiff = TiffBuilder()
                          .bigEndian()
                          .ascii(0x010F, "NIKON CORPORATION")
                          .ascii(0x0110, "NIKON D70")
                          .ascii(dateTime, modified)
                          .pointer(exifOffset, 1)
                          .directory()
                          .undefined(0x9000, {'0', '2', '2', '0'})
                          .ascii(dateTimeOriginal, shot)
                          .shorts(0x9209, {25})
                          .shorts(0xA002, {2048})
                          .entry(0xA003, 4, 1, {0, 0, 6, 0})
                          .build();
    // The height comes from a LONG entry whose bytes 0, 0, 6, 0 read big-endian as 0x600, which is
    // 1536. The flash value 25 is shown as "On, auto mode".
    const auto read = readJpeg(jpegFile({exifSegment(tiff)}));
    ASSERT_TRUE(read.result);
    const TImageInfo& info = *read.reader->ExifInfo;
    EXPECT_TRUE(info.BigEndian);
    EXPECT_EQ(info.CameraMake, "NIKON CORPORATION");
    EXPECT_EQ(info.CameraModel, "NIKON D70");
    EXPECT_EQ(info.ExifVersion, "0220");
    EXPECT_EQ(info.FlashValue, 25);
    EXPECT_EQ(info.Width, 2048);
    EXPECT_EQ(info.Height, 1536);
    EXPECT_EQ(info.TagText("Flash"), "On, auto mode");
    // Each trace line starts with CR LF and pairs a tag's display name with its text.
    EXPECT_NE(info.TraceText.find("\r\nDate Time Original = " + shot), std::string::npos);
    EXPECT_NE(info.TraceText.find("\r\nMake = NIKON CORPORATION"), std::string::npos);
    EXPECT_GT(info.ShotDatePos, 0);
    EXPECT_GT(info.ModifyDatePos, 0);
    // A name that matches no tag gives -1, empty text and 0 instead of failing.
    EXPECT_EQ(info.IndexOfTag("Nothing"), -1);
    EXPECT_EQ(info.TagText("Nothing"), "");
    EXPECT_EQ(info.TagNumber("Nothing"), 0);
}

// ownEquivalent adds the camera's own 35 mm value of 28.
struct FocalCase {
    const char* name;
    bool ownEquivalent;
    std::string expected;
};

TEST(DirectoryWalk, FocalLengthIn35mmFilm) {
    const FocalCase cases[] = {
        {"computed from the sensor size", false, "12.58"},
        {"the camera's own kept", true, "28.00 mm"},
    };
    for (const FocalCase& c : cases) {
        SCOPED_TRACE(c.name);
        TiffBuilder builder;
        // A focal length of 6.3 mm on a 2048 by 1536 image at 3000 pixels per inch (unit 2). The
        // sensor then measures about 17.34 by 13.00 mm with a 21.67 mm diagonal; 43.27 / 21.67 is
        // about 1.997, and 6.3 times that gives the expected 12.58.
        builder.pointer(exifOffset, 1)
            .directory()
            .shorts(0xA002, {2048})
            .shorts(0xA003, {1536})
            .rational(0x920A, 63, 10)
            .rational(0xA20E, 3000, 1)
            .rational(0xA20F, 3000, 1)
            .shorts(0xA210, {2});
        if (c.ownEquivalent) {
            builder.shorts(0xA405, {28});
        }
        const auto read = readJpeg(jpegFile({exifSegment(builder.build())}));
        ASSERT_TRUE(read.result);
        const TImageInfo& info = *read.reader->ExifInfo;
        EXPECT_EQ(info.TagText("FocalLengthIn35mmFilm"), c.expected);
        int found = 0;
        // There is exactly one 35 mm entry either way: a computed value is added only when the
        // camera gives none, and the trace line appears only in that case.
        for (const TTagEntry& tag : info.TagList) {
            found += tag.Tag == 0xA405 ? 1 : 0;
        }
        EXPECT_EQ(found, 1);
        const bool traced =
            info.TraceText.find("\r\nFocal Length in 35mm Film = 12.58") != std::string::npos;
        EXPECT_EQ(traced, !c.ownEquivalent);
    }
}

}  // namespace
}  // namespace kadrum

namespace kadrum {
namespace {

// Ten directories, each pointing 200 times at the next, would mean 200^9 walks without a
// bound on the work.
TEST(DirectoryWalk, HostilePointerFanOutEnds) {
    // The first directory holds the change date and 200 pointers to directory 1. Directories 1 to
    // 9 each hold 200 pointers to the next one, and directory 10 holds the original date, which
    // must still be found.
    TiffBuilder builder;
    builder.ascii(0x0132, "2005:06:07 08:09:10");
    for (std::size_t dir = 0; dir < 10; ++dir) {
        if (dir > 0) {
            builder.directory();
        }
        for (int i = 0; i < 200; ++i) {
            builder.pointer(0x8769, dir + 1);
        }
    }
    builder.directory().ascii(0x9003, "2005:06:07 08:00:00");
    // Long values that are no text, for every entry to look at.
    builder.tail(std::vector<std::uint8_t>(10000, 'x'));
    const auto read = testing::readJpeg(testing::jpegFile({testing::exifSegment(builder.build())}));
    EXPECT_TRUE(read.result);
    EXPECT_EQ(read.dateText(), "2005:06:07 08:00:00");
}

// A sub-directory that starts outside the block ends its own walk only, and its failure is
// noted as a read there reports it: past the end of a segment, outside a file's window, or in
// front of the block.
TEST(DirectoryWalk, SubDirectoryOutsideTheBlockIsNotedAndTheWalkGoesOn) {
    // A TIFF whose first entry points at exifStart for the Exif directory, followed by a change
    // date that must survive the failed sub-directory.
    const auto tiffPointingAt = [](std::uint32_t exifStart) {
        return TiffBuilder().longValue(exifOffset, exifStart).ascii(dateTime, modified).build();
    };
    struct Case {
        const char* name;
        std::uint32_t exifStart;
        bool asTiffFile;
        std::string failure;  // a regular expression
    };
    // 0xFFFFFF00 is reported as a negative offset, so the pointer is taken as signed. A JPEG
    // segment and a TIFF file word a read past the end differently, but word a read in front of
    // the block the same way.
    const Case cases[] = {
        {"past a segment", 60000, false,
         "Read of 2 bytes at offset \\d+ past the end of a block of \\d+ bytes"},
        {"outside a file", 60000, true, "Read of 2 bytes at \\d+ outside a window of \\d+ bytes"},
        {"in front of a segment", 0xFFFFFF00, false,
         "Read of 2 bytes at -\\d+ before the start of the block"},
        {"in front of a file", 0xFFFFFF00, true,
         "Read of 2 bytes at -\\d+ before the start of the block"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const testing::TempDir dir;
        const auto reader = TimgData::Create(BuildEverything);
        const std::vector<std::uint8_t> bytes = tiffPointingAt(c.exifStart);
        ASSERT_TRUE(c.asTiffFile ? reader->ProcessFile(dir.write("photo.tif", bytes))
                                 : reader->ProcessFile(
                                       dir.write("photo.jpg", jpegFile({exifSegment(bytes)}))));
        // FailureText must match the pattern in full, and the trace carries the same text after
        // "Read failure = ".
        EXPECT_TRUE(std::regex_match(reader->FailureText, std::regex(c.failure)))
            << reader->FailureText;
        EXPECT_NE(reader->ExifInfo->TraceText.find("\r\nRead failure = " + reader->FailureText),
                  std::string::npos);
        EXPECT_EQ(reader->ExifInfo->ExifDateText, modified);
    }
}

// A sub-directory whose count claims more entries than the file holds keeps the entries before
// the end, and the read past the end is noted; the walk above it goes on.
TEST(DirectoryWalk, SubDirectoryRunningPastTheEndKeepsItsFirstEntries) {
    // Builds with a zero Exif pointer and patches it afterwards, because the sub-directory's start
    // is known only once the TIFF is built.
    std::vector<std::uint8_t> tiff =
        TiffBuilder().longValue(exifOffset, 0).ascii(dateTime, modified).build();
    const auto subStart = static_cast<std::uint32_t>(tiff.size());
    // Three entries claimed, one present: ExifImageWidth 640.
    const std::vector<std::uint8_t> sub = {3, 0, 0x02, 0xA0, 3, 0, 1, 0, 0, 0, 0x80, 2, 0, 0};
    tiff.insert(tiff.end(), sub.begin(), sub.end());
    // The EXIF pointer is the value of the first entry of the first directory, at 8.
    constexpr std::size_t pointerValue = 8 + 2 + 8;
    for (std::size_t i = 0; i < 4; ++i) {
        // Least significant byte first, the same order as the count bytes above.
        tiff[pointerValue + i] = static_cast<std::uint8_t>(subStart >> (8 * i));
    }
    const testing::TempDir dir;
    const auto reader = TimgData::Create(BuildEverything);
    ASSERT_TRUE(reader->ProcessFile(dir.write("photo.tif", tiff)));
    EXPECT_EQ(reader->ExifInfo->Width, 640);
    EXPECT_EQ(reader->ExifInfo->ExifDateText, modified);
    // The next two-byte read after the single entry falls outside the file and is noted, while the
    // width from the first entry and the first directory's date stand.
    EXPECT_TRUE(std::regex_match(
        reader->FailureText, std::regex("Read of 2 bytes at \\d+ outside a window of \\d+ bytes")))
        << reader->FailureText;
}

// A directory that two pointers reach gives its tags once: the first pointer keeps it. The
// smallest file showing it is a 94-byte TIFF whose SubIFDs and ExifOffset name one directory.
TEST(DirectoryWalk, DirectoryReachedByTwoPointersListsItsTagsOnce) {
    // The SubIFDs tag of TIFF.
    constexpr std::uint16_t subIfds = 0x014A;
    struct Case {
        const char* name;
        std::uint16_t firstPointer;
        std::uint16_t secondPointer;
        bool asTiffFile;
    };
    const Case cases[] = {
        {"SubIFDs and ExifOffset, a TIFF file", subIfds, exifOffset, true},
        {"SubIFDs and ExifOffset, a JPEG file", subIfds, exifOffset, false},
        {"ExifOffset twice, a TIFF file", exifOffset, exifOffset, true},
        {"ExifOffset and InteroperabilityOffset, a JPEG file", exifOffset, interopOffset, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<std::uint8_t> tiff = TiffBuilder()
                                                   .ascii(0x010F, "Canon")
                                                   .pointer(c.firstPointer, 1)
                                                   .pointer(c.secondPointer, 1)
                                                   .directory()
                                                   .ascii(dateTimeOriginal, shot)
                                                   .build();
        // The size pins the smallest layout this test is about: the make, two pointers and one
        // original date.
        EXPECT_EQ(tiff.size(), 94U);
        const testing::TempDir dir;
        const auto reader = TimgData::Create(BuildEverything);
        ASSERT_TRUE(c.asTiffFile ? reader->ProcessFile(dir.write("photo.tif", tiff))
                                 : reader->ProcessFile(
                                       dir.write("photo.jpg", jpegFile({exifSegment(tiff)}))));
        const TImageInfo& info = *reader->ExifInfo;
        // The original date is counted once in the tag list and once in the trace, and reaching
        // its directory twice is no failure.
        const auto listed = std::ranges::count_if(
            info.TagList, [](const TTagEntry& tag) { return tag.Tag == dateTimeOriginal; });
        EXPECT_EQ(listed, 1);
        const std::string line = "\r\nDate Time Original = " + shot;
        const std::size_t first = info.TraceText.find(line);
        ASSERT_NE(first, std::string::npos);
        EXPECT_EQ(info.TraceText.find(line, first + 1), std::string::npos);
        EXPECT_EQ(info.ExifDateText, shot);
        EXPECT_EQ(reader->FailureText, "");
    }
}

}  // namespace
}  // namespace kadrum
