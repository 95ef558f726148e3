#pragma once

#include <string>
#include <string_view>

#include "datetime/DateTime.h"

namespace kadrum {

// One photo of the list.
struct TFileInfo {
    // Reads the file time and the shot time of the file at `path`; throws kadrum::Exception
    // (EConvertError) when the file time cannot be read or the shot time text does not parse.
    static TFileInfo FromFile(std::string path);

    std::string FileName;  // as it was handed to the list, not normalised
    TDateTime FileTime = 0;
    TDateTime ShotTime = 0;  // 0: the file has no shot time

    TDateTime OrderTime() const { return ShotTime != 0 ? ShotTime : FileTime; }
};

// The shot time that an EXIF date text states. An empty text, or only blanks and colons (the
// EXIF form for an unknown date), means no shot time (0); any other text must parse.
TDateTime ShotTimeFromDateText(std::string_view text);

}  // namespace kadrum
