#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>

struct XXH64_state_s;

namespace kadrum {

// XXH64 with seed 0 over bytes fed in pieces, as copies and manifests use it: the hash of a
// file is the same whether it is fed whole or in steps of any size.
class Xxh64Hasher {
  public:
    Xxh64Hasher();
    ~Xxh64Hasher();
    Xxh64Hasher(Xxh64Hasher&&) noexcept;
    Xxh64Hasher& operator=(Xxh64Hasher&&) noexcept;

    void Update(std::span<const std::byte> bytes);
    // The hash of every byte fed so far; feeding may go on after it.
    std::uint64_t Digest() const;
    // Starts again as if nothing had been fed.
    void Reset();

  private:
    struct StateDeleter {
        void operator()(XXH64_state_s* state) const;
    };
    std::unique_ptr<XXH64_state_s, StateDeleter> m_state;
};

// The hash of bytes held whole in memory.
std::uint64_t Xxh64Of(std::span<const std::byte> bytes);

// The hash as checksum manifests and xxhsum write it: 16 lowercase hex digits, most significant
// first.
std::string Xxh64Text(std::uint64_t hash);

}  // namespace kadrum
