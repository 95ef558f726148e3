#pragma once

#include <string>

#include "datetime/LocaleDateSettings.h"
#include "photolist/FileInfo.h"

namespace kadrum {

// One row of the photo list as the user sees it: its record and the locale that was in force
// when the row was made. The texts are made from the two when asked for; since a listed
// record's path and times change only together with the row's locale (a time offset remakes
// the row), they are the texts that the row got when it was made.
struct TFileRow {
    const TFileInfo* Record = nullptr;               // owned by the list
    const LocaleDateSettings* TextLocale = nullptr;  // kept alive by the list

    std::string Caption() const;       // file name part
    std::string ShotTimeText() const;  // empty when the photo has no shot time
    std::string Directory() const;     // with its trailing separator
    std::string FileTimeText() const;
};

}  // namespace kadrum
