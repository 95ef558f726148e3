#pragma once

#include <cstddef>
#include <optional>

#include "exif/bytes/SliceByteSource.h"
#include "exif/bytes/WalkLimits.h"

namespace kadrum {

class ByteSource;

// A PNG file keeps its EXIF data, a TIFF structure, in an `eXIf` chunk. Only the chunks'
// headers are read on the way to it; the image data is skipped.
class PngExifLocator {
  public:
    explicit PngExifLocator(const ByteSource& source) noexcept : m_source(source) {}

    // The eXIf chunk's data, without an "Exif\0\0" some writers put first; none when the file
    // ends, IEND comes or maxPngChunks chunks pass without one.
    std::optional<ByteRange> locate() const;

  private:
    const ByteSource& m_source;
};

// The TIFF structure of an EXIF block that may start with "Exif\0\0".
ByteRange withoutExifHeader(const ByteSource& source, ByteRange block);

}  // namespace kadrum
