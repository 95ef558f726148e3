#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace kadrum::fuzz {

// Takes the parts of one fuzz input front to back; a part beyond the end reads as zeros, so
// every byte string is a valid input.
class InputSplitter {
  public:
    explicit InputSplitter(std::span<const std::uint8_t> bytes) : m_bytes(bytes) {}

    std::uint8_t takeByte() { return m_pos < m_bytes.size() ? m_bytes[m_pos++] : 0; }

    std::uint16_t takeU16() {
        const std::uint8_t low = takeByte();
        return static_cast<std::uint16_t>(low | (takeByte() << 8));
    }

    std::uint64_t takeU64() {
        std::uint64_t value = 0;
        for (int i = 0; i < 8; ++i) {
            value |= std::uint64_t{takeByte()} << (8 * i);
        }
        return value;
    }

    // A part of `length` bytes, or what is left when fewer are.
    std::string takeText(std::size_t length) {
        const std::size_t count = std::min(length, m_bytes.size() - m_pos);
        const std::span<const std::uint8_t> part = m_bytes.subspan(m_pos, count);
        m_pos += count;
        return {part.begin(), part.end()};
    }

    std::string takeRest() { return takeText(m_bytes.size() - m_pos); }

    bool atEnd() const { return m_pos >= m_bytes.size(); }

  private:
    std::span<const std::uint8_t> m_bytes;
    std::size_t m_pos = 0;
};

}  // namespace kadrum::fuzz
