#include "photolist/KeySort.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <utility>

namespace kadrum {

void SortByKey(std::span<TKeyedIndex> items, std::vector<TKeyedIndex>& scratch) {
    // Below this many items a comparison sort is quicker than the counting passes.
    constexpr std::size_t radixThreshold = 64;
    const std::size_t count = items.size();
    if (count < radixThreshold) {
        std::stable_sort(items.begin(), items.end(),
                         [](const TKeyedIndex& a, const TKeyedIndex& b) { return a.key < b.key; });
        return;
    }
    // One counting pass for all eight bytes of the key, then one distributing pass per byte,
    // least significant first, skipping the bytes that every key shares.
    constexpr std::size_t byteCount = sizeof(std::uint64_t);
    std::array<std::array<std::uint32_t, 256>, byteCount> counts{};
    for (const TKeyedIndex& item : items) {
        for (std::size_t byte = 0; byte < byteCount; ++byte) {
            ++counts[byte][(item.key >> (8 * byte)) & 0xff];
        }
    }
    scratch.resize(std::max(scratch.size(), count));
    std::span<TKeyedIndex> from = items;
    std::span<TKeyedIndex> to(scratch.data(), count);
    for (std::size_t byte = 0; byte < byteCount; ++byte) {
        std::array<std::uint32_t, 256>& places = counts[byte];
        const unsigned shift = static_cast<unsigned>(8 * byte);
        if (places[(from.front().key >> shift) & 0xff] == count) {
            continue;
        }
        std::uint32_t place = 0;
        for (std::uint32_t& entry : places) {
            place += std::exchange(entry, place);
        }
        for (const TKeyedIndex& item : from) {
            to[places[(item.key >> shift) & 0xff]++] = item;
        }
        std::swap(from, to);
    }
    if (from.data() != items.data()) {
        std::copy(from.begin(), from.end(), items.begin());
    }
}

}  // namespace kadrum
