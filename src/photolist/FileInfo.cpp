#include "photolist/FileInfo.h"

#include <algorithm>
#include <string_view>
#include <utility>

#include "datetime/DateTimeFormats.h"
#include "exif/ImgData.h"

namespace kadrum {

namespace {

// Cameras write an empty text, or blanks and colons ("    :  :     :  :  "), when they do not
// know the date; such a photo simply has no shot time.
bool MeansUnknownDate(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return c == ' ' || c == ':'; });
}

TDateTime ReadShotTime(const std::string& path) {
    TimgData reader(BuildEverything);
    if (!reader.ProcessFile(path) || !reader.HasExif()) {
        return 0;
    }
    return ShotTimeFromDateText(reader.ExifInfo->ExifDateText);
}

}  // namespace

TDateTime ShotTimeFromDateText(std::string_view text) {
    return MeansUnknownDate(text) ? 0 : ParseShotTime(text);
}

TFileInfo TFileInfo::FromFile(std::string path) {
    TFileInfo record;
    record.FileName = std::move(path);
    record.FileTime = ReadFileTime(record.FileName);
    record.ShotTime = ReadShotTime(record.FileName);
    return record;
}

}  // namespace kadrum
