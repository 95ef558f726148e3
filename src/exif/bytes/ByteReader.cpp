/*
 * Bounds-checked reads over a borrowed span. Each read first calls require, which throws the
 * ReadPastEnd built by pastEnd, and then assembles the number with loadUnsigned in the reader's
 * byte order. Only sliceClamped never throws: it cuts the range at the block's end instead.
 */
#include "exif/bytes/ByteReader.h"

namespace kadrum {

ReadPastEnd ByteReader::pastEnd(std::size_t pos, std::size_t length) const {
    return ReadPastEnd((FailureText()
                        << "Read of " << length << " bytes at offset " << pos
                        << " past the end of a block of " << m_bytes.size() << " bytes")
                           .c_str());
}

// contains compares length with the size before subtracting, so pos + length is never computed and
// cannot wrap for huge offsets from a file.
void ByteReader::require(std::size_t pos, std::size_t length) const {
    if (!contains(pos, length)) {
        throw pastEnd(pos, length);
    }
}

std::uint8_t ByteReader::read8(std::size_t pos) const {
    require(pos, 1);
    return m_bytes[pos];
}

std::uint16_t ByteReader::read16(std::size_t pos) const {
    require(pos, 2);
    return static_cast<std::uint16_t>(loadUnsigned(m_bytes.subspan(pos, 2), m_order));
}

std::uint32_t ByteReader::read32(std::size_t pos) const {
    require(pos, 4);
    return static_cast<std::uint32_t>(loadUnsigned(m_bytes.subspan(pos, 4), m_order));
}

std::span<const std::uint8_t> ByteReader::slice(std::size_t pos, std::size_t length) const {
    require(pos, length);
    return m_bytes.subspan(pos, length);
}

std::span<const std::uint8_t> ByteReader::sliceClamped(std::size_t pos,
                                                       std::size_t length) const noexcept {
    // Testing pos first keeps size - pos from wrapping. Example: in a 10-byte block, pos 8 with
    // length 5 gives bytes 8 and 9, and pos 10 gives an empty span.
    if (pos >= m_bytes.size()) {
        return {};
    }
    const std::size_t available = m_bytes.size() - pos;
    return m_bytes.subspan(pos, length < available ? length : available);
}

}  // namespace kadrum
