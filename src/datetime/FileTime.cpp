#include "datetime/FileTime.h"

#include <sys/stat.h>

#include <algorithm>
#include <ctime>

#include "base/Exception.h"

namespace kadrum {

namespace {

[[noreturn]] void failDateEncode() {
    throw Exception(MessageCode::FileTimeUnreadable);
}

}  // namespace

TDateTime ReadFileTime(const std::string& path) {
    // stat() follows symbolic links, as a directory search for the name does, and needs no
    // read access to the file itself.
    struct stat status {};
    if (path.empty() || ::stat(path.c_str(), &status) != 0 || S_ISDIR(status.st_mode)) {
        failDateEncode();
    }
    return FileTimeFromStatus(status);
}

TDateTime FileTimeFromStatus(const struct ::stat& status) {
    // The offset in force at the file's own time, so that a summer file keeps its hour in
    // winter and the other way round.
    const std::time_t modified = status.st_mtim.tv_sec;
    std::tm local{};
    if (::localtime_r(&modified, &local) == nullptr) {
        failDateEncode();
    }

    // Packed like a FAT time stamp: years 1980 to 2107, seconds in steps of two.
    const int year = local.tm_year + 1900;
    if (year < 1980 || year > 2107) {
        failDateEncode();
    }
    const int second = std::min(local.tm_sec, 59) / 2 * 2;
    return EncodeDate(year, local.tm_mon + 1, local.tm_mday) +
           EncodeTime(local.tm_hour, local.tm_min, second, 0);
}

}  // namespace kadrum
