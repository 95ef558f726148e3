#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

#include "exif/bytes/ByteBlock.h"
#include "exif/bytes/ByteSource.h"

namespace kadrum {

// Reads a byte source front to back, a buffer at a time, for scans that walk a file's segments.
// A source in memory is looked at in place: neither its bytes nor its segments are copied.
class SourceCursor {
  public:
    explicit SourceCursor(const ByteSource& source, std::uint64_t position = 0) noexcept
        : m_source(source), m_position(position) {}
    // The buffered bytes may lie inside the cursor itself.
    SourceCursor(const SourceCursor&) = delete;
    SourceCursor& operator=(const SourceCursor&) = delete;

    // The offset of the next byte.
    std::uint64_t position() const noexcept { return m_position; }

    // The next byte, or none at the end.
    std::optional<std::uint8_t> readByte();

    // The bytes from `start` (at most the current position) on, `length` of them or fewer at
    // the end; the cursor goes on behind them.
    ByteBlock takeBlockFrom(std::uint64_t start, std::size_t length);

  private:
    // Buffers the source's bytes from `start` on; none at the end.
    void fill(std::uint64_t start);

    const ByteSource& m_source;
    std::uint64_t m_position = 0;
    // m_buffered holds the source's bytes from m_bufferStart on: filled into m_buffer from a
    // file, the source's own bytes (kept alive by m_shared) from memory. m_buffer starts
    // unfilled and only what was filled is ever read.
    std::span<const std::uint8_t> m_buffered;
    std::uint64_t m_bufferStart = 0;
    ByteBlock m_shared;
    std::array<std::uint8_t, 4096> m_buffer;
};

}  // namespace kadrum
