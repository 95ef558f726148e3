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
        EXPECT_NE(ofFile.FileTime, 0);
        EXPECT_EQ(ofBytes.FileTime, 0);
    }
}

TEST(PhotoFacts, MissingFileFailsAsItsFileTimeDoes) {
    const PhotoFacts facts = ReadPhotoFacts("/no/such/photo.jpg");
    EXPECT_FALSE(facts.Read);
    EXPECT_EQ(facts.Failure, "Invalid argument to date encode");
}

}  // namespace
}  // namespace kadrum
