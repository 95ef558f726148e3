#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/Exception.h"
#include "exif/containers/FileKind.h"
#include "photolist/FileMasks.h"

namespace kadrum {

// A file mask for every extension of the kinds Kadrum reads ("*.jpg", ..., "*.cr3", "*.heic",
// "*.mov", ...), in the order of the table of known kinds; by-products have none.
std::vector<std::string> ReadableFileMasks();

// The masks above as a mask list, in their order.
FileMaskList ReadableFileMaskList();

// The masks of the extensions of one kind, in table order.
std::vector<std::string> FileMasksOf(MediaKind kind);

// What the file is by its extension when Kadrum reads its kind; none for by-products and
// extensions it does not know.
std::optional<MediaKind> ReadableKindOf(std::string_view path);

// How many files an add left out because no mask took them, and of which extensions:
// "Добавлено 6, пропущено масками 5 (CR2: 4, CR3: 1)". The extensions come upper-case, in the
// order of the table of known kinds; `skipped` are the files' paths.
MessageText SkippedByMasksSummary(int added, const std::vector<std::string>& skipped);

}  // namespace kadrum
