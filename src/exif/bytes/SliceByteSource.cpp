/*
 * Each request is trimmed by lengthInside to the part's size and then mapped onto the underlying
 * source by adding m_offset, so no read reaches past the part.
 */
#include "exif/bytes/SliceByteSource.h"

#include <algorithm>
#include <utility>

namespace kadrum {

SliceByteSource::SliceByteSource(std::shared_ptr<const ByteSource> source, std::uint64_t offset,
                                 std::uint64_t length) noexcept
    : m_source(std::move(source)), m_offset(offset) {
    const std::uint64_t whole = m_source ? m_source->size() : 0;
    // Example: for a source of 1000 bytes, offset 900 with length 500 gives a part of 100 bytes,
    // and an offset of 1000 or more gives 0.
    m_size = offset < whole ? std::min(length, whole - offset) : 0;
}

std::size_t SliceByteSource::lengthInside(std::uint64_t offset, std::size_t length) const noexcept {
    return offset < m_size
               ? static_cast<std::size_t>(std::min<std::uint64_t>(length, m_size - offset))
               : 0;
}

std::size_t SliceByteSource::readAt(std::uint64_t offset, std::span<std::uint8_t> into) const {
    const std::size_t inside = lengthInside(offset, into.size());
    // An empty trimmed request returns without calling the source. This also covers a null source,
    // since m_size is 0 then.
    return inside == 0 ? 0 : m_source->readAt(m_offset + offset, into.first(inside));
}

ByteBlock SliceByteSource::blockAt(std::uint64_t offset, std::size_t length) const {
    const std::size_t inside = lengthInside(offset, length);
    // The part is reached through the underlying source's blockAt, so a source in memory still
    // shares its bytes rather than copying them.
    return inside == 0 ? ByteBlock() : m_source->blockAt(m_offset + offset, inside);
}

}  // namespace kadrum
