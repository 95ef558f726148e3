#pragma once

#include <optional>
#include <string_view>

#include "datetime/DateTime.h"
#include "datetime/LocaleDateSettings.h"

namespace kadrum {

// The EXIF date text "2006:01:01 12:34:56" as a date-time value. Fails with
// MessageCode::NotDateTime and the text. `currentYear` places one- and two-digit years.
TDateTime ParseShotTime(std::string_view text, const LocaleDateSettings& locale, int currentYear);
TDateTime ParseShotTime(std::string_view text);  // current locale and year
// The same with none for a text that is no date and time, where a failure would cost more than
// the parse (a reader meets many such texts).
std::optional<TDateTime> TryParseShotTime(std::string_view text, const LocaleDateSettings& locale,
                                          int currentYear);
std::optional<TDateTime> TryParseShotTime(std::string_view text);

}  // namespace kadrum
