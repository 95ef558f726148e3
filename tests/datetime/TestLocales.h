#pragma once

#include "datetime/LocaleDateSettings.h"

namespace kadrum::fixtures {

// A 24-hour locale with "." between date numbers, as the name examples assume.
inline LocaleDateSettings DottedLocale() {
    LocaleDateSettings locale;
    locale.dateSeparator = ".";
    locale.timeSeparator = ":";
    locale.decimalSeparator = ",";
    locale.shortDatePattern = "dd.MM.yyyy";
    locale.longDatePattern = "dddd, d MMMM yyyy";
    locale.amDesignator = "AM";
    locale.pmDesignator = "PM";
    locale.shortTimePattern = "h:mm";
    locale.longTimePattern = "h:mm:ss";
    return locale;
}

// A 12-hour locale with the marker behind the time.
inline LocaleDateSettings TwelveHourLocale() {
    LocaleDateSettings locale;
    locale.shortDatePattern = "M/d/yy";
    locale.longDatePattern = "dddd, MMMM d, yyyy";
    locale.amDesignator = "AM";
    locale.pmDesignator = "PM";
    locale.shortTimePattern = "h:mm AMPM";
    locale.longTimePattern = "h:mm:ss AMPM";
    return locale;
}

}  // namespace kadrum::fixtures
