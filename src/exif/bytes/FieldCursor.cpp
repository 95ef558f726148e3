/*
 * Reads fields one after another. Each call checks that the next field fits and then advances the
 * position; once any call fails, m_failed makes every later call give none.
 */
#include "exif/bytes/FieldCursor.h"

namespace kadrum {

std::optional<std::span<const std::uint8_t>> FieldCursor::bytes(std::size_t length) {
    const ByteReader reader(m_bytes, m_order);
    if (m_failed || !reader.contains(m_position, length)) {
        m_failed = true;
        return std::nullopt;
    }
    const std::span<const std::uint8_t> field = reader.slice(m_position, length);
    m_position += length;
    return field;
}

std::optional<std::uint64_t> FieldCursor::number(std::size_t size) {
    // Only sizes that fit a 64-bit result are accepted. Size 0 reads no bytes and yields 0 from
    // loadUnsigned.
    if (size != 0 && size != 1 && size != 2 && size != 4 && size != 8) {
        m_failed = true;
        return std::nullopt;
    }
    const std::optional<std::span<const std::uint8_t>> field = bytes(size);
    if (!field) {
        return std::nullopt;
    }
    return loadUnsigned(*field, m_order);
}

}  // namespace kadrum
