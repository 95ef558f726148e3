/*
 * Serves a byte source one byte at a time through a window that is refilled at the current
 * position whenever the position leaves it. For a source that shares blocks, the window is the
 * source's own block; for any other source, the bytes are read into the cursor's 4096-byte array.
 * readByte walks the window. takeBlockFrom hands out a range and moves the position past it. It
 * copies from the window only when the whole range is already buffered from a reading source.
 */
#include "exif/bytes/SourceCursor.h"

#include <algorithm>

#include "exif/bytes/ByteBuffer.h"

namespace kadrum {

// m_bufferStart is set even when nothing comes back, so an empty window at the end makes readByte
// report none.
void SourceCursor::fill(std::uint64_t start) {
    m_bufferStart = start;
    if (m_source.sharesBlocks()) {
        // Asks for as many bytes as the array holds, so both kinds of source are windowed alike.
        m_shared = m_source.blockAt(start, m_buffer.size());
        m_buffered = m_shared.bytes();
    } else {
        m_buffered =
            std::span<const std::uint8_t>(m_buffer).first(m_source.readAt(start, m_buffer));
    }
}

std::optional<std::uint8_t> SourceCursor::readByte() {
    // The first test catches a position moved in front of the window by takeBlockFrom. Example: a
    // window from 4096 on with position 5000 reads index 904.
    if (m_position < m_bufferStart || m_position - m_bufferStart >= m_buffered.size()) {
        fill(m_position);
        if (m_buffered.empty()) {
            return std::nullopt;
        }
    }
    return m_buffered[static_cast<std::size_t>(m_position++ - m_bufferStart)];
}

ByteBlock SourceCursor::takeBlockFrom(std::uint64_t start, std::size_t length) {
    // The offset is checked against the window's size before it is subtracted, so nothing
    // underflows.
    const bool buffered = start >= m_bufferStart && start - m_bufferStart <= m_buffered.size() &&
                          length <= m_buffered.size() - (start - m_bufferStart);
    ByteBlock block;
    if (buffered && !m_source.sharesBlocks()) {
        // Already read: a copy saves a second read of the same bytes.
        const auto from = static_cast<std::size_t>(start - m_bufferStart);
        ByteBuffer bytes(length);
        std::ranges::copy(m_buffered.subspan(from, length), bytes.bytes().begin());
        block = std::move(bytes).share();
    } else {
        // A source in memory shares the segment's bytes.
        block = m_source.blockAt(start, length);
    }
    // The block can be shorter than `length` at the end, so the position follows its real size.
    m_position = start + block.size();
    return block;
}

}  // namespace kadrum
