#pragma once

#include <cstdint>
#include <string>

#include "datetime/DateTime.h"
#include "datetime/LocaleDateSettings.h"
#include "renamer/RunInputs.h"

namespace kadrum {

// The target directory text without its trailing separators ("/" or "\"). Throws
// kadrum::Exception "Целевая директория не указана" when nothing is left.
std::string TargetDirectory(const RunInputs& inputs);

// The start number, at least 1. Throws kadrum::Exception
// "Стартовый номер должен быть положительным числом" otherwise.
std::int32_t StartNumber(const RunInputs& inputs);

// The date part of a target name: the template applied to the time, each backslash made a
// subdirectory separator ("/"). An empty template gives an empty part, not the default
// date-time text.
std::string TargetDatePart(const std::string& templateText, TDateTime time,
                           const LocaleDateSettings& locale);

// Target directory, "/", date part, number of at least three digits, the source's extension.
// A backslash in the date part is a subdirectory level. The start number is checked before the
// directory, so a run with both wrong reports the start number.
std::string TargetFileName(const RunInputs& inputs, int row, const LocaleDateSettings& locale);

// The start number that lets the next run into the same directory continue the numbering.
std::string NextStartNumberText(const RunInputs& inputs);

}  // namespace kadrum
