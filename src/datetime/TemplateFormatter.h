#pragma once

#include <string>
#include <string_view>

#include "datetime/DateTime.h"
#include "datetime/LocaleDateSettings.h"

namespace kadrum {

// The value as the list shows it: the template "c".
std::string DateTimeText(TDateTime value, const LocaleDateSettings& locale);
std::string DateTimeText(TDateTime value);

// The name template language; at most 256 characters, never a split UTF-8 sequence.
std::string FormatByTemplate(std::string_view templateText, TDateTime value,
                             const LocaleDateSettings& locale);
std::string FormatByTemplate(std::string_view templateText, TDateTime value);

}  // namespace kadrum
