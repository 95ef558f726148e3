#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <span>
#include <vector>

namespace kadrum {

// A read-only block of bytes that is cheap to copy: copies share the bytes. The bytes are a
// vector of the block's own, a read-only mapping of a file, bytes an owner keeps for as long as
// the block is used, or, for the time of one call, bytes borrowed from their owner.
class ByteBlock {
  public:
    ByteBlock() = default;
    ByteBlock(std::vector<std::uint8_t> bytes);  // NOLINT(google-explicit-constructor)
    ByteBlock(std::initializer_list<std::uint8_t> bytes);
    // Bytes kept alive by `keeper` (a file mapping, say) for as long as a copy of the block lives.
    ByteBlock(std::shared_ptr<const void> keeper, std::span<const std::uint8_t> bytes) noexcept;

    // Bytes lent for the time of one call: a copy that is to outlive the call takes `lasting()`.
    static ByteBlock borrowed(std::span<const std::uint8_t> bytes) noexcept;
    // Bytes whose owner keeps them alive and unchanged for as long as any copy of the block is
    // used (bytes a reader is handed to read in place); copies share them without counting.
    static ByteBlock keptByOwner(std::span<const std::uint8_t> bytes) noexcept;

    // The block itself when its bytes outlive the current call, else a copy of its own.
    ByteBlock lasting() const;

    std::span<const std::uint8_t> bytes() const noexcept { return m_bytes; }
    operator std::span<const std::uint8_t>() const noexcept {  // NOLINT
        return m_bytes;
    }
    std::size_t size() const noexcept { return m_bytes.size(); }
    bool empty() const noexcept { return m_bytes.empty(); }
    auto begin() const noexcept { return m_bytes.begin(); }
    auto end() const noexcept { return m_bytes.end(); }

    // The block from `offset` on (empty when `offset` lies at or past its end); shares the bytes.
    ByteBlock from(std::size_t offset) const noexcept;
    // The first `length` bytes (all of them when the block is shorter); shares the bytes.
    ByteBlock first(std::size_t length) const noexcept;

  private:
    std::shared_ptr<const void> m_keeper;
    std::span<const std::uint8_t> m_bytes;
};

}  // namespace kadrum
