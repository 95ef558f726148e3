/*
 * Reads big- or little-endian 16- and 32-bit numbers from DataBlock at positions counted from 1,
 * converting them to zero-based offsets.
 */
#include "exif/EndInd.h"

#include <string>

namespace kadrum {

std::uint16_t tEndInd::Read16(std::int64_t position) const {
    return blockReader().read16(zeroBasedOffset(position, 2));
}

std::int32_t tEndInd::Read32(std::int64_t position) const {
    // The unsigned read is reinterpreted, so 0xFFFFFFFF gives -1.
    return static_cast<std::int32_t>(blockReader().read32(zeroBasedOffset(position, 4)));
}

ByteReader tEndInd::blockReader() const noexcept {
    return ByteReader(DataBlock.bytes(),
                      BigEndian ? ByteOrder::bigEndian : ByteOrder::littleEndian);
}

std::size_t tEndInd::zeroBasedOffset(std::int64_t position, std::size_t length) const {
    // Offsets from a file may put a position in front of the block.
    if (position < 1) {
        throw ReadPastEnd("Read of " + std::to_string(length) + " bytes at position " +
                          std::to_string(position) + " before the start of the block");
    }
    return static_cast<std::size_t>(position - 1);
}

}  // namespace kadrum
