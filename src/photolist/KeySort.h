#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace kadrum {

// An item to put in order: `key` decides, `index` says what the item stands for.
struct TKeyedIndex {
    std::uint64_t key;
    std::uint32_t index;
};

// A stable sort of the items by key, in time linear in their number. `scratch` is working
// space whose contents are lost; handing the same one to many sorts saves allocations.
void SortByKey(std::span<TKeyedIndex> items, std::vector<TKeyedIndex>& scratch);

}  // namespace kadrum
