#pragma once

#include <string>
#include <string_view>

#include "datetime/DateTime.h"
#include "datetime/LocaleDateSettings.h"

struct stat;

namespace kadrum {

// Last-write time of a file in local time (offset in force at the file's own time), packed like
// a FAT time stamp: even seconds, years 1980 to 2107. Fails with EConvertError
// "Invalid argument to date encode" for a missing path, a directory or a time out of range.
TDateTime ReadFileTime(const std::string& path);
// The same for the last-write time of a status already read (stat, fstat), which spares a
// reader that has one a second look-up of the path. Fails only for a time out of range.
TDateTime FileTimeFromStatus(const struct ::stat& status);

// The EXIF date text "2006:01:01 12:34:56" as a date-time value. Fails with EConvertError
// "'<text>' is not a valid date and time". `currentYear` places one- and two-digit years.
TDateTime ParseShotTime(std::string_view text, const LocaleDateSettings& locale, int currentYear);
TDateTime ParseShotTime(std::string_view text);  // current locale and year

// The value as the list shows it: the template "c".
std::string DateTimeText(TDateTime value, const LocaleDateSettings& locale);
std::string DateTimeText(TDateTime value);

// The name template language; at most 256 characters, never a split UTF-8 sequence.
std::string FormatByTemplate(std::string_view templateText, TDateTime value,
                             const LocaleDateSettings& locale);
std::string FormatByTemplate(std::string_view templateText, TDateTime value);

}  // namespace kadrum
