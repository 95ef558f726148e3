#pragma once

#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

#include "datetime/DateTime.h"

namespace kadrum {

// "YYYY-MM-DDTHH:MM:SS" with an optional ".mmm"; nothing when the text is not such a moment.
std::optional<TDateTime> ParseMoment(std::string_view text);

// The local time now, to the millisecond.
TDateTime CurrentMoment();

// Prints the date part that a target name gets from the template at the moment.
int RunTemplateCommand(const std::string& templateText, TDateTime moment, std::FILE* out,
                       std::FILE* err);

}  // namespace kadrum
