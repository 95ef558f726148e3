/*
 * Tests of per-photo time offsets: how an offset shifts the shot and file times and the time used
 * for ordering, and how an offset is derived from a photo's true time. They also check how offsets
 * convert to and from typed parts and how camera names are joined. The list test shows that a new
 * offset replaces the earlier one rather than adding to it, and that rows change places only when
 * the list is sorted again.
 */
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "PhotoListFixture.h"
#include "datetime/DateTime.h"
#include "photolist/FileInfo.h"
#include "photolist/FileList.h"

namespace kadrum::testing {
namespace {

using ::testing::ElementsAre;

// A date value plus the time-of-day fraction from EncodeTime gives one point in time.
TDateTime At(int year, int month, int day, int hour, int minute, int second = 0) {
    return EncodeDate(year, month, day) + EncodeTime(hour, minute, second, 0);
}

// The Camera field is set so that RowsOfCamera can pick out the rows of one camera.
TFileInfo FromCamera(std::string name, std::string camera, TDateTime shotTime, TDateTime fileTime) {
    TFileInfo record = Photo(std::move(name), fileTime, shotTime);
    record.Camera = std::move(camera);
    return record;
}

TEST(TimeOffsetTest, OffsetsApplyToShotAndFileTimes) {
    // The arguments of Photo are the name, then the file time, then the shot time: file time
    // 10:00, shot time 9:00.
    TFileInfo photo = Photo("/a.jpg", At(2006, 1, 1, 10, 0), At(2006, 1, 1, 9, 0));
    const TDateTime hour = EncodeTime(1, 0, 0, 0);
    photo.TimeOffset = -hour;
    EXPECT_EQ(DecodeDateTime(photo.ShiftedShotTime()).hour, 8);
    EXPECT_EQ(DecodeDateTime(photo.ShiftedFileTime()).hour, 9);
    // A photo with a shot time orders by its shifted shot time.
    EXPECT_EQ(photo.OrderTime(), photo.ShiftedShotTime());

    // Only a file time is given, so the clip has shot time 0.
    TFileInfo clip = Photo("/b.mov", At(2006, 1, 1, 10, 0));
    clip.TimeOffset = hour;
    // A zero shot time is not shifted, so an offset cannot turn "no shot time" into a real time.
    EXPECT_EQ(clip.ShiftedShotTime(), 0) << "no shot time stays no shot time";
    // Without a shot time the ordering time is the shifted file time: 10:00 plus one hour gives
    // 11.
    EXPECT_EQ(DecodeDateTime(clip.OrderTime()).hour, 11) << "shifted by its file time";
}

TEST(TimeOffsetTest, AZeroOffsetChangesNothing) {
    const TFileInfo photo = Photo("/a.jpg", At(2006, 1, 1, 10, 0, 2), At(2006, 1, 1, 9, 0, 1));
    // Exact equality: a zero offset must not introduce any rounding.
    EXPECT_EQ(photo.ShiftedFileTime(), photo.FileTime);
    EXPECT_EQ(photo.ShiftedShotTime(), photo.ShotTime);
    EXPECT_EQ(photo.OrderTime(), photo.ShotTime);
}

TEST(TimeOffsetTest, AReferencePhotoGivesTheOffsetToItsTrueTime) {
    struct Case {
        const char* name;
        TDateTime cameraTime;
        TDateTime trueTime;
    };
    const std::vector<Case> cases = {
        {"across midnight", At(2006, 1, 1, 23, 50), At(2006, 1, 2, 0, 10, 30)},
        {"backwards across a year", At(2007, 1, 1, 0, 5), At(2006, 12, 31, 23, 58)},
        // The clocks moved from 02:00 to 03:00 in between; the offset is what the wall clock says.
        {"across a daylight-saving change", At(2025, 3, 30, 1, 30), At(2025, 3, 30, 3, 40)},
        {"before day 0", At(1899, 12, 29, 6, 0), At(1899, 12, 30, 6, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The camera time is passed as the shot time; the file time is unrelated to the case.
        TFileInfo photo = Photo("/a.jpg", At(2006, 5, 5, 5, 5), c.cameraTime);
        photo.TimeOffset = 0.5;  // an earlier offset does not count
        // The result replaces the 0.5 offset and depends only on the camera time, so the shifted
        // shot time must reproduce the true time down to the second.
        photo.TimeOffset = OffsetForTrueTime(photo, c.trueTime);
        const DateTimeParts shown = DecodeDateTime(photo.ShiftedShotTime());
        const DateTimeParts expected = DecodeDateTime(c.trueTime);
        EXPECT_EQ(shown.year, expected.year);
        EXPECT_EQ(shown.day, expected.day);
        EXPECT_EQ(shown.hour, expected.hour);
        EXPECT_EQ(shown.minute, expected.minute);
        EXPECT_EQ(shown.second, expected.second);
    }

    // A clip has no shot time, so its offset is measured against the file time: 12:00 to 12:30
    // gives 30 minutes.
    TFileInfo clip = Photo("/b.mov", At(2006, 1, 1, 12, 0));
    clip.TimeOffset = OffsetForTrueTime(clip, At(2006, 1, 1, 12, 30));
    EXPECT_EQ(DecodeDateTime(clip.ShiftedFileTime()).minute, 30);
}

TEST(TimeOffsetTest, TypedOffsetsRoundTrip) {
    struct Case {
        // The parts are sign, days, hours, minutes and seconds. The sign covers the whole sum, so
        // {true, 1, 2, 3, 4} is minus one day and 2:03:04.
        TimeOffsetParts parts;
        TDateTime expected;
    };
    const std::vector<Case> cases = {
        {{false, 0, 0, 10, 0}, EncodeTime(0, 10, 0, 0)},
        {{true, 1, 2, 3, 4}, -(1 + EncodeTime(2, 3, 4, 0))},
        {{false, 365, 23, 59, 59}, 365 + EncodeTime(23, 59, 59, 0)},
        {{false, 0, 0, 0, 0}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        const TDateTime offset = TimeOffsetFromParts(c.parts);
        // Times are fractions of a day, so a near comparison absorbs floating-point error.
        EXPECT_NEAR(offset, c.expected, 1e-9);
        // The reverse conversion must land on whole seconds again and recover every part,
        // including the sign.
        const TimeOffsetParts back = PartsOfTimeOffset(offset);
        EXPECT_EQ(back.negative, c.parts.negative);
        EXPECT_EQ(back.days, c.parts.days);
        EXPECT_EQ(back.hours, c.parts.hours);
        EXPECT_EQ(back.minutes, c.parts.minutes);
        EXPECT_EQ(back.seconds, c.parts.seconds);
    }
}

TEST(TimeOffsetTest, CameraNamesJoinMakeAndModel) {
    // A model that already begins with the make is used alone.
    EXPECT_EQ(CameraName("Canon", "Canon EOS 40D"), "Canon EOS 40D");
    // Otherwise make and model are joined by a single space; the make's trailing space is not
    // doubled.
    EXPECT_EQ(CameraName("NIKON CORPORATION ", "NIKON D70"), "NIKON CORPORATION NIKON D70");
    EXPECT_EQ(CameraName("", ""), "");
    // An empty model leaves the make alone.
    EXPECT_EQ(CameraName("Apple", ""), "Apple");
}

TEST_F(PhotoListTest, ShiftedPhotosShowAndSortByTheirShiftedTimes) {
    // Camera B runs 10 minutes fast.
    AddBatch({FromCamera("/a1.jpg", "A", At(2006, 1, 1, 10, 0), 1),
              FromCamera("/a2.jpg", "A", At(2006, 1, 1, 10, 20), 1),
              FromCamera("/b1.jpg", "B", At(2006, 1, 1, 10, 15), 1),
              FromCamera("/b2.jpg", "B", At(2006, 1, 1, 10, 35), 1)});
    // The added rows come in shot-time order: 10:00, 10:15, 10:20, 10:35.
    EXPECT_THAT(Captions(m_list), ElementsAre("a1.jpg", "b1.jpg", "a2.jpg", "b2.jpg"));

    const std::vector<int> cameraB = m_list.RowsOfCamera("B");
    EXPECT_EQ(cameraB, (std::vector<int>{1, 3}));
    // Minus ten minutes puts camera B's photos at 10:05 and 10:25.
    m_list.SetTimeOffset(cameraB, -EncodeTime(0, 10, 0, 0));
    EXPECT_EQ(m_list.Row(1).ShotTimeText(), "01.01.2006 10:05:00");
    EXPECT_THAT(Captions(m_list), ElementsAre("a1.jpg", "b1.jpg", "a2.jpg", "b2.jpg"))
        << "the order stays until the user sorts";

    m_list.SortList(SortKind::ByShotTime);
    // After sorting the order is unchanged, since 10:00, 10:05, 10:20 and 10:25 keep it.
    EXPECT_THAT(Captions(m_list), ElementsAre("a1.jpg", "b1.jpg", "a2.jpg", "b2.jpg"));
    // The rows are looked up again because sorting can move them. +10 minutes replaces −10, so B's
    // photos move to 10:25 and 10:45. If the offsets were added, B would be back at 10:15 and
    // 10:35 and the order would not change.
    m_list.SetTimeOffset(m_list.RowsOfCamera("B"), EncodeTime(0, 10, 0, 0));
    m_list.SortList(SortKind::ByShotTime);
    EXPECT_THAT(Captions(m_list), ElementsAre("a1.jpg", "a2.jpg", "b1.jpg", "b2.jpg"));
}

}  // namespace
}  // namespace kadrum::testing
