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
    if (m_slots.empty()) {
        return;
    }
    // One pass in place, starting after a free slot so that no run of taken slots is cut in two:
    // every kept entry is placed anew at the first free slot from its hash. Its old slot is
    // freed first, so it never moves forward, and the slots it probes past were all settled
    // before it (the taken ones ahead of it only move back).
    const std::size_t mask = Mask();
    std::size_t start = 0;
    while (m_slots[start].record != Removed) {
        ++start;
    }
    std::size_t count = 0;
    for (std::size_t step = 1; step <= mask; ++step) {
        const std::size_t at = (start + step) & mask;
        Slot entry = m_slots[at];
        if (entry.record == Removed) {
            continue;
        }
        m_slots[at].record = Removed;
        entry.record = newIndex[entry.record];
        if (entry.record != Removed) {
            Place(m_slots, entry);
            ++count;
        }
    }
    m_count = count;
    if (count == 0) {
        m_slots = {};
    }
}

}  // namespace kadrum
