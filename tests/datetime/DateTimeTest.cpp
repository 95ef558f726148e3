/*
 * Tests the day-number calendar. EncodeDate counts days from 1899-12-30 as day 0, EncodeTime gives
 * the time of day as a fraction of a day, and DecodeDateTime splits a value back into its parts.
 * The cases cover leap rules, years 1 to 9999, rounding to whole milliseconds and the weekday
 * count.
 */
#include "datetime/DateTime.h"

#include <gtest/gtest.h>

namespace kadrum {
namespace {

TEST(DateTimeTest, DayNumbers) {
    struct Case {
        int year, month, day;
        double expected;
    };
    // 1900-03-01 is 61 because there are 2 days to 1900-01-01, then 31 in January and 28 in
    // February, as 1900 is not leap; -693593 and 2958465 are the first and last days of years 1 to
    // 9999.
    const Case cases[] = {
        {1899, 12, 30, 0},  {1899, 12, 31, 1},       {1899, 12, 29, -1},
        {1900, 3, 1, 61},   {2006, 1, 1, 38718},     {2000, 2, 29, 36585},
        {1, 1, 1, -693593}, {9999, 12, 31, 2958465}, {1980, 1, 1, 29221},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.year << '-' << c.month << '-' << c.day);
        EXPECT_EQ(EncodeDate(c.year, c.month, c.day), c.expected);
    }
}

TEST(DateTimeTest, NegativeValuesSubtractTheTimeOfDay) {
    // Before day 0 the time moves the value further below zero: day -1 at 06:00 is -1 - 0.25 =
    // -1.25, so the whole part stays the date.
    EXPECT_EQ(CombineDateAndTime(EncodeDate(1899, 12, 29), EncodeTime(6, 0, 0, 0)), -1.25);
    EXPECT_EQ(CombineDateAndTime(EncodeDate(2006, 1, 1), 0.5), 38718.5);

    const DateTimeParts parts = DecodeDateTime(-1.25);
    EXPECT_EQ(parts.year, 1899);
    EXPECT_EQ(parts.month, 12);
    EXPECT_EQ(parts.day, 29);
    EXPECT_EQ(parts.hour, 6);
    EXPECT_EQ(parts.minute, 0);
}

TEST(DateTimeTest, CalendarRules) {
    struct Case {
        int year, month, days;
    };
    // Months 13 and 0 give 0 days rather than an error; 1900 is not leap, being divisible by 100,
    // while 2000 is, being divisible by 400.
    const Case cases[] = {{2006, 2, 28}, {2004, 2, 29},  {1900, 2, 28}, {2000, 2, 29},
                          {2006, 4, 30}, {2006, 12, 31}, {2006, 13, 0}, {2006, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.year << '-' << c.month);
        EXPECT_EQ(DaysInMonth(c.year, c.month), c.days);
    }
    EXPECT_TRUE(IsLeapYear(2000));
    EXPECT_FALSE(IsLeapYear(2100));
    EXPECT_FALSE(IsValidDate(0, 1, 1));
    EXPECT_FALSE(IsValidDate(10000, 1, 1));
    EXPECT_FALSE(IsValidDate(2006, 2, 29));
    EXPECT_TRUE(IsValidDate(9999, 12, 31));
}

// 38718 is 2006-01-01, and 86,399,999.6 ms rounds to 86,400,000, a whole day, so the parts become
// 2 January 00:00:00.000.
TEST(DateTimeTest, DecodeRoundsToWholeMilliseconds) {
    // 23:59:59.9996 rounds up into the next day.
    const DateTimeParts parts = DecodeDateTime(38718 + 86'399'999.6 / 86'400'000.0);
    EXPECT_EQ(parts.day, 2);
    EXPECT_EQ(parts.hour, 0);
    EXPECT_EQ(parts.millisecond, 0);

    // Half a second, 500/86,400,000 of a day, must keep its 500 ms and not round to a whole
    // second.
    const DateTimeParts half = DecodeDateTime(EncodeTime(0, 0, 0, 500));
    EXPECT_EQ(half.second, 0);
    EXPECT_EQ(half.millisecond, 500);
}

TEST(DateTimeTest, DayOfWeekCountsFromSunday) {
    struct Case {
        int year, month, day, dayOfWeek;
    };
    // dayOfWeek runs from 1 for Sunday to 7 for Saturday; day 0 was a Saturday.
    const Case cases[] = {
        {2006, 1, 1, 1}, {2006, 3, 4, 7}, {1899, 12, 30, 7}, {1899, 12, 29, 6}, {1, 1, 1, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.year << '-' << c.month << '-' << c.day);
        EXPECT_EQ(DecodeDateTime(EncodeDate(c.year, c.month, c.day)).dayOfWeek, c.dayOfWeek);
    }
}

TEST(DateTimeTest, RoundTrips) {
    struct Case {
        int year, month, day, hour, minute, second, ms;
    };
    const Case cases[] = {
        {2006, 1, 1, 12, 34, 56, 0},     {2000, 2, 29, 0, 0, 0, 0},
        {1899, 12, 29, 23, 59, 59, 999}, {1, 1, 1, 0, 0, 0, 1},
        {9999, 12, 31, 23, 59, 59, 999}, {1980, 1, 1, 0, 0, 2, 0},
        {1600, 2, 29, 6, 30, 0, 250},    {1899, 12, 30, 0, 0, 0, 500},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.year << '-' << c.month << '-' << c.day << ' ' << c.hour
                                        << ':' << c.minute << ':' << c.second << '.' << c.ms);
        const TDateTime value = CombineDateAndTime(EncodeDate(c.year, c.month, c.day),
                                                   EncodeTime(c.hour, c.minute, c.second, c.ms));
        const DateTimeParts parts = DecodeDateTime(value);
        EXPECT_EQ(parts.year, c.year);
        EXPECT_EQ(parts.month, c.month);
        EXPECT_EQ(parts.day, c.day);
        EXPECT_EQ(parts.hour, c.hour);
        EXPECT_EQ(parts.minute, c.minute);
        EXPECT_EQ(parts.second, c.second);
        EXPECT_EQ(parts.millisecond, c.ms);
    }
}

TEST(DateTimeTest, EveryFewDaysRoundTrip) {
    // Steps 97 days at a time through the whole range; ASSERT stops at the first day that fails
    // instead of reporting thousands.
    for (int day = -693'593; day <= 2'958'465; day += 97) {
        const DateTimeParts parts = DecodeDateTime(day);
        ASSERT_TRUE(IsValidDate(parts.year, parts.month, parts.day)) << day;
        ASSERT_EQ(EncodeDate(parts.year, parts.month, parts.day), day) << day;
    }
}

}  // namespace
}  // namespace kadrum
