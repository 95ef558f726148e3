#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "exif/bytes/ByteBlock.h"
#include "exif/bytes/WalkLimits.h"

namespace kadrum {

class ByteSource;

// The JPEG picture a raw file carries for viewers, and how to turn it upright.
struct EmbeddedPreview {
    ByteBlock jpeg;  // a whole JPEG stream, FF D8 first
    // As stored, before turning.
    std::uint16_t width = 0;
    std::uint16_t height = 0;
    // The EXIF orientation, 1 (upright as stored) to 8.
    std::uint16_t orientation = 1;
};

// The largest JPEG picture, by its pixels and then its bytes, that a raw file holds, by the
// file's bytes whatever its name: among the TIFF directories of TIFF-family raws (CR2, NEF, ARW,
// DNG, ORF, RW2, PEF, ...), in a CR3 file's preview box, or the JPEG a RAF file's header points
// to (cut at the end of the file). Only streams that lie
// wholly inside the file, start like a JPEG and have a frame a common decoder reads count. The
// orientation is the raw's first directory's, else the preview's own, else 1. None for any
// other file. Only the directories and the chosen stream are read; read failures of the file
// are let out (kadrum::Exception, MessageCode::ReadFailed).
std::optional<EmbeddedPreview> findEmbeddedPreview(const std::shared_ptr<const ByteSource>& source);

// The same for the file at `path`; kadrum::Exception when it cannot be opened or read.
std::optional<EmbeddedPreview> findEmbeddedPreview(const std::string& path);

}  // namespace kadrum
