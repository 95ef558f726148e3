#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "datetime/DateTime.h"
#include "datetime/LocaleDateSettings.h"
#include "renamer/RunInputs.h"

namespace kadrum {

// Whether the target directory text names a directory: something is left of it besides blanks
// (spaces, tabs, line breaks, no-break spaces) and separators. A folder named " " in the home
// directory is never what the user meant.
bool TargetDirectoryGiven(std::string_view text);

// The target directory: its text without its trailing separators ("/" or "\"), a leading "~"
// taken as the home directory and a relative one taken from the base directory when the
// inputs name them, made absolute and lexically normal ("a/./b/.." is "a"), so that the
// conflict check, the clearing and the copies all see the same directory. Throws
// kadrum::Exception (MessageCode::TargetDirectoryMissing) when the text names no directory
// (TargetDirectoryGiven).
std::string TargetDirectory(const RunInputs& inputs);

// The backup directory, made absolute as TargetDirectory makes the target directory; empty when
// the inputs name none. Throws kadrum::Exception naming it when it is the target directory, lies
// inside it or holds it (links followed): a copy must not land in the other destination, and
// clearing the target must not reach the backup.
std::string BackupDirectory(const RunInputs& inputs);

// Where the backup copy of the row named `targetName` (a TargetFileName) goes: the same name
// below `backupDirectory` as below `targetDirectory`.
std::string BackupFileName(const std::string& targetName, const std::string& targetDirectory,
                           const std::string& backupDirectory);

// The start number, at least 1. Throws kadrum::Exception (MessageCode::StartNumberNotPositive)
// otherwise.
std::int32_t StartNumber(const RunInputs& inputs);

// The date part of a target name: the template applied to the time, each backslash made a
// subdirectory separator ("/"). An empty template gives an empty part, not the default
// date-time text. A "/" that the template itself gives (a locale's date separator, say) would
// make directories nobody asked for: it throws kadrum::Exception.
std::string TargetDatePart(const std::string& templateText, TDateTime time,
                           const LocaleDateSettings& locale);

// Target directory, "/", date part, number of at least three digits, the source's extension.
// A backslash in the date part is a subdirectory level. The start number is checked before the
// directory and the directory before the template, so a run with several wrong reports the
// first of them. With the shots numbered (the
// inputs' numbers), a row takes its shot's number, is dated by the row the numbering chose for
// the shot, and keeps its shot extension (ShotExtensionOf: "IMG_1.CR3.xmp" keeps ".CR3.xmp").
std::string TargetFileName(const RunInputs& inputs, int row, const LocaleDateSettings& locale);

// TargetFileName of every row, in row order, with the same checks in the same order: the first
// failure throws before any name is given.
std::vector<std::string> TargetFileNames(const RunInputs& inputs, const LocaleDateSettings& locale);

// The start number that lets the next run into the same directory continue the numbering: the
// start number moved on by the rows, or by the shots when they are numbered.
std::string NextStartNumberText(const RunInputs& inputs);

}  // namespace kadrum
