#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "exif/bytes/ByteBlock.h"

namespace kadrum {

// Bytes the reader takes a photo from: an open file read on demand, or bytes in memory.
// Offsets count from 0.
class ByteSource {
  public:
    virtual ~ByteSource() = default;

    // The size when the source was opened; a file may have shrunk since, which reads show.
    virtual std::uint64_t size() const noexcept = 0;

    // Fills `into` from `offset` on; gives the number of bytes read, fewer than asked only at
    // the end. kadrum::Exception on a read error.
    virtual std::size_t readAt(std::uint64_t offset, std::span<std::uint8_t> into) const = 0;

    // Up to `length` bytes from `offset` on, fewer at the end; a source in memory shares them.
    virtual ByteBlock blockAt(std::uint64_t offset, std::size_t length) const;

    // True when blockAt hands out bytes the source already holds in memory, without reading or
    // copying them.
    virtual bool sharesBlocks() const noexcept { return false; }
};

// Bytes in memory as a source.
class MemoryByteSource final : public ByteSource {
  public:
    explicit MemoryByteSource(ByteBlock bytes) noexcept : m_bytes(std::move(bytes)) {}

    std::uint64_t size() const noexcept override { return m_bytes.size(); }
    std::size_t readAt(std::uint64_t offset, std::span<std::uint8_t> into) const override;
    ByteBlock blockAt(std::uint64_t offset, std::size_t length) const override;
    bool sharesBlocks() const noexcept override { return true; }

  private:
    ByteBlock m_bytes;
};

}  // namespace kadrum
