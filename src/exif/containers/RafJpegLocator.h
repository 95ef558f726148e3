#pragma once

#include <optional>

#include "exif/bytes/SliceByteSource.h"

namespace kadrum {

class ByteSource;

// A Fujifilm RAF file ("FUJIFILMCCD-RAW" first) keeps its EXIF data in an embedded JPEG, whose
// offset and length stand big-endian at byte 84.
class RafJpegLocator {
  public:
    explicit RafJpegLocator(const ByteSource& source) noexcept : m_source(source) {}

    // The embedded JPEG, cut at the end of the file; none when the header is cut short or
    // points outside the file.
    std::optional<ByteRange> locate() const;

  private:
    const ByteSource& m_source;
};

}  // namespace kadrum
