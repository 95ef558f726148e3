#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "photolist/FileInfo.h"

namespace kadrum {

enum class SortKind { ByName = 0, ByFileTime = 1, ByShotTime = 2 };

// -1, 0 or 1.
int CompareByName(const TFileInfo& first, const TFileInfo& second);
int CompareByFileTime(const TFileInfo& first, const TFileInfo& second);
int CompareByShotTime(const TFileInfo& first, const TFileInfo& second);

// Puts `rows` (indices into `records`, each record once) in the order of `kind`, as a stable
// sort with the Compare operation of that kind would. Works on small items that carry their
// keys and reads the records front to back, not in row order.
void SortRows(std::vector<std::uint32_t>& rows, std::span<const TFileInfo> records, SortKind kind);

}  // namespace kadrum
