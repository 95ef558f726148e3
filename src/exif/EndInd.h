#pragma once

#include <cstdint>

#include "exif/ByteBlock.h"
#include "exif/ByteReader.h"

namespace kadrum {

// A block of bytes with its byte order ("MM" big-endian, "II" little-endian). Positions into
// DataBlock count from 1; a read whose bytes are not all inside the block fails with
// ReadPastEnd, so positions computed from file offsets need no check of their own.
class tEndInd {
  public:
    bool BigEndian = false;
    ByteBlock DataBlock;

    // The unsigned 16-bit number at positions p and p + 1.
    std::uint16_t Read16(std::int64_t position) const;
    // The 32-bit number at positions p to p + 3, taken as signed.
    std::int32_t Read32(std::int64_t position) const;

    // A reader over DataBlock in its byte order; valid until DataBlock changes.
    ByteReader blockReader() const noexcept;

  private:
    std::size_t zeroBasedOffset(std::int64_t position, std::size_t length) const;
};

}  // namespace kadrum
