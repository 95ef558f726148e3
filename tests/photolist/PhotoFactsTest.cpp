/*
 * Tests reading the facts the photo list shows: date text, parsed shot time, camera and failure.
 * The test JPEG and TIFF data is built in memory. A file and the same bytes read from memory must
 * give the same facts, and the list's own reader must agree with a reader that builds everything.
 */
#include "photolist/PhotoFacts.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "JpegReading.h"
#include "TempDir.h"
#include "TiffBuilder.h"
#include "datetime/DateTime.h"
#include "exif/ImgData.h"

namespace kadrum {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Builds a JPEG whose EXIF TIFF always holds the date text. The make and model tags are added only
// when they are not empty.
Bytes jpegWith(const std::string& date, const std::string& make = "",
               const std::string& model = "") {
    testing::TiffBuilder tiff;
    if (!make.empty()) {
        tiff.ascii(0x010F, make);
    }
    if (!model.empty()) {
        tiff.ascii(0x0110, model);
    }
    tiff.ascii(0x0132, date);
    return testing::jpegFile({testing::exifSegment(tiff.build())});
}

// read is the expected Read flag. dateText is the raw text, while shotTime is set only when that
// text parses.
struct FactsCase {
    const char* name;
    Bytes bytes;
    bool read;
    std::string dateText;
    std::optional<TDateTime> shotTime;
    std::string camera;
    std::optional<std::string> failure;
};

// A file and the same bytes in memory give the same facts; only a file has a file time.
TEST(PhotoFacts, FileAndBytesGiveTheSameFacts) {
    const TDateTime shot = EncodeDate(2006, 1, 1) + EncodeTime(12, 34, 56, 0);
    // A date made of blanks or zeros is kept as text but gives no shot time. As the NIKON case
    // shows, the camera comes from the model when there is one and from the make otherwise. Plain
    // JPEG bytes and non-image bytes are both unread, with no failure message.
    const FactsCase cases[] = {
        {"dated", jpegWith("2006:01:01 12:34:56", "Canon", "Canon EOS 40D"), true,
         "2006:01:01 12:34:56", shot, "Canon EOS 40D", std::nullopt},
        {"unknown date", jpegWith("    :  :     :  :  ", "NIKON"), true,
         "    :  :     :  :  ", std::nullopt, "NIKON", std::nullopt},
        {"date that does not parse", jpegWith("0000:00:00 00:00:00"), true, "0000:00:00 00:00:00",
         std::nullopt, "", std::nullopt},
        {"no metadata", testing::jpegBytes(), false, "", std::nullopt, "", std::nullopt},
        {"no photo", {'t', 'e', 'x', 't'}, false, "", std::nullopt, "", std::nullopt},
    };
    const testing::TempDir dir;
    for (const FactsCase& c : cases) {
        SCOPED_TRACE(c.name);
        TimgData fileReader(BuildTexts);
        const PhotoFacts ofFile = ReadPhotoFacts(fileReader, dir.write("photo.jpg", c.bytes));
        TimgData bytesReader(BuildTexts);
        const PhotoFacts ofBytes = ReadPhotoFactsOfBytes(bytesReader, c.bytes, FileKind::jpeg);
        for (const PhotoFacts* facts : {&ofFile, &ofBytes}) {
            EXPECT_EQ(facts->Read, c.read);
            EXPECT_EQ(facts->DateText, c.dateText);
            EXPECT_EQ(facts->ShotTime, c.shotTime);
            EXPECT_EQ(facts->Camera, c.camera);
            EXPECT_EQ(facts->Failure, c.failure);
        }
        // Only the file read fills FileTime; the bytes read leaves it at 0.
        EXPECT_NE(ofFile.FileTime, 0);
        EXPECT_EQ(ofBytes.FileTime, 0);
    }
}

TEST(PhotoFacts, MissingFileFailsAsItsFileTimeDoes) {
    // Without a file there is no file time, and the failure given is the one for an unreadable
    // file time.
    const PhotoFacts facts = ReadPhotoFacts("/no/such/photo.jpg");
    EXPECT_FALSE(facts.Read);
    EXPECT_EQ(facts.Failure, MessageText(MessageCode::FileTimeUnreadable));
}

// The list's own read passes over maker notes and values it does not show, and gives the facts
// a full read gives: the date of the last date tag met, and the camera.
TEST(PhotoFacts, ListReadGivesTheFactsOfAFullRead) {
    // Places the date tag in the first directory, then again in a sub-directory reached through
    // the first pointer, then a third date in the one reached through the second pointer. The long
    // undefined values are there to be skipped. The last date met is 12:34:56.
    const auto tiff = [](bool bigEndian) {
        testing::TiffBuilder builder;
        if (bigEndian) {
            builder.bigEndian();
        }
        return builder.ascii(0x010F, "Canon")
            .ascii(0x0110, "Canon EOS 5D")
            .undefined(0xC634, Bytes(5000, 'x'))
            .ascii(0x0132, "2006:01:01 12:00:00")
            .pointer(0x014A, 1)
            .pointer(0x8769, 2)
            .directory()
            .ascii(0x0132, "2006:01:01 12:30:00")
            .directory()
            .ascii(0x9003, "2006:01:01 12:34:56")
            .undefined(0x927C, Bytes(3000, 0))
            .build();
    };
    struct Case {
        const char* name;
        const char* fileName;
        Bytes bytes;
    };
    const Case cases[] = {
        {"a TIFF-family raw", "photo.cr2", tiff(false)},
        {"a big-endian one", "photo.nef", tiff(true)},
        {"a JPEG file", "photo.jpg", testing::jpegFile({testing::exifSegment(tiff(false))})},
    };
    const testing::TempDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = dir.write(c.fileName, c.bytes);
        // The one-argument ReadPhotoFacts is the list's own read. It is checked against a reader
        // built with BuildEverything on the same path.
        const PhotoFacts listed = ReadPhotoFacts(path);
        TimgData fullReader(BuildEverything);
        const PhotoFacts full = ReadPhotoFacts(fullReader, path);
        EXPECT_EQ(listed.DateText, "2006:01:01 12:34:56");
        EXPECT_EQ(listed.DateText, full.DateText);
        EXPECT_EQ(listed.Camera, full.Camera);
        EXPECT_EQ(listed.ShotTime, full.ShotTime);
        EXPECT_EQ(listed.Status, full.Status);
        EXPECT_EQ(listed.Failure, full.Failure);
    }
}

}  // namespace
}  // namespace kadrum
