#pragma once

#include <array>
#include <charconv>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "base/Exception.h"
#include "exif/bytes/ByteOrder.h"

namespace kadrum {

// A read whose bytes are not all inside the block, or an offset or a byte count taken from a
// file that does not fit its type: the file is damaged. The parsers catch it apart from other
// failures; what() gives where the read went wrong, in English, for the reader's trace.
class ReadPastEnd : public Exception {
  public:
    explicit ReadPastEnd(const char* diagnostic)
        : Exception(MessageText(MessageCode::FileDamaged), diagnostic) {}
};

// The text of a read failure, put together in place: failures are common in broken files, and
// a string per piece would cost more than the read. Numbers and texts are appended as they are;
// a text longer than the room it has is cut (no failure text comes near it).
class FailureText {
  public:
    FailureText& operator<<(std::string_view piece) noexcept {
        const std::size_t room = m_text.size() - 1 - m_length;
        const std::size_t taken = piece.size() < room ? piece.size() : room;
        piece.copy(m_text.data() + m_length, taken);
        m_length += taken;
        return *this;
    }
    template <std::integral T>
    FailureText& operator<<(T number) noexcept {
        std::array<char, 24> digits{};
        const std::to_chars_result written =
            std::to_chars(digits.data(), digits.data() + digits.size(), number);
        return *this << std::string_view(digits.data(),
                                         static_cast<std::size_t>(written.ptr - digits.data()));
    }
    // Terminated by a zero byte.
    const char* c_str() noexcept {
        m_text[m_length] = '\0';
        return m_text.data();
    }

  private:
    std::array<char, 192> m_text{};
    std::size_t m_length = 0;
};

// Sum and product of numbers that come from a file; never wrap, fail with ReadPastEnd.
template <std::integral T>
T checkedAdd(T a, T b) {
    T result{};
    if (__builtin_add_overflow(a, b, &result)) {
        throw ReadPastEnd("Offset arithmetic overflows");
    }
    return result;
}

template <std::integral T>
T checkedMul(T a, T b) {
    T result{};
    if (__builtin_mul_overflow(a, b, &result)) {
        throw ReadPastEnd("Offset arithmetic overflows");
    }
    return result;
}

// Reads numbers out of a block of untrusted bytes. Positions count from 0. Every read checks
// that all its bytes lie inside the block and fails with ReadPastEnd otherwise. The reader does
// not own the bytes: they must outlive it.
class ByteReader {
  public:
    explicit ByteReader(std::span<const std::uint8_t> bytes,
                        ByteOrder order = ByteOrder::littleEndian) noexcept
        : m_bytes(bytes), m_order(order) {}

    std::size_t size() const noexcept { return m_bytes.size(); }
    ByteOrder byteOrder() const noexcept { return m_order; }
    std::span<const std::uint8_t> bytes() const noexcept { return m_bytes; }

    // True when the `length` bytes from `pos` on all lie inside the block.
    bool contains(std::size_t pos, std::size_t length) const noexcept {
        return m_bytes.size() >= length && pos <= m_bytes.size() - length;
    }

    std::uint8_t read8(std::size_t pos) const;
    std::uint16_t read16(std::size_t pos) const;
    std::uint32_t read32(std::size_t pos) const;

    // The `length` bytes from `pos` on; fails unless all of them lie inside the block.
    std::span<const std::uint8_t> slice(std::size_t pos, std::size_t length) const;

    // Up to `length` bytes from `pos` on, cut at the end of the block; empty when `pos` lies
    // at or past the end. Never fails.
    std::span<const std::uint8_t> sliceClamped(std::size_t pos, std::size_t length) const noexcept;

    // The failure of a read of `length` bytes at `pos` that do not all lie inside the block.
    ReadPastEnd pastEnd(std::size_t pos, std::size_t length) const;

  private:
    void require(std::size_t pos, std::size_t length) const;

    std::span<const std::uint8_t> m_bytes;
    ByteOrder m_order;
};

}  // namespace kadrum
