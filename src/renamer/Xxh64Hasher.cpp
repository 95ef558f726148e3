/*
 * Wraps a heap-allocated XXH64 streaming state that the unique_ptr's deleter frees. The
 * constructor resets it with seed 0, the seed Reset and Xxh64Of also use, so a streamed digest
 * matches the one-shot hash.
 */
#include "renamer/Xxh64Hasher.h"

#include <xxhash.h>

#include <array>
#include <new>

namespace kadrum {

void Xxh64Hasher::StateDeleter::operator()(XXH64_state_s* state) const {
    XXH64_freeState(state);
}

Xxh64Hasher::Xxh64Hasher() : m_state(XXH64_createState()) {
    if (!m_state) {
        throw std::bad_alloc();
    }
    Reset();
}

Xxh64Hasher::~Xxh64Hasher() = default;
Xxh64Hasher::Xxh64Hasher(Xxh64Hasher&&) noexcept = default;
Xxh64Hasher& Xxh64Hasher::operator=(Xxh64Hasher&&) noexcept = default;

void Xxh64Hasher::Update(std::span<const std::byte> bytes) {
    XXH64_update(m_state.get(), bytes.data(), bytes.size());
}

std::uint64_t Xxh64Hasher::Digest() const {
    return XXH64_digest(m_state.get());
}

void Xxh64Hasher::Reset() {
    XXH64_reset(m_state.get(), 0);
}

std::uint64_t Xxh64Of(std::span<const std::byte> bytes) {
    return XXH64(bytes.data(), bytes.size(), 0);
}

std::string Xxh64Text(std::uint64_t hash) {
    static constexpr char digits[] = "0123456789abcdef";
    std::string text(16, '0');
    // Fills from the last digit back, four bits per hex digit, so 0x1F gives "000000000000001f".
    for (int index = 15; index >= 0; --index) {
        text[static_cast<std::size_t>(index)] = digits[hash & 0xF];
        hash >>= 4;
    }
    return text;
}

}  // namespace kadrum
