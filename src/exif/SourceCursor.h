#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>

#include "exif/ByteBlock.h"
#include "exif/ByteSource.h"

namespace kadrum {

// Reads a byte source front to back, a buffer at a time, for scans that walk a file's segments.
class SourceCursor {
  public:
    explicit SourceCursor(const ByteSource& source, std::uint64_t position = 0) noexcept
        : m_source(source), m_position(position) {}

    // The offset of the next byte.
    std::uint64_t position() const noexcept { return m_position; }

    // The next byte, or none at the end.
    std::optional<std::uint8_t> readByte();

    // The bytes from `start` (at most the current position) on, `length` of them or fewer at
    // the end; the cursor goes on behind them.
    ByteBlock takeBlockFrom(std::uint64_t start, std::size_t length);

  private:
    const ByteSource& m_source;
    std::uint64_t m_position = 0;
    // m_buffer holds the source's bytes from m_bufferStart on, m_bufferLength of them; it
    // starts unfilled and only what was filled is ever read.
    std::array<std::uint8_t, 4096> m_buffer;
    std::uint64_t m_bufferStart = 0;
    std::size_t m_bufferLength = 0;
};

}  // namespace kadrum
