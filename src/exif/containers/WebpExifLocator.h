#pragma once

#include <cstddef>
#include <optional>

#include "exif/bytes/SliceByteSource.h"
#include "exif/bytes/WalkLimits.h"

namespace kadrum {

class ByteSource;

// A WebP file is a RIFF file of form "WEBP": chunks with a 4-byte name and a little-endian
// length, each padded to an even length; the "EXIF" chunk holds a TIFF structure.
class WebpExifLocator {
  public:
    explicit WebpExifLocator(const ByteSource& source) noexcept : m_source(source) {}

    // The EXIF chunk's data, without an "Exif\0\0" some writers put first.
    std::optional<ByteRange> locate() const;

  private:
    const ByteSource& m_source;
};

}  // namespace kadrum
