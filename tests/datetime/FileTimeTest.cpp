/*
 * Tests ReadFileTime, which turns a file's modification time into a local TDateTime. It drops odd
 * seconds to the even second below and accepts only 1980 through 2107. Times outside that span,
 * directories, missing paths, the empty path and dangling links throw Exception with
 * FileTimeUnreadable. Helpers set the time with utimensat and build the expected seconds with
 * mktime.
 */
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

#include "base/Exception.h"
#include "common/ScopedTimeZone.h"
#include "common/TempDir.h"
#include "datetime/DateTimeFormats.h"

namespace kadrum {
namespace {

using test::TempDir;

// Sets access and modification time alike; a failed ASSERT here leaves only this helper, so the
// calling test goes on.
void SetModified(const std::string& path, std::time_t seconds) {
    const timespec times[2] = {{seconds, 0}, {seconds, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
}

std::time_t LocalSeconds(int year, int month, int day, int hour, int minute, int second) {
    std::tm local{};
    local.tm_year = year - 1900;
    local.tm_mon = month - 1;
    local.tm_mday = day;
    local.tm_hour = hour;
    local.tm_min = minute;
    local.tm_sec = second;
    // -1 lets mktime decide whether daylight saving was in force on that date, so summer cases are
    // not an hour off.
    local.tm_isdst = -1;
    return std::mktime(&local);
}

TDateTime At(int year, int month, int day, int hour, int minute, int second) {
    return EncodeDate(year, month, day) + EncodeTime(hour, minute, second, 0);
}

// Besides the code, it pins the exact message text that the exception carries.
void ExpectDateEncodeFailure(const std::string& path) {
    try {
        ReadFileTime(path);
        ADD_FAILURE() << "read a time from " << path;
    } catch (const Exception& error) {
        EXPECT_EQ(error.Code(), MessageCode::FileTimeUnreadable);
        EXPECT_STREQ(error.what(), "Не удалось прочитать время файла");
    }
}

TEST(ReadFileTimeTest, LocalTimeInTwoSecondSteps) {
    struct Case {
        int year, month, day, hour, minute, second;
        int expectedSecond;
    };
    // Seconds 57 and 59 become 56 and 58, and 1 becomes 0; 2107-12-31 23:59:59 is the latest
    // moment accepted, and 1980-01-01 00:00:00 the earliest.
    const Case cases[] = {
        {2006, 1, 1, 12, 34, 57, 56}, {2006, 1, 1, 12, 34, 56, 56},   {2006, 6, 15, 8, 0, 1, 0},
        {1980, 1, 1, 0, 0, 0, 0},     {2107, 12, 31, 23, 59, 59, 58},
    };
    const TempDir dir;
    const std::string path = dir.write("photo.jpg", "x");
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.year << '-' << c.month << '-' << c.day << ' ' << c.hour
                                        << ':' << c.minute << ':' << c.second);
        SetModified(path, LocalSeconds(c.year, c.month, c.day, c.hour, c.minute, c.second));
        EXPECT_EQ(ReadFileTime(path),
                  At(c.year, c.month, c.day, c.hour, c.minute, c.expectedSecond));
    }
}

TEST(ReadFileTimeTest, RefusesWhatHasNoFileTime) {
    const TempDir dir;
    const std::string old = dir.write("old.jpg", "x");
    SetModified(old, LocalSeconds(1979, 12, 31, 23, 59, 58));
    ExpectDateEncodeFailure(old);

    const std::string late = dir.write("late.jpg", "x");
    SetModified(late, LocalSeconds(2108, 1, 1, 0, 0, 0));
    ExpectDateEncodeFailure(late);

    // A directory, a missing file and the empty path fail with the same code as a time out of
    // range.
    ExpectDateEncodeFailure(dir.path());
    ExpectDateEncodeFailure(dir / "missing.jpg");
    ExpectDateEncodeFailure("");
}

TEST(ReadFileTimeTest, FollowsSymbolicLinks) {
    const TempDir dir;
    const std::string target = dir.write("target.jpg", "x");
    SetModified(target, LocalSeconds(2006, 1, 1, 10, 0, 0));
    const std::string link = dir.link(target, "link.jpg");
    EXPECT_EQ(ReadFileTime(link), At(2006, 1, 1, 10, 0, 0));

    // The link's target was never made, so following it finds no file.
    const std::string dangling = dir.link(dir / "nothing.jpg", "dangling.jpg");
    ExpectDateEncodeFailure(dangling);
}

TEST(ReadFileTimeTest, UsesTheOffsetInForceAtTheFilesTime) {
    // A fixed zone makes the expected hours the same on any machine; ScopedTimeZone puts the
    // former TZ back when the test ends.
    const test::ScopedTimeZone berlin("Europe/Berlin");
    const TempDir dir;
    // 10:00 UTC is 12:00 in a Berlin summer and 11:00 in a Berlin winter, whenever the test runs.
    const std::string summer = dir.write("summer.jpg", "x");
    SetModified(summer, 1'151'748'000);  // 2006-07-01 10:00:00 UTC
    const std::string winter = dir.write("winter.jpg", "x");
    SetModified(winter, 1'136'109'600);  // 2006-01-01 10:00:00 UTC

    EXPECT_EQ(ReadFileTime(summer), At(2006, 7, 1, 12, 0, 0));
    EXPECT_EQ(ReadFileTime(winter), At(2006, 1, 1, 11, 0, 0));
}

}  // namespace
}  // namespace kadrum
