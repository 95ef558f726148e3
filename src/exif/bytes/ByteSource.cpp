/*
 * The default blockAt copies through readAt into a fresh buffer. The memory source works the other
 * way round: it shares slices of its block and builds readAt on top of them.
 */
#include "exif/bytes/ByteSource.h"

#include <algorithm>

#include "exif/bytes/ByteBuffer.h"

namespace kadrum {

ByteBlock ByteSource::blockAt(std::uint64_t offset, std::size_t length) const {
    // Past the end, available is 0, so the buffer is never sized from a wrapped subtraction;
    // readAt may still give fewer bytes if the file shrank, and shrink trims to that count.
    const std::uint64_t available = offset < size() ? size() - offset : 0;
    ByteBuffer buffer(static_cast<std::size_t>(std::min<std::uint64_t>(length, available)));
    buffer.shrink(readAt(offset, buffer.bytes()));
    return std::move(buffer).share();
}

std::size_t MemoryByteSource::readAt(std::uint64_t offset, std::span<std::uint8_t> into) const {
    const ByteBlock part = blockAt(offset, into.size());
    std::ranges::copy(part, into.begin());
    return part.size();
}

ByteBlock MemoryByteSource::blockAt(std::uint64_t offset, std::size_t length) const {
    if (offset >= m_bytes.size()) {
        return {};
    }
    // The offset was checked to lie below the block's size, which is a size_t, so the cast keeps
    // its value.
    const ByteBlock rest = m_bytes.from(static_cast<std::size_t>(offset));
    return rest.first(std::min(length, rest.size()));
}

}  // namespace kadrum
