/*
 * Gives bytes of different owners one shared, type-erased keeper. A vector is owned by the block;
 * a mapping or other object is passed in as the keeper; kept-by-owner bytes get a keeper that owns
 * nothing; and borrowed bytes have no keeper at all. Copies and slices always carry the keeper
 * along. lasting() uses the missing keeper to decide when to copy.
 */
#include "exif/bytes/ByteBlock.h"

#include <utility>

namespace kadrum {

ByteBlock::ByteBlock(std::vector<std::uint8_t> bytes) {
    auto owned = std::make_shared<const std::vector<std::uint8_t>>(std::move(bytes));
    // The span points into the heap vector that the shared owner holds, so moving the shared
    // pointer afterwards does not move the bytes.
    m_bytes = std::span<const std::uint8_t>(*owned);
    m_keeper = std::move(owned);
}

ByteBlock::ByteBlock(std::initializer_list<std::uint8_t> bytes)
    : ByteBlock(std::vector<std::uint8_t>(bytes)) {}

ByteBlock::ByteBlock(std::shared_ptr<const void> keeper,
                     std::span<const std::uint8_t> bytes) noexcept
    : m_keeper(std::move(keeper)), m_bytes(bytes) {}

ByteBlock ByteBlock::borrowed(std::span<const std::uint8_t> bytes) noexcept {
    return ByteBlock(nullptr, bytes);
}

ByteBlock ByteBlock::keptByOwner(std::span<const std::uint8_t> bytes) noexcept {
    // A keeper that owns nothing: it only marks the bytes as lasting, and copies count nothing.
    static constexpr char lastingMark = 0;
    // The aliasing constructor over an empty owner gives a non-null pointer with no control block,
    // so copies change no count, and lasting() returns the block as it is.
    return ByteBlock(std::shared_ptr<const void>(std::shared_ptr<const void>(), &lastingMark),
                     bytes);
}

ByteBlock ByteBlock::lasting() const {
    // Only a non-empty block without a keeper (a borrowed one) is copied into a vector of its own.
    if (m_keeper != nullptr || m_bytes.empty()) {
        return *this;
    }
    return ByteBlock(std::vector<std::uint8_t>(m_bytes.begin(), m_bytes.end()));
}

ByteBlock ByteBlock::from(std::size_t offset) const noexcept {
    ByteBlock rest = *this;
    // The copy keeps the keeper, so the slice keeps the whole owner alive.
    rest.m_bytes = offset < m_bytes.size() ? m_bytes.subspan(offset) : m_bytes.subspan(0, 0);
    return rest;
}

ByteBlock ByteBlock::first(std::size_t length) const noexcept {
    ByteBlock part = *this;
    part.m_bytes = length < m_bytes.size() ? m_bytes.first(length) : m_bytes;
    return part;
}

}  // namespace kadrum
