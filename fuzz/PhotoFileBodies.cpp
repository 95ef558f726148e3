#include <exception>
#include <string>

#include "FuzzBodies.h"
#include "TempInputFile.h"
#include "datetime/Exception.h"
#include "datetime/Utf8Text.h"
#include "exif/ImgData.h"
#include "exif/IptcData.h"
#include "photolist/FileInfo.h"

namespace kadrum::fuzz {

namespace {

// A summary text must be valid UTF-8 of at most `limit` characters.
Finding CheckSummaryText(const char* field, const std::string& text, std::size_t limit) {
    if (!utf8::IsValid(text)) {
        return std::string(field) + " is not valid UTF-8";
    }
    if (utf8::CharCount(text) > limit) {
        return std::string(field) + " holds more than " + std::to_string(limit) + " characters";
    }
    return {};
}

// Reads the file as a photo enters the list: the reader, then its date text as a shot time.
Finding ReadPhotoFile(const std::string& path) {
    TimgData reader(BuildEverything);
    bool read = false;
    try {
        read = reader.ProcessFile(path);
    } catch (const std::exception& failure) {
        return std::string("ProcessFile let a failure out: ") + failure.what();
    }
    if (!read || !reader.HasExif()) {
        return {};
    }
    if (!reader.ExifInfo) {
        return "HasExif without ExifInfo";
    }
    const TImageInfo& info = *reader.ExifInfo;
    for (const Finding& finding : {CheckSummaryText("ExifDateText", info.ExifDateText, 20),
                                   CheckSummaryText("CameraMake", info.CameraMake, 32),
                                   CheckSummaryText("CameraModel", info.CameraModel, 40)}) {
        if (!finding.empty()) {
            return finding;
        }
    }
    try {
        ShotTimeFromDateText(info.ExifDateText);
    } catch (const EConvertError&) {
        // A date text that does not parse is the add command's failure to report.
    } catch (const std::exception& failure) {
        return std::string("the date text failed otherwise than EConvertError: ") + failure.what();
    }
    return {};
}

}  // namespace

Finding ReadAsJpeg(Bytes input) {
    static const TempInputFile file("input.jpg");
    return ReadPhotoFile(file.write(input));
}

Finding ReadAsTiff(Bytes input) {
    static const TempInputFile file("input.tif");
    return ReadPhotoFile(file.write(input));
}

Finding ParseIptcSegment(Bytes input) {
    TimgData owner(BuildEverything);
    TIPTCdata iptc(owner);
    try {
        iptc.ParseIptc(input);
        for (int i = 0; i < iptc.TagCount(); ++i) {
            const TTagEntry entry = iptc.TagAt(i);
            if (iptc.IndexOfTag(entry.Name) < 0) {
                return "an entry cannot be found by its own name";
            }
        }
        iptc.TagValue("Keywords", "");
    } catch (const std::exception& failure) {
        return std::string("ParseIptc let a failure out: ") + failure.what();
    }
    return {};
}

}  // namespace kadrum::fuzz
