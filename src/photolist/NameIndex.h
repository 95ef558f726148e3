#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace kadrum {

// The set of listed photos, as indices of the records that hold them, under a key of each record
// that the caller chooses (the list keys on the file, else on the path). Open addressing with
// linear probing: each slot keeps the record's index and 32 bits of its key's hash, so that a
// probe reads a record only when those bits match and a renumbering never reads one at all. The
// index holds no copy of a key; the caller compares the record of an index.
class TNameIndex {
  public:
    static constexpr std::uint32_t Removed = UINT32_MAX;

    static std::uint32_t HashOf(std::string_view name);

    std::size_t Size() const { return m_count; }
    void Reserve(std::size_t count);
    void Clear();

    // Whether `matches(record)` holds for an indexed record whose key has the hash.
    template <typename Matches>
    bool Find(std::uint32_t hash, const Matches& matches) const {
        if (m_slots.empty()) {
            return false;
        }
        for (std::size_t at = hash & Mask();; at = (at + 1) & Mask()) {
            const Slot& slot = m_slots[at];
            if (slot.record == Removed) {
                return false;
            }
            if (slot.hash == hash && matches(slot.record)) {
                return true;
            }
        }
    }

    // For an index keyed on paths: `nameOf(record)` gives the path of an indexed record.
    template <typename NameOf>
    bool Contains(std::string_view name, std::uint32_t hash, const NameOf& nameOf) const {
        return Find(hash, [&](std::uint32_t record) { return nameOf(record) == name; });
    }

    // The record's key must not be in the index yet.
    void Insert(std::uint32_t record, std::uint32_t hash);
    // newIndex[record] is the record's index from now on, or Removed to drop it from the index.
    // Works in place in one pass over the table, which keeps its size until it is empty.
    void Renumber(std::span<const std::uint32_t> newIndex);

  private:
    struct Slot {
        std::uint32_t record = Removed;  // Removed: the slot is free
        std::uint32_t hash = 0;
    };

    std::size_t Mask() const { return m_slots.size() - 1; }
    // A table of `capacity` slots (a power of two) with the given entries.
    void Rebuild(std::size_t capacity, std::span<const Slot> entries);
    static void Place(std::vector<Slot>& slots, Slot entry);
    static std::size_t CapacityFor(std::size_t count);

    std::vector<Slot> m_slots;
    std::size_t m_count = 0;
};

}  // namespace kadrum
