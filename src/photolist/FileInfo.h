#pragma once

#include <string>
#include <string_view>

#include "datetime/DateTime.h"
#include "photolist/FileIdentity.h"

namespace kadrum {

// One photo of the list.
struct TFileInfo {
    // Reads the file time and the shot time of the file at `path`; throws kadrum::Exception
    // (MessageCode::FileFailed, "<path>: <reason>") when the file time cannot be read.
    static TFileInfo FromFile(std::string path);

    std::string FileName;  // as it was handed to the list, not normalised
    TDateTime FileTime = 0;
    TDateTime ShotTime = 0;  // 0: the file has no shot time
    std::string Camera{};    // EXIF make and model; empty when unknown
    // What the camera's clock was off by; the program uses the times with it applied.
    TDateTime TimeOffset = 0;
    // The file the path led to when it was read; the list takes two records of one file for
    // one photo. Unknown for a record made by hand, which is then told apart by its path.
    FileIdentity Identity{};

    TDateTime ShiftedFileTime() const { return FileTime + TimeOffset; }
    TDateTime ShiftedShotTime() const { return ShotTime != 0 ? ShotTime + TimeOffset : 0; }
    TDateTime OrderTime() const { return ShotTime != 0 ? ShiftedShotTime() : ShiftedFileTime(); }
};

// The shot time that an EXIF date text states; 0 (no shot time) for a text that states none: an
// empty one, blanks and colons (the EXIF form for an unknown date), the zero date of cameras
// whose clock was never set, or anything else that does not parse. One such photo must not stop
// a whole shoot from being added; it is ordered by its file time.
TDateTime ShotTimeFromDateText(std::string_view text);

// The camera as make and model name it ("Canon" and "Canon EOS 40D" give "Canon EOS 40D").
std::string CameraName(std::string_view make, std::string_view model);

// The offset that makes `record` show `trueTime`: the photo's own time (its shot time, else its
// file time) is taken without any earlier offset.
TDateTime OffsetForTrueTime(const TFileInfo& record, TDateTime trueTime);

// A clock offset as the user types it: a sign, days, hours, minutes and seconds.
struct TimeOffsetParts {
    bool negative = false;
    int days = 0;
    int hours = 0;
    int minutes = 0;
    int seconds = 0;
};
TDateTime TimeOffsetFromParts(const TimeOffsetParts& parts);
// Whole seconds; what is below half a second is rounded away.
TimeOffsetParts PartsOfTimeOffset(TDateTime offset);

}  // namespace kadrum
