#pragma once

#include <cstddef>
#include <optional>

#include "exif/bytes/SliceByteSource.h"
#include "exif/bytes/WalkLimits.h"

namespace kadrum {

class ByteSource;

// A Minolta MRW file: "\0MRM" and the length of the header blocks behind it, then the blocks,
// each a 4-byte name and a big-endian length; the "\0TTW" block holds a TIFF structure.
class MrwTiffLocator {
  public:
    explicit MrwTiffLocator(const ByteSource& source) noexcept : m_source(source) {}

    // The TTW block's content; none when there is none among the first maxMrwBlocks blocks.
    std::optional<ByteRange> locate() const;

  private:
    const ByteSource& m_source;
};

}  // namespace kadrum
