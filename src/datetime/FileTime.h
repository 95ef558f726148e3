#pragma once

#include <string>

#include "datetime/DateTime.h"

struct stat;

namespace kadrum {

// Last-write time of a file in local time (offset in force at the file's own time), packed like
// a FAT time stamp: even seconds, years 1980 to 2107. Fails with MessageCode::FileTimeUnreadable
// for a missing path, a directory or a time out of range.
TDateTime ReadFileTime(const std::string& path);
// The same for the last-write time of a status already read (stat, fstat), which spares a
// reader that has one a second look-up of the path. Fails only for a time out of range.
TDateTime FileTimeFromStatus(const struct ::stat& status);

}  // namespace kadrum
