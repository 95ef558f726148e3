#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

#include "exif/bytes/ByteReader.h"

namespace kadrum {

// Reads the fields of a record one after the other from untrusted bytes; a field that does not
// fit gives none, and so does every one after it.
class FieldCursor {
  public:
    explicit FieldCursor(std::span<const std::uint8_t> bytes,
                         ByteOrder order = ByteOrder::bigEndian) noexcept
        : m_bytes(bytes), m_order(order) {}

    // An unsigned number of 0 (giving 0), 1, 2, 4 or 8 bytes; none for other sizes.
    std::optional<std::uint64_t> number(std::size_t size);
    // The next `length` bytes.
    std::optional<std::span<const std::uint8_t>> bytes(std::size_t length);
    bool skip(std::size_t length) { return bytes(length).has_value(); }

    std::size_t position() const noexcept { return m_position; }
    bool failed() const noexcept { return m_failed; }

  private:
    std::span<const std::uint8_t> m_bytes;
    ByteOrder m_order;
    std::size_t m_position = 0;
    bool m_failed = false;
};

}  // namespace kadrum
