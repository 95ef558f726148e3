#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "exif/bytes/ByteWindow.h"

namespace kadrum {

// Where a TIFF structure says an embedded JPEG stream lies, in window positions.
struct PreviewSpot {
    std::uint64_t position = 0;
    std::uint64_t length = 0;
};

struct TiffPreviewScan {
    std::vector<PreviewSpot> spots;
    // The first directory's orientation (1 to 8), when it has a valid one.
    std::optional<std::uint16_t> orientation;
};

// True when the 4 bytes at `position` open a TIFF structure: "II" or "MM" with 42, or the raw
// variants "IIRO", "IIRS", "MMOR" and "IIU\0".
bool isTiffHeaderAt(const ByteWindow& window, std::uint64_t position);

// Walks the TIFF structure whose header lies at `tiffStart` (its offsets count from there) for
// the JPEG streams it points to: the first directory and the chain behind it, their
// sub-directories and the EXIF directory, but no maker note. A spot is a JPEGInterchangeFormat
// pair, a single strip with JPEG compression, or a JpgFromRaw value; nothing about the bytes
// there is checked. With `firstDirectoryOnly` only the first directory is read. Bounded: a
// directory that cannot be read adds nothing, and loops and floods end.
TiffPreviewScan scanTiffPreviews(const ByteWindow& window, std::uint64_t tiffStart,
                                 bool firstDirectoryOnly = false);

}  // namespace kadrum
