#include <gtest/gtest.h>

#include <sys/resource.h>

#include <cstdint>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "TempDir.h"
#include "TiffBuilder.h"
#include "exif/ImgData.h"

namespace kadrum {
namespace {

using testing::TempDir;
using testing::TiffBuilder;

constexpr std::uint16_t make = 0x010F;
constexpr std::uint16_t model = 0x0110;
constexpr std::uint16_t dateTime = 0x0132;
constexpr std::uint16_t exifOffset = 0x8769;
constexpr std::uint16_t dateTimeOriginal = 0x9003;
constexpr std::uint16_t exifImageWidth = 0xA002;
const std::string modified = "2004:06:09 16:00:00";
const std::string shot = "2004:06:09 16:02:35";
constexpr std::uint32_t megabyte = 1 << 20;

struct TiffRead {
    std::unique_ptr<TimgData> reader;
    bool result = false;

    std::string dateText() const {
        return result && reader->HasExif() ? reader->ExifInfo->ExifDateText : std::string();
    }
};

TiffRead readTiff(const std::vector<std::uint8_t>& bytes, const std::string& name = "a.tif") {
    const TempDir dir;
    TiffRead read{TimgData::Create(BuildEverything)};
    read.result = read.reader->ProcessFile(dir.write(name, bytes));
    return read;
}

TiffBuilder camera(TiffBuilder builder) {
    builder.ascii(make, "NIKON CORPORATION")
        .ascii(model, "NIKON D70")
        .ascii(dateTime, modified)
        .pointer(exifOffset, 1)
        .directory()
        .ascii(dateTimeOriginal, shot)
        .shorts(exifImageWidth, {3008});
    return builder;
}

struct DateCase {
    const char* name;
    TiffBuilder builder;
    std::string file;
};

TEST(TiffFile, ReadsTheDateOfTheExifDirectory) {
    const DateCase cases[] = {
        {"NEF-like, little-endian", camera(TiffBuilder()), "DSC_0001.NEF"},
        {"big-endian throughout", camera(TiffBuilder().bigEndian()), "scan.tif"},
        {"first directory behind junk, where the header says",
         camera(TiffBuilder().gapBeforeDirectories(100, 0xFF)), "scan.tiff"},
        {"date several megabytes into the file",
         camera(TiffBuilder().bigEndian().gapBeforeValues(6 * megabyte)), "big.tif"},
        {"directories behind the image data",
         camera(TiffBuilder().gapBeforeDirectories(5 * megabyte)), "behind.nef"},
    };
    for (const DateCase& c : cases) {
        SCOPED_TRACE(c.name);
        const TiffRead read = readTiff(c.builder.build(), c.file);
        EXPECT_TRUE(read.result);
        EXPECT_EQ(read.reader->StatusText, "<none>");
        ASSERT_TRUE(read.reader->HasExif());
        EXPECT_EQ(read.dateText(), shot);
        EXPECT_EQ(read.reader->ExifInfo->CameraMake, "NIKON CORPORATION");
        EXPECT_EQ(read.reader->ExifInfo->Width, 3008);  // a SHORT read in the file's byte order
        EXPECT_TRUE(read.reader->ExifInfo->TiffFormat);
        EXPECT_FALSE(read.reader->TiffFormat);  // only while reading
        EXPECT_EQ(read.reader->SectionCount, 1);
    }
}

TEST(TiffFile, ValuesAreTakenFromTheWholeFile) {
    // A value offset beyond the first 256000 bytes after the header is in reach.
    const TiffRead read =
        readTiff(TiffBuilder().ascii(dateTime, modified).gapBeforeValues(300000).build());
    EXPECT_EQ(read.dateText(), modified);
    // A value that runs past the end of the file is cut there.
    const TiffRead cut =
        readTiff(TiffBuilder().nearEnd(dateTime, 2, 20, 4).tail({'2', '0', '0', '4'}).build());
    EXPECT_TRUE(cut.result);
    EXPECT_EQ(cut.dateText(), "2004");
}

long peakResidentKilobytes() {
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

TEST(TiffFile, LargeFileCostsOnlyThePagesRead) {
    // 600 MB, almost all of it a hole, with the directories at its end.
    constexpr std::uint32_t place = 600 * megabyte;
    const std::vector<std::uint8_t> bytes = camera(TiffBuilder().placedAt(place)).build();
    const TempDir dir;
    const std::string path = dir.path("huge.tif");
    {
        std::ofstream out(path, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), 8);
        out.seekp(place);
        out.write(reinterpret_cast<const char*>(bytes.data()) + 8,
                  static_cast<std::streamsize>(bytes.size() - 8));
    }
    const long before = peakResidentKilobytes();
    TimgData reader(BuildEverything);
    ASSERT_TRUE(reader.ProcessFile(path));
    EXPECT_EQ(reader.ExifInfo->ExifDateText, shot);
    EXPECT_LT(peakResidentKilobytes() - before, 64 * 1024);
}

struct RefusedCase {
    const char* name;
    std::vector<std::uint8_t> bytes;
    const char* status;
};

TEST(TiffFile, OtherContentGivesFalse) {
    const std::uint32_t beyondEnd = 4000;
    std::vector<std::uint8_t> farDirectory = {'I', 'I', 42, 0};
    for (int shift = 0; shift < 32; shift += 8) {
        farDirectory.push_back(static_cast<std::uint8_t>(beyondEnd >> shift));
    }
    farDirectory.resize(40, 0);
    const RefusedCase cases[] = {
        {"a JPEG", {0xFF, 0xD8, 0xFF, 0xE0, 0x00, 0x02, 0xFF, 0xD9}, "Not an EXIF file"},
        {"mixed byte order", {'I', 'M', 42, 0, 8, 0, 0, 0, 0, 0}, "Not an EXIF file"},
        {"one byte", {'I'}, "Not an EXIF file"},
        {"header cut short", {'M', 'M', 0, 42, 0}, "Not an EXIF file"},
        {"header alone", {'M', 'M', 0, 42, 0, 0, 0, 8}, "Not an EXIF file"},
        {"first directory beyond the end", farDirectory, "Not an EXIF file"},
        {"first directory inside the header",
         {'I', 'I', 42, 0, 2, 0, 0, 0, 0, 0},
         "Not an EXIF file"},
    };
    for (const RefusedCase& c : cases) {
        SCOPED_TRACE(c.name);
        const TiffRead read = readTiff(c.bytes);
        EXPECT_FALSE(read.result);
        EXPECT_EQ(read.reader->StatusText, c.status);
        EXPECT_FALSE(read.reader->TiffFormat);
    }
}

TEST(TiffFile, SecondFileLeavesNothingOfTheFirst) {
    const TempDir dir;
    TimgData reader(BuildEverything);
    ASSERT_TRUE(reader.ProcessFile(dir.write("a.tif", camera(TiffBuilder()).build())));
    EXPECT_EQ(reader.ExifInfo->ExifDateText, shot);
    EXPECT_FALSE(reader.ProcessFile(dir.write("b.tif", {'I', 'I', 42, 0})));
    EXPECT_EQ(reader.ExifInfo, nullptr);
    EXPECT_TRUE(reader.DataBlock.empty());
}

}  // namespace
}  // namespace kadrum
