/*
 * Checks the texts the reader makes from tag values. Each case builds a TIFF structure with
 * TiffBuilder, wraps it in an EXIF APP1 segment inside a small JPEG, reads it with readJpeg and
 * asks the resulting image information for a tag's text, number or trace. Most cases put a 0x8769
 * pointer in directory 0 that leads to directory 1, and write their entries there. The GPS test
 * points 0x8825 at its directory instead, and the Gamma test fills directory 0 directly. No state
 * is shared: every case builds and reads its own file.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "JpegReading.h"
#include "TiffBuilder.h"
#include "exif/tiff/ImageInfo.h"

namespace kadrum {
namespace {

using testing::exifSegment;
using testing::jpegFile;
using testing::readJpeg;
using testing::TiffBuilder;

// One expectation: the tag name given to TagText, the entries to write, and the text it must give
// back, which may be empty, as for Orientation 2.
struct ValueCase {
    const char* tagName;
    std::function<void(TiffBuilder&)> entries;  // of the EXIF directory
    std::string expected;
};

// The value texts of the dictionary's examples, as the walk makes them.
TEST(ValueTextWalk, DictionaryExamples) {
    // ExposureTime 10/2000 is expected as "10/2000 sec" and Gamma 5/0 as "5/0", so the text keeps
    // the stored numerator and denominator instead of reducing or dividing them.
    const ValueCase cases[] = {
        {"Orientation", [](TiffBuilder& b) { b.shorts(0x0112, {3}); }, "Rotated 180°"},
        {"Orientation", [](TiffBuilder& b) { b.shorts(0x0112, {2}); }, ""},
        {"ResolutionUnit", [](TiffBuilder& b) { b.shorts(0x0128, {2}); }, "Inch"},
        {"ColorSpace", [](TiffBuilder& b) { b.shorts(0xA001, {1}); }, "sRGB"},
        {"XResolution", [](TiffBuilder& b) { b.rational(0x011A, 72, 1); }, "72.00"},
        {"ExposureTime", [](TiffBuilder& b) { b.rational(0x829A, 10, 2000); }, "10/2000 sec"},
        {"ExposureTime", [](TiffBuilder& b) { b.rational(0x829A, 1, 60); }, "1/60 sec"},
        {"FNumber", [](TiffBuilder& b) { b.rational(0x829D, 28, 10); }, "F2.8"},
        {"FocalLength", [](TiffBuilder& b) { b.rational(0x920A, 63, 10); }, " 6.30 mm"},
        {"BitsPerSample",
         [](TiffBuilder& b) {
             b.shorts(0x0102, {8, 8, 8});
         },
         "8, 8, 8"},
        {"Gamma", [](TiffBuilder& b) { b.rational(0x0301, 5, 0); }, "5/0"},
        {"Flash", [](TiffBuilder& b) { b.shorts(0x9209, {0}); }, "Off"},
        {"Flash", [](TiffBuilder& b) { b.shorts(0x9209, {16}); }, "Off, surpressed"},
        {"Flash", [](TiffBuilder& b) { b.shorts(0x9209, {89}); },
         "On, auto mode, red-eye reduction"},
        {"ComponentsConfiguration",
         [](TiffBuilder& b) {
             b.undefined(0x9101, {1, 2, 3, 0});
         },
         "YCbCr"},
        {"ShutterSpeedValue", [](TiffBuilder& b) { b.rational(0x9201, 5906891, 1000000, 10); },
         "0.0167 sec (1/60)"},
        {"ApertureValue", [](TiffBuilder& b) { b.rational(0x9202, 5660964, 1000000); }, "F7.1"},
        {"MaxApertureValue", [](TiffBuilder& b) { b.rational(0x9205, 3, 1); }, "F2.8"},
        {"Title",
         [](TiffBuilder& b) {
             // Eight BYTE items read two bytes per character in little-endian order, as the
             // expected "Test" shows.
             b.entry(0x9C9B, 1, 8, {84, 0, 101, 0, 115, 0, 116, 0});
         },
         "Test"},
        {"UserComment",
         [](TiffBuilder& b) {
             // The "ASCII" prefix takes the first eight bytes; the leading blank and the tab
             // before the zero are dropped, leaving "Hi".
             b.undefined(0x9286, {'A', 'S', 'C', 'I', 'I', 0, 0, 0, ' ', 'H', 'i', '\t', 0});
         },
         "Hi"},
        {"MakerNote",
         [](TiffBuilder& b) {
             // The non-printing byte 1 shows as a dot, the zero ends the text so 'C' is lost, and
             // the result is quoted.
             b.undefined(0x927C, {'A', 1, 'B', 0, 'C'});
         },
         "\"A.B\""},
    };
    for (const ValueCase& c : cases) {
        SCOPED_TRACE(std::string(c.tagName) + " = " + c.expected);
        TiffBuilder builder;
        // Directory 0 holds only the pointer; directory() makes directory 1 current, so the case's
        // entries land in the EXIF directory.
        builder.pointer(0x8769, 1).directory();
        c.entries(builder);
        const auto read = readJpeg(jpegFile({exifSegment(builder.build())}));
        ASSERT_TRUE(read.result);
        EXPECT_EQ(read.reader->ExifInfo->TagText(c.tagName), c.expected);
    }
}

// The comment's first eight bytes name its character code; the comment ends at its first zero
// (a zero code unit in UTF-16) or with its last byte.
TEST(ValueTextWalk, UserCommentByCharacterCode) {
    using Bytes = std::vector<std::uint8_t>;
    // Zero-pads the code name to the eight-byte prefix, or cuts it there if longer, then appends
    // the body.
    const auto withCode = [](std::string_view code, Bytes body) {
        Bytes value(code.begin(), code.end());
        value.resize(8, 0);
        value.insert(value.end(), body.begin(), body.end());
        return value;
    };
    const Bytes privetLittle = {0x1F, 0x04, 0x40, 0x04, 0x38, 0x04,
                                0x32, 0x04, 0x35, 0x04, 0x42, 0x04};
    // Swaps each byte pair to give the same code units in big-endian order.
    Bytes privetBig;
    for (std::size_t i = 0; i < privetLittle.size(); i += 2) {
        privetBig.insert(privetBig.end(), {privetLittle[i + 1], privetLittle[i]});
    }
    // Appends a terminator and trailing bytes, so the cases can show that reading stops at the
    // zero code unit.
    const auto plus = [](Bytes bytes, const Bytes& more) {
        bytes.insert(bytes.end(), more.begin(), more.end());
        return bytes;
    };
    const struct {
        const char* what;
        // UNICODE comments are read in the TIFF's byte order, so this flag sets the builder's
        // order and the body's together.
        bool bigEndian;
        Bytes value;
        std::string expected;
    } cases[] = {
        {"ASCII without a zero keeps its last letter", false,
         withCode("ASCII", {'H', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd'}), "Hello world"},
        {"ASCII ends at its first zero", false,
         withCode("ASCII", {'H', 'i', 0, 'j', 'u', 'n', 'k'}), "Hi"},
        {"ASCII loses its blanks", false, withCode("ASCII", {' ', 'H', 'i', '\t', 0}), "Hi"},
        {"UNICODE little-endian", false, withCode("UNICODE", plus(privetLittle, {0, 0, 'x', 0})),
         "Привет"},
        {"UNICODE big-endian", true, withCode("UNICODE", plus(privetBig, {0, 0, 0, 'x'})),
         "Привет"},
        {"UNICODE without a zero, odd last byte", false, withCode("UNICODE", {'H', 0, 'i', 0, '!'}),
         "Hi"},
        {"undefined code", false, withCode("", {'N', 'o', 't', 'e', ' ', 0, 0}), "Note"},
        {"prefix only", false, withCode("ASCII", {}), ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TiffBuilder builder;
        if (c.bigEndian) {
            builder.bigEndian();
        }
        builder.pointer(0x8769, 1).directory().undefined(0x9286, c.value);
        const auto read = readJpeg(jpegFile({exifSegment(builder.build())}));
        ASSERT_TRUE(read.result);
        // The comment field and the tag list must give the same text.
        EXPECT_EQ(read.reader->ExifInfo->CommentText, c.expected);
        EXPECT_EQ(read.reader->ExifInfo->TagText("UserComment"), c.expected);
    }
}

TEST(ValueTextWalk, GpsDirectory) {
    const auto tiff = TiffBuilder()
                          .bigEndian()
                          .pointer(0x8825, 1)
                          .directory()
                          .entry(0x0000, 1, 4, {2, 2, 0, 0})
                          .rationals(0x0002, {{48, 1}, {3030, 100}, {0, 1}})
                          .rationals(0x0007, {{14, 1}, {5, 1}, {3, 1}})
                          .shorts(0x001E, {1})
                          .build();
    const auto read = readJpeg(jpegFile({exifSegment(tiff)}));
    ASSERT_TRUE(read.result);
    const TImageInfo& info = *read.reader->ExifInfo;
    // 3030/100 is 30.30 minutes, so 30 minutes, and 0.30 × 60 gives 18 seconds; the zero seconds
    // item adds nothing.
    EXPECT_EQ(info.TagText("GPSLatitude"), "48 Degrees 30 Minutes 18 Seconds");
    // The parts are not zero-padded: 14/1, 5/1 and 3/1 give "14:5:3".
    EXPECT_EQ(info.TagText("GPSTimeStamp"), "14:5:3");
    EXPECT_EQ(info.TagText("GPSDifferential"), "1");
    // The GPSVersionID row has the tag number 0, so the tag stays out of the list.
    EXPECT_EQ(info.IndexOfTag("GPSVersionID"), -1);
    // The version is still walked, and it shows in the trace under its own label.
    EXPECT_NE(info.TraceText.find("\r\nGPSVersion ID = 2, 2, 0, 0"), std::string::npos);
}

TEST(ValueTextWalk, RationalOverZeroHasTheNumberZero) {
    const auto tiff = TiffBuilder().rational(0x0301, 5, 0).rational(0x011A, 72, 1).build();
    const auto read = readJpeg(jpegFile({exifSegment(tiff)}));
    ASSERT_TRUE(read.result);
    // A zero denominator gives the number 0, while the text stays "5/0".
    EXPECT_EQ(read.reader->ExifInfo->TagNumber("Gamma"), 0);
    EXPECT_EQ(read.reader->ExifInfo->TagInteger("XResolution"), 72);
}

// A Flash value that is no single number fails the walk of its directory only.
TEST(ValueTextWalk, FlashOfTwoItemsEndsItsDirectory) {
    const auto tiff = TiffBuilder()
                          .ascii(0x0132, "2005:06:07 08:09:10")
                          .pointer(0x8769, 1)
                          .directory()
                          .shorts(0x9209, {1, 2})
                          .ascii(0x9003, "2005:06:07 08:00:00")
                          .build();
    const auto read = readJpeg(jpegFile({exifSegment(tiff)}));
    ASSERT_TRUE(read.result);
    // The walk of directory 1 stops at the two-item Flash before reaching 0x9003, so the date
    // comes from directory 0's 0x0132 entry, which stays read.
    EXPECT_EQ(read.dateText(), "2005:06:07 08:09:10");
}

}  // namespace
}  // namespace kadrum
