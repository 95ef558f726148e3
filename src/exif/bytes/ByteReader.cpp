#include "exif/bytes/ByteReader.h"

namespace kadrum {

ReadPastEnd ByteReader::pastEnd(std::size_t pos, std::size_t length) const {
    return ReadPastEnd((FailureText()
                        << "Read of " << length << " bytes at offset " << pos
                        << " past the end of a block of " << m_bytes.size() << " bytes")
                           .c_str());
}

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
    const unsigned first = m_bytes[pos];
    const unsigned second = m_bytes[pos + 1];
    const unsigned value =
        m_order == ByteOrder::bigEndian ? (first << 8) | second : (second << 8) | first;
    return static_cast<std::uint16_t>(value);
}

std::uint32_t ByteReader::read32(std::size_t pos) const {
    require(pos, 4);
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < 4; ++i) {
        const std::size_t index = m_order == ByteOrder::bigEndian ? pos + i : pos + 3 - i;
        value = (value << 8) | m_bytes[index];
    }
    return value;
}

std::span<const std::uint8_t> ByteReader::slice(std::size_t pos, std::size_t length) const {
    require(pos, length);
    return m_bytes.subspan(pos, length);
}

std::span<const std::uint8_t> ByteReader::sliceClamped(std::size_t pos,
                                                       std::size_t length) const noexcept {
    if (pos >= m_bytes.size()) {
        return {};
    }
    const std::size_t available = m_bytes.size() - pos;
    return m_bytes.subspan(pos, length < available ? length : available);
}

}  // namespace kadrum
