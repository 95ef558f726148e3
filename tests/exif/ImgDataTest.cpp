#include "exif/ImgData.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <string>
#include <vector>

#include "ChildProcess.h"
#include "JpegReading.h"
#include "TempDir.h"
#include "TiffBuilder.h"
#include "base/Exception.h"
#include "datetime/DateTimeFormats.h"

namespace kadrum {
namespace {

using testing::jpegBytes;
using testing::TempDir;
using testing::tiffBytes;

// How the photo list uses the reader.
std::string shotDateText(const std::string& path) {
    // The date text is taken only when the file was read and has an Exif section. Any other
    // outcome gives an empty string, which the table below expects for every failing case.
    TimgData reader(BuildEverything);
    if (reader.ProcessFile(path) && reader.HasExif()) {
        const std::string& text = reader.ExifInfo->ExifDateText;
        return text;
    }
    return {};
}

TEST(ImgData, StartsEmpty) {
    const std::unique_ptr<TimgData> reader = TimgData::Create(BuildTexts);
    EXPECT_EQ(reader->BuildCode, BuildTexts);
    EXPECT_EQ(reader->SectionCount, 0);
    EXPECT_FALSE(reader->HasExif());
    EXPECT_FALSE(reader->HasMetaData());
    EXPECT_FALSE(reader->TiffFormat);
    EXPECT_FALSE(reader->BigEndian);
    EXPECT_TRUE(reader->StatusText.empty());
    EXPECT_EQ(reader->ExifInfo, nullptr);
    EXPECT_EQ(reader->IptcInfo, nullptr);
}

TEST(ImgData, MetaDataIsExifCommentOrIptc) {
    TimgData reader(BuildEverything);
    // A JFIF section alone is not metadata. Any one of a comment, IPTC or Exif section makes
    // HasMetaData true, while HasExif looks at the Exif section only.
    reader.JfifSection = 0;
    EXPECT_FALSE(reader.HasMetaData());
    reader.CommentSection = 1;
    EXPECT_TRUE(reader.HasMetaData());
    EXPECT_FALSE(reader.HasExif());
    reader.CommentSection.reset();
    reader.IptcSection = 2;
    EXPECT_TRUE(reader.HasMetaData());
    reader.ExifSection = 3;
    EXPECT_TRUE(reader.HasExif());
}

TEST(ImgData, MissingFileGivesFalseWithoutStatus) {
    const TempDir dir;
    ASSERT_EQ(::mkdir(dir.path("folder.jpg").c_str(), 0700), 0);
    // A missing file, a directory with a photo name and an empty path all fail before the file is
    // opened, so no status, name or size is set.
    const std::string paths[] = {dir.path("absent.jpg"), dir.path("folder.jpg"), ""};
    TimgData reader(BuildEverything);
    for (const std::string& path : paths) {
        SCOPED_TRACE(path);
        EXPECT_FALSE(reader.ProcessFile(path));
        EXPECT_EQ(reader.StatusText, "");
        EXPECT_EQ(reader.SourceFile, "");
        EXPECT_EQ(reader.SourceFileSize, 0);
    }
}

// A pipe passes the existence test but cannot be opened; every name is opened to see what its
// first bytes are, so each one is an illegal construction.
TEST(ImgData, NameThatIsNoRegularFileIsAnIllegalConstruction) {
    const TempDir dir;
    for (const char* name : {"a.jpg", "a.TIFF", "a.nef", "a.mov", "noextension"}) {
        SCOPED_TRACE(name);
        const std::string path = dir.path(name);
        ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
        TimgData reader(BuildEverything);
        EXPECT_FALSE(reader.ProcessFile(path));
        EXPECT_EQ(reader.StatusText, "Illegal Exif construction");
        EXPECT_EQ(reader.SourceFile, path);
        EXPECT_FALSE(reader.TiffFormat);
    }
}

struct ContentCase {
    const char* name;
    std::vector<std::uint8_t> bytes;
    bool result;
    std::string date;
};

// A file is read as the kind its first bytes show; the extension decides only where the bytes
// tell nothing.
TEST(ImgData, FirstBytesChooseTheReader) {
    const std::string shot = "2005:06:07 08:00:00";
    const std::vector<std::uint8_t> exifJpeg = testing::jpegFile(
        {testing::exifSegment(testing::TiffBuilder().ascii(0x9003, shot).build())});
    const std::vector<std::uint8_t> datedTiff = testing::TiffBuilder().ascii(0x0132, shot).build();
    const ContentCase cases[] = {
        {"jpeg-content.nef", exifJpeg, true, shot},
        {"jpeg-content.mov", exifJpeg, true, shot},
        {"jpeg-content", exifJpeg, true, shot},
        {"tiff-content.jpg", datedTiff, true, shot},
        {"tiff-content.png", datedTiff, true, shot},
        {"jpeg-without-metadata.tif", jpegBytes(), false, ""},
        {"empty.jpg", {}, false, ""},
        {"one-byte.jpg", {0xFF}, false, ""},
        {"empty.tif", {}, false, ""},
        {"text.jpg", {'h', 'e', 'l', 'l', 'o'}, false, ""},
    };
    const TempDir dir;
    for (const ContentCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = dir.write(c.name, c.bytes);
        TimgData reader(BuildEverything);
        EXPECT_EQ(reader.ProcessFile(path), c.result);
        EXPECT_EQ(reader.StatusText, c.result ? "<none>" : "Not an EXIF file");
        EXPECT_EQ(reader.SourceFile, path);
        EXPECT_EQ(reader.SourceFileSize, static_cast<std::int64_t>(c.bytes.size()));
        // The file time is set even when nothing is found in the file.
        EXPECT_NE(reader.SourceFileTime, 0);
        // TiffFormat stays false in every case, the TIFF content included.
        EXPECT_FALSE(reader.TiffFormat);
        EXPECT_EQ(shotDateText(path), c.date);
    }
}

// The file time is read before the guarded part, so its failure reaches the caller.
TEST(ImgData, FileTimeBefore1980Fails) {
    const TempDir dir;
    const std::string path = dir.write("old.jpg", jpegBytes());
    const timespec times[2] = {{0, 0}, {0, 0}};  // 1970-01-01
    // Both the access and the modification time are set to the epoch, which lies before the 1980
    // bound that makes the read fail.
    ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
    TimgData reader(BuildEverything);
    EXPECT_THROW(reader.ProcessFile(path), Exception);
}

// The one look-up of the path gives the same file time as reading it on its own.
TEST(ImgData, FileTimeIsTheOneReadFileTimeGives) {
    const TempDir dir;
    const std::string path = dir.write("timed.jpg", jpegBytes());
    const timespec times[2] = {{1151755201, 0}, {1151755201, 0}};  // 2006-07-01, odd second
    ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
    TimgData reader(BuildEverything);
    reader.ProcessFile(path);
    // The test compares against ReadFileTime on the same path, so it holds whatever form the
    // stored time takes.
    EXPECT_EQ(reader.SourceFileTime, ReadFileTime(path));
    EXPECT_NE(reader.SourceFileTime, 0);
}

TEST(ImgData, UnreadableFileIsAnIllegalConstruction) {
    const TempDir dir;
    const std::string path = dir.write("locked.jpg", jpegBytes());
    // Mode 0 takes away every permission, so the open fails for any user but root.
    ASSERT_EQ(::chmod(path.c_str(), 0), 0);
    // Root reads files whatever their permissions: the reader runs as another user.
    test::OpenToChildUser(dir.path(""));

    const test::ChildResult child = test::RunInChild(
        [&path] {
            TimgData reader(BuildEverything);
            const bool read = reader.ProcessFile(path);
            // The outcome, status and file name are joined into one report, so a single comparison
            // checks all three from the child.
            return std::string(read ? "read" : "not read") + "|" + reader.StatusText + "|" +
                   reader.SourceFile;
        },
        test::ChildLimits::Unprivileged());

    // A child that ends in any way other than completing leaves no report to compare; Ending says
    // how it ended.
    ASSERT_TRUE(child.Completed()) << child.Ending();
    EXPECT_EQ(child.report, "not read|Illegal Exif construction|" + path);
}

TEST(ImgData, NextFileStartsFromAnEmptyReader) {
    const TempDir dir;
    const std::string pipe = dir.path("pipe.jpg");
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    const std::vector<std::uint8_t> text = {'n', 'o', 't', ' ', 'a', ' ', 'p', 'h', 'o', 't', 'o'};
    const std::string picture = dir.write("b.png", text);

    TimgData reader(BuildTagList);
    EXPECT_FALSE(reader.ProcessFile(pipe));
    EXPECT_EQ(reader.StatusText, "Illegal Exif construction");
    // What an earlier read may have left behind.
    reader.Sections[0].Marker = 0xE1;
    reader.SectionCount = 1;
    reader.ExifSection = 0;
    reader.CommentSection = 0;
    reader.BigEndian = true;
    reader.ExifInfo = std::make_unique<TImageInfo>(reader.BuildCode);
    reader.IptcInfo = std::make_unique<TIPTCdata>();

    // The next call clears the count, the indexes, the byte order and both info objects. It keeps
    // BuildCode and sets the new name and size.
    EXPECT_FALSE(reader.ProcessFile(picture));
    EXPECT_EQ(reader.StatusText, "Not an EXIF file");
    EXPECT_EQ(reader.SourceFile, picture);
    EXPECT_EQ(reader.SourceFileSize, static_cast<std::int64_t>(text.size()));
    EXPECT_EQ(reader.SectionCount, 0);
    EXPECT_FALSE(reader.HasMetaData());
    EXPECT_FALSE(reader.BigEndian);
    EXPECT_EQ(reader.ExifInfo, nullptr);
    EXPECT_EQ(reader.IptcInfo, nullptr);
    EXPECT_EQ(reader.BuildCode, BuildTagList);
    EXPECT_EQ(reader.Sections[0].Marker, 0xE1);  // entries are overwritten, not cleared

    // A missing file also empties the name and sets the file time back to 0.
    EXPECT_FALSE(reader.ProcessFile(dir.path("absent.jpg")));
    EXPECT_EQ(reader.StatusText, "");
    EXPECT_EQ(reader.SourceFile, "");
    EXPECT_EQ(reader.SourceFileTime, 0);
}

TEST(ImageInfo, KnowsItsBuildCode) {
    const TImageInfo info(BuildTexts);
    EXPECT_EQ(info.BuildCode, BuildTexts);
    // Parts is derived from the build code the info was made with.
    EXPECT_EQ(info.Parts(), buildPartsOf(BuildTexts));
    EXPECT_TRUE(info.ExifDateText.empty());
    EXPECT_TRUE(info.DataBlock.empty());
}

}  // namespace
}  // namespace kadrum
