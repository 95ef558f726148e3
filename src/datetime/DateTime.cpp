#include "datetime/DateTime.h"

#include <cmath>
#include <cstdint>

namespace kadrum {

namespace {

constexpr std::int64_t kMsPerDay = 86'400'000;
// Days from 0001-01-01 (day 1 of that count) to 1899-12-30.
constexpr std::int64_t kDaysToDayZero = 693'594;
// The values of the last millisecond of 0001-01-01 (before day 0 the time of day is subtracted)
// and of the last millisecond of 9999-12-31.
constexpr double kFirstValue = -693'593.0 - 86'399'999.0 / 86'400'000.0;
constexpr double kLastValue = 2'958'465.0 + 86'399'999.0 / 86'400'000.0;

struct CivilDate {
    int year;
    int month;
    int day;
};

// Proleptic Gregorian date of a day counted from 1970-01-01 (H. Hinnant's civil_from_days).
CivilDate civilFromUnixDays(std::int64_t days) {
    days += 719'468;
    const std::int64_t era = (days >= 0 ? days : days - 146'096) / 146'097;
    const std::int64_t dayOfEra = days - era * 146'097;
    const std::int64_t yearOfEra =
        (dayOfEra - dayOfEra / 1460 + dayOfEra / 36'524 - dayOfEra / 146'096) / 365;
    const std::int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const std::int64_t shiftedMonth = (5 * dayOfYear + 2) / 153;
    const std::int64_t day = dayOfYear - (153 * shiftedMonth + 2) / 5 + 1;
    const std::int64_t month = shiftedMonth < 10 ? shiftedMonth + 3 : shiftedMonth - 9;
    const std::int64_t year = yearOfEra + era * 400 + (month <= 2 ? 1 : 0);
    return {static_cast<int>(year), static_cast<int>(month), static_cast<int>(day)};
}

}  // namespace

bool IsLeapYear(int year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int DaysInMonth(int year, int month) {
    static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12) {
        return 0;
    }
    return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

bool IsValidDate(int year, int month, int day) {
    return year >= 1 && year <= 9999 && month >= 1 && month <= 12 && day >= 1 &&
           day <= DaysInMonth(year, month);
}

TDateTime EncodeDate(int year, int month, int day) {
    std::int64_t days = day;
    for (int m = 1; m < month; ++m) {
        days += DaysInMonth(year, m);
    }
    const std::int64_t before = year - 1;
    days += before * 365 + before / 4 - before / 100 + before / 400;
    return static_cast<double>(days - kDaysToDayZero);
}

TDateTime EncodeTime(int hour, int minute, int second, int millisecond) {
    const std::int64_t ms =
        ((static_cast<std::int64_t>(hour) * 60 + minute) * 60 + second) * 1000 + millisecond;
    return static_cast<double>(ms) / static_cast<double>(kMsPerDay);
}

TDateTime CombineDateAndTime(TDateTime date, TDateTime timeOfDay) {
    return date >= 0 ? date + timeOfDay : date - timeOfDay;
}

DateTimeParts DecodeDateTime(TDateTime value) {
    // Values outside years 1..9999 (or not numbers at all) cannot come from the encoders; they
    // are pinned to the nearest end so that the rounding below stays defined.
    if (!(value >= kFirstValue)) {
        value = kFirstValue;
    } else if (value > kLastValue) {
        value = kLastValue;
    }
    const std::int64_t ms = std::llround(value * static_cast<double>(kMsPerDay));
    std::int64_t day = 0;
    std::int64_t msOfDay = 0;
    if (ms >= 0) {
        day = ms / kMsPerDay;
        msOfDay = ms % kMsPerDay;
    } else {
        day = -(-ms / kMsPerDay);
        msOfDay = -ms % kMsPerDay;
    }

    DateTimeParts parts;
    const CivilDate date = civilFromUnixDays(day - 25'569);
    parts.year = date.year;
    parts.month = date.month;
    parts.day = date.day;
    parts.hour = static_cast<int>(msOfDay / 3'600'000);
    parts.minute = static_cast<int>(msOfDay / 60'000 % 60);
    parts.second = static_cast<int>(msOfDay / 1000 % 60);
    parts.millisecond = static_cast<int>(msOfDay % 1000);
    // 0001-01-01 was a Monday: day 1 of the count from there is weekday 2.
    parts.dayOfWeek = static_cast<int>((day + kDaysToDayZero) % 7) + 1;
    return parts;
}

}  // namespace kadrum
