#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "JpegReading.h"
#include "TiffBuilder.h"
#include "exif/TagListing.h"

namespace kadrum {
namespace {

using testing::exifSegment;
using testing::jpegFile;
using testing::readJpeg;
using testing::segment;
using testing::TiffBuilder;

std::vector<std::uint8_t> photoWithEverything() {
    // A Canon note at the start of the EXIF directory's value area: its offsets count from the
    // TIFF header, and its one value fits its entry.
    const std::vector<std::uint8_t> note = {1, 0,    0x0F, 0,    3,    0, 2, 0, 0,
                                            0, 0x01, 0x01, 0x01, 0x02, 0, 0, 0, 0};
    const std::vector<std::uint8_t> tiff = TiffBuilder()
                                               .ascii(0x010F, "Canon")
                                               .pointer(0x8769, 1)
                                               .directory()
                                               .ascii(0x9003, "2005:06:07 08:00:00")
                                               .undefined(0x927C, note)
                                               .build();
    const std::string iptc = std::string("Photoshop 3.0\0\x1C\x02\x5A\x00\x04Riga", 23);
    return jpegFile(
        {exifSegment(tiff), segment(0xED, std::vector<std::uint8_t>(iptc.begin(), iptc.end()))});
}

TEST(TagListing, ListsExifMakerNoteAndIptcTags) {
    const auto read = readJpeg(photoWithEverything());
    ASSERT_TRUE(read.result);
    const std::vector<TagListing> tags = ListTags(*read.reader);
    const auto has = [&](const TagListing& wanted) {
        return std::ranges::find(tags, wanted) != tags.end();
    };
    EXPECT_TRUE(has({"Make", "Make", "Canon", "exif"}));
    EXPECT_TRUE(has({"DateTimeOriginal", "Date Time Original", "2005:06:07 08:00:00", "exif"}));
    EXPECT_TRUE(
        has({"CustomFunctions", "CustomFunctions",
             "\r\nNoise Reduction =  On\r\nShutter AE Lock Button = AE lock/AF", "makernote"}));
    EXPECT_TRUE(has({"Noise Reduction", "Noise Reduction", " On", "makernote"}));
    EXPECT_TRUE(has({"City", "City", "Riga", "iptc"}));
    EXPECT_EQ(tags.back().source, "iptc");
    // Listing again gives the same: the IPTC block is decoded once.
    EXPECT_EQ(ListTags(*read.reader), tags);
}

TEST(TagListing, EmptyForAReaderWithoutResult) {
    TimgData reader(BuildEverything);
    EXPECT_TRUE(ListTags(reader).empty());
    const auto texts = readJpeg(photoWithEverything(), BuildTexts);
    EXPECT_EQ(ListTags(*texts.reader).size(), 1U);  // no tag list was built: only IPTC
}

// Every stage asks the one build-parts helper, so codes that ask for the same parts read alike:
// the summary bit adds nothing to texts or a tag list, and bits no part uses are ignored.
TEST(TagListing, CodesOfTheSamePartsReadAlike) {
    const struct {
        int code;
        int sameAs;
    } cases[] = {
        {BuildTexts + BuildTagList, BuildEverything},
        {BuildSummary + BuildTexts + BuildTagList, BuildEverything},
        {BuildSummary + BuildTexts, BuildTexts},
        {BuildSummary + BuildTagList, BuildTagList},
        {BuildTagList + 8, BuildTagList},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        const auto read = readJpeg(photoWithEverything(), c.code);
        const auto expected = readJpeg(photoWithEverything(), c.sameAs);
        ASSERT_TRUE(read.result);
        EXPECT_EQ(ListTags(*read.reader), ListTags(*expected.reader));
        EXPECT_EQ(read.reader->ExifInfo->TraceText, expected.reader->ExifInfo->TraceText);
        EXPECT_EQ(read.reader->ExifInfo->MakerTraceText, expected.reader->ExifInfo->MakerTraceText);
        EXPECT_EQ(read.dateText(), expected.dateText());
    }
}

}  // namespace
}  // namespace kadrum
