#pragma once

#include "exif/bytes/ByteBlock.h"

namespace kadrum {

// One kept JPEG marker segment.
struct tSection {
    // The segment from its length field on: bytes 1 and 2 (1-based) are the two length bytes,
    // high byte first; the payload follows. Its length is Size, or less for a segment that the
    // file cuts short. Copies share the bytes, so the EXIF walk reads them where they are.
    ByteBlock Data;
    int Marker = 0;  // the byte after the 0xFF prefix (0xE1 for APP1)
    int Size = 0;    // the stored 16-bit length; it counts the two length bytes themselves
};

}  // namespace kadrum
