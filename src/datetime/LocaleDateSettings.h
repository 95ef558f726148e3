#pragma once

#include <array>
#include <memory>
#include <string>

namespace kadrum {

// The user's locale items that date texts and templates use. Immutable once made: a change of
// the system locale replaces the whole record, so a reader on another thread keeps a whole one.
struct LocaleDateSettings {
    std::string dateSeparator = "/";  // one character or empty (no separator)
    std::string timeSeparator = ":";
    std::string decimalSeparator = ".";
    std::string shortDatePattern = "m/d/yy";  // in the template language
    std::string longDatePattern = "mmmm d, yyyy";
    std::string amDesignator = "am";  // may be empty
    std::string pmDesignator = "pm";
    std::string shortTimePattern = "h:mm AMPM";
    std::string longTimePattern = "h:mm:ss AMPM";
    std::array<std::string, 12> shortMonthNames{"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    std::array<std::string, 12> longMonthNames{"January",   "February", "March",    "April",
                                               "May",       "June",     "July",     "August",
                                               "September", "October",  "November", "December"};
    std::array<std::string, 7> shortDayNames{"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    std::array<std::string, 7> longDayNames{"Sunday",   "Monday", "Tuesday", "Wednesday",
                                            "Thursday", "Friday", "Saturday"};
    std::string eraName = "A.D.";  // what the "g" forms write
};

using LocaleSnapshot = std::shared_ptr<const LocaleDateSettings>;

// The record in force for the process; each call to a formatter takes one snapshot.
LocaleSnapshot CurrentLocaleDateSettings();
void SetCurrentLocaleDateSettings(LocaleSnapshot settings);

}  // namespace kadrum
