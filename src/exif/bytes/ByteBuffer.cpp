/*
 * Allocates uninitialized storage, lets the caller trim the length to what was written, then hands
 * that storage to a ByteBlock without copying.
 */
#include "exif/bytes/ByteBuffer.h"

#include <utility>

namespace kadrum {

ByteBuffer::ByteBuffer(std::size_t size)
    : m_storage(std::make_shared_for_overwrite<std::uint8_t[]>(size)), m_size(size) {}

void ByteBuffer::shrink(std::size_t size) noexcept {
    if (size < m_size) {
        m_size = size;
    }
}

// The span is taken before the move because bytes() reads m_storage; m_size is reset so the
// emptied buffer reports no bytes.
ByteBlock ByteBuffer::share() && noexcept {
    const std::span<const std::uint8_t> written = bytes();
    ByteBlock block(std::shared_ptr<const void>(std::move(m_storage)), written);
    m_size = 0;
    return block;
}

}  // namespace kadrum
