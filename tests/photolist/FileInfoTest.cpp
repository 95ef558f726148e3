/*
 * Checks how TFileInfo::FromFile builds a record from a file: its name, its file time and a shot
 * time from Exif. OrderTime gives the shot time when there is one and the file time otherwise. A
 * file time that cannot be read fails with a message that leads with the path, and date texts with
 * no readable date give no shot time.
 */
#include "photolist/FileInfo.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "base/Exception.h"
#include "common/TempDir.h"
#include "datetime/DateTime.h"

namespace kadrum {
namespace {

using test::TempDir;

// Writes a file and sets its last-write time to the given local time.
std::string WriteFileAt(const std::string& path, int year, int month, int day, int hour, int minute,
                        int second) {
    std::ofstream(path) << "not a picture";
    std::tm local{};
    local.tm_year = year - 1900;
    local.tm_mon = month - 1;
    local.tm_mday = day;
    local.tm_hour = hour;
    local.tm_min = minute;
    local.tm_sec = second;
    local.tm_isdst = -1;
    const timespec times[2] = {{mktime(&local), 0}, {mktime(&local), 0}};
    utimensat(AT_FDCWD, path.c_str(), times, 0);
    return path;
}

TEST(FileInfoTest, AFileWithoutExifIsOrderedByItsFileTime) {
    TempDir directory;
    for (const char* name : {"clip.mov", "plain.jpg", "README"}) {
        SCOPED_TRACE(name);
        const std::string path = WriteFileAt(directory / name, 2006, 1, 1, 12, 34, 57);
        const TFileInfo record = TFileInfo::FromFile(path);
        EXPECT_EQ(record.FileName, path);
        // The expected file time is one second earlier than the 12:34:57 written above.
        EXPECT_EQ(record.FileTime, EncodeDate(2006, 1, 1) + EncodeTime(12, 34, 56, 0));
        EXPECT_EQ(record.ShotTime, 0);
        EXPECT_EQ(record.OrderTime(), record.FileTime);
    }
}

TEST(FileInfoTest, AFileTimeThatCannotBeReadFailsTheRecord) {
    TempDir directory;
    const std::string old = WriteFileAt(directory / "old.jpg", 1979, 6, 1, 12, 0, 0);
    // An old file, a folder and a missing path must each fail with the same file-time message.
    for (const std::string& path : {old, directory.path(), std::string("/no/such.jpg")}) {
        SCOPED_TRACE(path);
        try {
            TFileInfo::FromFile(path);
            ADD_FAILURE() << "no failure";
        } catch (const Exception& error) {
            // The path leads, so that one file of a whole shoot is named.
            EXPECT_EQ(error.Message(),
                      MessageText(MessageCode::FileFailed,
                                  {path, MessageText(MessageCode::FileTimeUnreadable)}));
            EXPECT_EQ(error.what(), path + ": Не удалось прочитать время файла");
        }
    }
}

TEST(FileInfoTest, OrderTimeIsTheShotTimeWhenThereIsOne) {
    TFileInfo record;
    record.FileTime = 10;
    record.ShotTime = 20;
    EXPECT_EQ(record.OrderTime(), 20);
}

// Cameras whose clock was never set write the zero date, editors other forms: such a photo has
// no shot time rather than stopping the whole add.
TEST(FileInfoTest, DateTextsWithoutAReadableDateMeanNoShotTime) {
    struct Case {
        std::string text;
        TDateTime expected;
    };
    // Empty, blank, zero and unparsable texts all give 0; only a full date with colons gives a
    // time.
    const std::vector<Case> cases = {
        {"", 0},
        {"    :  :     :  :  ", 0},
        {"                   ", 0},
        {"0000:00:00 00:00:00", 0},
        {"2015-06-29T18:19:12+", 0},
        {"unknown", 0},
        {"2006:01:01 12:34:56", EncodeDate(2006, 1, 1) + EncodeTime(12, 34, 56, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ShotTimeFromDateText(c.text), c.expected);
    }
}

}  // namespace
}  // namespace kadrum
