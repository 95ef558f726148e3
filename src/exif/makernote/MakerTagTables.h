#pragma once

#include <span>

#include "exif/tags/TagEntry.h"

namespace kadrum {

// The tag tables of maker notes, rows in their fixed order. A row named "Skip" (any letter
// case) makes the walk pass over that tag.
std::span<const TTagEntry> NikonOldTags();
std::span<const TTagEntry> NikonTags();
std::span<const TTagEntry> OlympusTags();
std::span<const TTagEntry> CasioTags();
std::span<const TTagEntry> CasioQvcTags();
std::span<const TTagEntry> FujiTags();
std::span<const TTagEntry> CanonTags();
std::span<const TTagEntry> EpsonTags();
std::span<const TTagEntry> SanyoTags();
std::span<const TTagEntry> MinoltaTags();

}  // namespace kadrum
