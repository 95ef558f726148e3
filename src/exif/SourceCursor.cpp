/*
 * Reads a ByteSource at absolute offsets through a 4096-byte window that is refilled at the
 * current position whenever that position falls outside it. takeBlockFrom copies a block from the
 * window when the whole block lies inside it, and otherwise asks the source for the block. Either
 * way, the cursor moves to just past the bytes it got.
 */
#include "exif/SourceCursor.h"

#include <algorithm>

#include "exif/ByteBuffer.h"

namespace kadrum {

std::optional<std::uint8_t> SourceCursor::readByte() {
    // Also refills when the position lies before the window. The subtraction runs only once that
    // case is ruled out, so it cannot wrap.
    if (m_position < m_bufferStart || m_position - m_bufferStart >= m_bufferLength) {
        m_bufferStart = m_position;
        m_bufferLength = m_source.readAt(m_position, m_buffer);
        if (m_bufferLength == 0) {
            return std::nullopt;
        }
    }
    return m_buffer[static_cast<std::size_t>(m_position++ - m_bufferStart)];
}

ByteBlock SourceCursor::takeBlockFrom(std::uint64_t start, std::size_t length) {
    // Example: a window at 1000 with 4096 bytes, start 1200 and length 300: the offset is 200, and
    // 300 ≤ 3896, so the bytes are copied.
    const bool buffered = start >= m_bufferStart && start - m_bufferStart <= m_bufferLength &&
                          length <= m_bufferLength - (start - m_bufferStart);
    ByteBlock block;
    if (buffered) {
        // Already read: a copy saves a second read of the same bytes.
        const auto from = static_cast<std::ptrdiff_t>(start - m_bufferStart);
        ByteBuffer bytes(length);
        std::copy_n(m_buffer.begin() + from, length, bytes.bytes().begin());
        block = std::move(bytes).share();
    } else {
        block = m_source.blockAt(start, length);
    }
    // Uses the block's real size, so a block cut short at the end leaves the cursor at the end.
    m_position = start + block.size();
    return block;
}

}  // namespace kadrum
