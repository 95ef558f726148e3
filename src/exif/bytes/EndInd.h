#pragma once

#include <cstdint>

#include "exif/bytes/ByteWindow.h"

namespace kadrum {

// A window of bytes with its byte order ("MM" big-endian, "II" little-endian). Positions into
// DataBlock count from 1 here and nowhere else; a read whose bytes are not all inside the block
// fails with ReadPastEnd, so positions computed from file offsets need no check of their own.
class tEndInd {
  public:
    bool BigEndian = false;
    ByteWindow DataBlock;

    // The unsigned 16-bit number at positions p and p + 1.
    std::uint16_t Read16(std::int64_t position) const;
    // The 32-bit number at positions p to p + 3, taken as signed.
    std::int32_t Read32(std::int64_t position) const;

    ByteOrder byteOrder() const noexcept { return byteOrderOf(BigEndian); }
};

}  // namespace kadrum
