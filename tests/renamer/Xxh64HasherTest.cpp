/*
 * Checks the XXH64 helpers: the one-shot Xxh64Of against known hashes, the incremental Xxh64Hasher
 * against the one-shot result, Reset before reuse, and the hex text of Xxh64Text.
 */
#include "renamer/Xxh64Hasher.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string_view>

namespace kadrum {
namespace {

std::span<const std::byte> BytesOf(std::string_view text) {
    return std::as_bytes(std::span(text.data(), text.size()));
}

// Published XXH64 values (seed 0), as xxhsum prints them.
TEST(Xxh64HasherTest, KnownValuesWholeAndInPieces) {
    struct Case {
        std::string_view input;
        std::string_view text;
    };
    const std::string long_input(1000, 'a');
    const Case cases[] = {
        {"", "ef46db3751d8e999"},
        {"abc", "44bc2cf5ad770999"},
    };
    for (const Case& known : cases) {
        EXPECT_EQ(Xxh64Text(Xxh64Of(BytesOf(known.input))), known.text) << known.input;
    }
    // Fed in uneven pieces, across the 32-byte stripes, the hash is the whole input's.
    Xxh64Hasher hasher;
    std::string_view rest = long_input;
    // Piece sizes run 1, 4, 13, 40, 25, 76, 35 and so on, always between 1 and 97, so pieces start
    // and end at many offsets within a stripe.
    for (std::size_t step = 1; !rest.empty(); step = step * 3 % 97 + 1) {
        const std::size_t take = std::min(step, rest.size());
        hasher.Update(BytesOf(rest.substr(0, take)));
        rest.remove_prefix(take);
    }
    EXPECT_EQ(hasher.Digest(), Xxh64Of(BytesOf(long_input)));
    // Reset then "abc" must give the fresh value, so nothing from the long input may survive.
    hasher.Reset();
    hasher.Update(BytesOf("abc"));
    EXPECT_EQ(Xxh64Text(hasher.Digest()), "44bc2cf5ad770999");
}

// The text is always 16 lowercase hex digits, zero-padded on the left.
TEST(Xxh64HasherTest, TextKeepsLeadingZeros) {
    EXPECT_EQ(Xxh64Text(0x00000000000000ffULL), "00000000000000ff");
    EXPECT_EQ(Xxh64Text(0xfedcba9876543210ULL), "fedcba9876543210");
}

}  // namespace
}  // namespace kadrum
