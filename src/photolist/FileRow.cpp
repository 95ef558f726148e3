/*
 * Makes a row's texts from its record's path and shifted times, formatting the times with the
 * row's locale and cutting the path at its last "/".
 */
#include "photolist/FileRow.h"

#include <cstddef>

#include "datetime/DateTimeFormats.h"

namespace kadrum {

namespace {

// Gives the index just past the last "/", or 0 when the path has none: "/p/a.jpg" gives 3 and
// "a.jpg" gives 0.
std::size_t NameStart(const std::string& path) {
    const std::size_t separator = path.rfind('/');
    return separator == std::string::npos ? 0 : separator + 1;
}

}  // namespace

std::string TFileRow::Caption() const {
    return Record->FileName.substr(NameStart(Record->FileName));
}

std::string TFileRow::ShotTimeText() const {
    // A ShotTime of 0 gives the empty text; any other value is shifted and then formatted.
    return Record->ShotTime != 0 ? DateTimeText(Record->ShiftedShotTime(), *TextLocale)
                                 : std::string();
}

std::string TFileRow::Directory() const {
    return Record->FileName.substr(0, NameStart(Record->FileName));
}

std::string TFileRow::FileTimeText() const {
    return DateTimeText(Record->ShiftedFileTime(), *TextLocale);
}

}  // namespace kadrum
