#pragma once

#include <span>
#include <string_view>

#include "exif/tags/TagEntry.h"

namespace kadrum {

inline constexpr std::size_t mainTagRowCount = 250;
inline constexpr std::size_t gpsTagRowCount = 31;

// The tag rows of main directories (TIFF, EXIF, interoperability), followed by the row
// "Unknown" whose Tag is 0. Every row has its description: the empty ones are made from the
// name on first use, once, safely from any thread.
std::span<const TTagEntry> mainTagTable();
// The rows of the tags 0x00 to 0x1E of the GPS directory.
std::span<const TTagEntry> gpsTagTable();

// The definition row of a tag in a directory of the kind (the last row of that tag), or the row
// "Unknown" (Tag 0) when there is none. The rows live as long as the program.
const TTagEntry& TagDefinition(unsigned tag, DirectoryKind kind);

// The index of the first of the 250 tag rows of the main table with this name, letter case
// ignored; -1 if none.
int DefinitionIndex(std::string_view name);

// Equal names, ASCII letters compared without case.
bool sameNameIgnoringCase(std::string_view a, std::string_view b) noexcept;

}  // namespace kadrum
