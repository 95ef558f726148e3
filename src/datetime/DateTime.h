#pragma once

namespace kadrum {

// Days since 1899-12-30; the fraction is the part of the day that has passed. Before day 0 the
// value is the negative day number minus the fraction (1899-12-29 06:00 is -1.25).
using TDateTime = double;

struct DateTimeParts {
    int year = 0;
    int month = 0;
    int day = 0;
    int hour = 0;
    int minute = 0;
    int second = 0;
    int millisecond = 0;
    int dayOfWeek = 0;  // 1 Sunday .. 7 Saturday
};

bool IsLeapYear(int year);
int DaysInMonth(int year, int month);
bool IsValidDate(int year, int month, int day);

// Preconditions: IsValidDate(year, month, day); hour < 24, minute < 60, second < 60, ms < 1000.
TDateTime EncodeDate(int year, int month, int day);
TDateTime EncodeTime(int hour, int minute, int second, int millisecond);

// A date plus a time of day, with the sign rule for dates before day 0.
TDateTime CombineDateAndTime(TDateTime date, TDateTime timeOfDay);

// Splits by rounding to whole milliseconds.
DateTimeParts DecodeDateTime(TDateTime value);

}  // namespace kadrum
