#pragma once

#include <span>
#include <string_view>

#include "exif/tags/TagEntry.h"

namespace kadrum {

// The known IPTC datasets: 48 of record 2 and one of record 8. Size holds a dataset's largest
// length; the record version (2:0) is named "SKIP".
std::span<const TTagEntry> IptcTags();
// The index of the first IptcTags row with this name, letter case ignored; -1 if none.
int IptcDefinitionIndex(std::string_view name);

}  // namespace kadrum
