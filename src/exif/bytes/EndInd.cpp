#include "exif/bytes/EndInd.h"

#include <string>

namespace kadrum {

namespace {

std::uint64_t zeroBasedOffset(std::int64_t position, std::size_t length) {
    // Offsets from a file may put a position in front of the block.
    if (position < 1) {
        throw ReadPastEnd((FailureText() << "Read of " << length << " bytes at position "
                                         << position << " before the start of the block")
                              .c_str());
    }
    return static_cast<std::uint64_t>(position - 1);
}

}  // namespace

std::uint16_t tEndInd::Read16(std::int64_t position) const {
    return DataBlock.read16(zeroBasedOffset(position, 2), byteOrder());
}

std::int32_t tEndInd::Read32(std::int64_t position) const {
    return static_cast<std::int32_t>(DataBlock.read32(zeroBasedOffset(position, 4), byteOrder()));
}

}  // namespace kadrum
