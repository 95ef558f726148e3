#include "exif/ImgData.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <string>
#include <vector>

#include "TempDir.h"
#include "datetime/DateTimeFormats.h"
#include "datetime/Exception.h"

namespace kadrum {
namespace {

using testing::jpegBytes;
using testing::TempDir;
using testing::tiffBytes;

// How the photo list uses the reader.
std::string shotDateText(const std::string& path) {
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

struct RouteCase {
    const char* name;
    const char* status;
};

// A pipe passes the existence test but cannot be opened, so the status tells whether a reader
// of a file kind tried to open it.
TEST(ImgData, ExtensionRoutesToTheReaderOfItsKind) {
    const RouteCase cases[] = {
        {"a.jpg", "Illegal Exif construction"},  {"a.JPG", "Illegal Exif construction"},
        {"a.Jpeg", "Illegal Exif construction"}, {"a.jpe", "Illegal Exif construction"},
        {"a.tif", "Illegal Exif construction"},  {"a.TIFF", "Illegal Exif construction"},
        {"a.nef", "Illegal Exif construction"},  {"a.jfif", "Not an EXIF file"},
        {"a.png", "Not an EXIF file"},           {"a.mov", "Not an EXIF file"},
        {"noextension", "Not an EXIF file"},     {"a.jpg.part", "Not an EXIF file"},
    };
    const TempDir dir;
    for (const RouteCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = dir.path(c.name);
        ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
        TimgData reader(BuildEverything);
        EXPECT_FALSE(reader.ProcessFile(path));
        EXPECT_EQ(reader.StatusText, c.status);
        EXPECT_EQ(reader.SourceFile, path);
        EXPECT_FALSE(reader.TiffFormat);
    }
}

struct ContentCase {
    const char* name;
    std::vector<std::uint8_t> bytes;
};

TEST(ImgData, ContentThatIsNotOfItsKindIsNotRead) {
    const ContentCase cases[] = {
        {"tiff-content.jpg", tiffBytes()},  {"jpeg-content.tif", jpegBytes()},
        {"jpeg-content.nef", jpegBytes()},  {"empty.jpg", {}},
        {"one-byte.jpg", {0xFF}},           {"empty.tif", {}},
        {"jpeg-content.png", jpegBytes()},  {"jpeg-content.JPG", jpegBytes()},
        {"jpeg-content.Jpeg", jpegBytes()}, {"jpeg-content.jpe", jpegBytes()},
    };
    const TempDir dir;
    for (const ContentCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = dir.write(c.name, c.bytes);
        TimgData reader(BuildEverything);
        EXPECT_FALSE(reader.ProcessFile(path));
        EXPECT_EQ(reader.StatusText, "Not an EXIF file");
        EXPECT_EQ(reader.SourceFile, path);
        EXPECT_EQ(reader.SourceFileSize, static_cast<std::int64_t>(c.bytes.size()));
        EXPECT_NE(reader.SourceFileTime, 0);
        EXPECT_FALSE(reader.HasExif());
        EXPECT_FALSE(reader.TiffFormat);
        EXPECT_EQ(shotDateText(path), "");
    }
}

// The file time is read before the guarded part, so its failure reaches the caller.
TEST(ImgData, FileTimeBefore1980Fails) {
    const TempDir dir;
    const std::string path = dir.write("old.jpg", jpegBytes());
    const timespec times[2] = {{0, 0}, {0, 0}};  // 1970-01-01
    ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
    TimgData reader(BuildEverything);
    EXPECT_THROW(reader.ProcessFile(path), EConvertError);
}

// The one look-up of the path gives the same file time as reading it on its own.
TEST(ImgData, FileTimeIsTheOneReadFileTimeGives) {
    const TempDir dir;
    const std::string path = dir.write("timed.jpg", jpegBytes());
    const timespec times[2] = {{1151755201, 0}, {1151755201, 0}};  // 2006-07-01, odd second
    ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
    TimgData reader(BuildEverything);
    reader.ProcessFile(path);
    EXPECT_EQ(reader.SourceFileTime, ReadFileTime(path));
    EXPECT_NE(reader.SourceFileTime, 0);
}

TEST(ImgData, UnreadableFileIsAnIllegalConstruction) {
    if (::geteuid() == 0) {
        GTEST_SKIP() << "root reads files whatever their permissions";
    }
    const TempDir dir;
    const std::string path = dir.write("locked.jpg", jpegBytes());
    ASSERT_EQ(::chmod(path.c_str(), 0), 0);
    TimgData reader(BuildEverything);
    EXPECT_FALSE(reader.ProcessFile(path));
    EXPECT_EQ(reader.StatusText, "Illegal Exif construction");
    EXPECT_EQ(reader.SourceFile, path);
}

TEST(ImgData, NextFileStartsFromAnEmptyReader) {
    const TempDir dir;
    const std::string pipe = dir.path("pipe.jpg");
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    const std::string picture = dir.write("b.png", jpegBytes());

    TimgData reader(BuildTagList);
    EXPECT_FALSE(reader.ProcessFile(pipe));
    EXPECT_EQ(reader.StatusText, "Illegal Exif construction");
    // What an earlier read may have left behind.
    reader.Sections[0].Marker = 0xE1;
    reader.SectionCount = 1;
    reader.ExifSection = 0;
    reader.CommentSection = 0;
    reader.BigEndian = true;
    reader.ExifInfo = std::make_unique<TImageInfo>(reader, reader.BuildCode);
    reader.IptcInfo = std::make_unique<TIPTCdata>(reader);

    EXPECT_FALSE(reader.ProcessFile(picture));
    EXPECT_EQ(reader.StatusText, "Not an EXIF file");
    EXPECT_EQ(reader.SourceFile, picture);
    EXPECT_EQ(reader.SourceFileSize, static_cast<std::int64_t>(jpegBytes().size()));
    EXPECT_EQ(reader.SectionCount, 0);
    EXPECT_FALSE(reader.HasMetaData());
    EXPECT_FALSE(reader.BigEndian);
    EXPECT_EQ(reader.ExifInfo, nullptr);
    EXPECT_EQ(reader.IptcInfo, nullptr);
    EXPECT_EQ(reader.BuildCode, BuildTagList);
    EXPECT_EQ(reader.Sections[0].Marker, 0xE1);  // entries are overwritten, not cleared

    EXPECT_FALSE(reader.ProcessFile(dir.path("absent.jpg")));
    EXPECT_EQ(reader.StatusText, "");
    EXPECT_EQ(reader.SourceFile, "");
    EXPECT_EQ(reader.SourceFileTime, 0);
}

TEST(ImageInfo, KnowsItsOwnerAndBuildCode) {
    TimgData reader(BuildEverything);
    const TImageInfo info(reader, BuildTexts);
    EXPECT_EQ(&info.Owner, &reader);
    EXPECT_EQ(info.BuildCode, BuildTexts);
    EXPECT_TRUE(info.ExifDateText.empty());
    EXPECT_TRUE(info.DataBlock.empty());
}

}  // namespace
}  // namespace kadrum
