#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>

#include "exif/bytes/ByteBlock.h"

namespace kadrum {

// Bytes of its own that are left as they are until written (a file read fills them, so a fill
// with zeros first would be wasted), handed on as a shared ByteBlock once written.
//
//     ByteBuffer buffer(length);
//     buffer.shrink(file.read(buffer.bytes()));
//     const ByteBlock block = std::move(buffer).share();
class ByteBuffer {
  public:
    explicit ByteBuffer(std::size_t size);

    // The writable bytes; what has not been written reads as unspecified.
    std::span<std::uint8_t> bytes() const noexcept { return {m_storage.get(), m_size}; }
    std::size_t size() const noexcept { return m_size; }
    // Keeps only the first `size` bytes (a larger size changes nothing).
    void shrink(std::size_t size) noexcept;
    // The bytes as a block that shares them; the buffer is left empty.
    ByteBlock share() && noexcept;

  private:
    std::shared_ptr<std::uint8_t[]> m_storage;
    std::size_t m_size = 0;
};

}  // namespace kadrum
