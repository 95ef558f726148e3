#include "photolist/NameIndex.h"

#include <functional>
#include <utility>

namespace kadrum {

std::uint32_t TNameIndex::HashOf(std::string_view name) {
    const std::size_t hash = std::hash<std::string_view>{}(name);
    return static_cast<std::uint32_t>(hash ^ (hash >> 32));
}

std::size_t TNameIndex::CapacityFor(std::size_t count) {
    // At most half full, so that probes stay short.
    std::size_t capacity = 16;
    while (capacity < 2 * count) {
        capacity *= 2;
    }
    return capacity;
}

void TNameIndex::Place(std::vector<Slot>& slots, Slot entry) {
    const std::size_t mask = slots.size() - 1;
    std::size_t at = entry.hash & mask;
    while (slots[at].record != Removed) {
        at = (at + 1) & mask;
    }
    slots[at] = entry;
}

void TNameIndex::Rebuild(std::size_t capacity, std::span<const Slot> entries) {
    std::vector<Slot> slots(capacity);
    for (const Slot& entry : entries) {
        if (entry.record != Removed) {
            Place(slots, entry);
        }
    }
    m_slots = std::move(slots);
}

void TNameIndex::Reserve(std::size_t count) {
    const std::size_t capacity = CapacityFor(count);
    if (capacity > m_slots.size()) {
        const std::vector<Slot> old = std::move(m_slots);
        Rebuild(capacity, old);
    }
}

void TNameIndex::Clear() {
    m_slots = {};
    m_count = 0;
}

void TNameIndex::Insert(std::uint32_t record, std::uint32_t hash) {
    if (2 * (m_count + 1) > m_slots.size()) {
        Reserve(m_count + 1);
    }
    Place(m_slots, {record, hash});
    ++m_count;
}

void TNameIndex::Renumber(std::span<const std::uint32_t> newIndex) {
    std::vector<Slot> kept = std::move(m_slots);
    std::size_t count = 0;
    for (Slot& slot : kept) {
        if (slot.record != Removed) {
            slot.record = newIndex[slot.record];
            count += slot.record != Removed ? 1 : 0;
        }
    }
    m_count = count;
    if (count == 0) {
        m_slots = {};
        return;
    }
    Rebuild(CapacityFor(count), kept);
}

}  // namespace kadrum
