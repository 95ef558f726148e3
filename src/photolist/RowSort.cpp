#include "photolist/RowSort.h"

#include <algorithm>
#include <bit>
#include <cstddef>
#include <string>
#include <string_view>

namespace kadrum {

namespace {

template <typename T>
int Sign(T difference) {
    return (difference > 0) - (difference < 0);
}

// A record's place in a sort: `key` decides, `tie` decides between equal keys.
struct SortItem {
    std::uint64_t key;
    std::uint32_t tie;
    std::uint32_t record;
};

bool ByKeyThenTie(const SortItem& a, const SortItem& b) {
    return a.key != b.key ? a.key < b.key : a.tie < b.tie;
}

// An unsigned number that orders as the time does; equal times give equal keys.
std::uint64_t TimeKey(TDateTime time) {
    constexpr std::uint64_t signBit = std::uint64_t{1} << 63;
    const std::uint64_t bits = std::bit_cast<std::uint64_t>(time == 0 ? 0.0 : time);
    return (bits & signBit) != 0 ? ~bits : bits | signBit;
}

// Eight bytes of `name` from `offset`, the first the most significant, zeros past the end. A
// smaller chunk means a smaller name; equal chunks leave the order to the bytes after them.
std::uint64_t NameChunk(std::string_view name, std::size_t offset) {
    std::uint64_t chunk = 0;
    for (std::size_t i = offset; i < offset + 8; ++i) {
        const auto byte = i < name.size() ? static_cast<unsigned char>(name[i]) : 0u;
        chunk = (chunk << 8) | byte;
    }
    return chunk;
}

class NameSorter {
  public:
    explicit NameSorter(std::span<const TFileInfo> records) : m_records(records) {}

    // Sorts items whose names agree in their first `offset` bytes, eight bytes at a time: each
    // round sorts by the next chunk and hands every run of equal chunks to the next round, so a
    // name is read once per round that it takes part in.
    void Sort(std::span<SortItem> items, std::size_t offset) const {
        if (items.size() < 2) {
            return;
        }
        offset = SharedLength(items, offset);
        std::size_t longest = 0;
        for (SortItem& item : items) {
            const std::string_view name = NameOf(item);
            item.key = NameChunk(name, offset);
            item.tie = 0;
            longest = std::max(longest, name.size());
        }
        if (longest <= offset + 8) {
            // Names that end within the chunk: equal chunks mean one name is the other one
            // followed by zero bytes, and the shorter goes first.
            std::sort(items.begin(), items.end(), [this](const SortItem& a, const SortItem& b) {
                return a.key != b.key ? a.key < b.key : NameOf(a).size() < NameOf(b).size();
            });
            return;
        }
        std::sort(items.begin(), items.end(), ByKeyThenTie);
        for (std::size_t first = 0; first < items.size();) {
            std::size_t last = first + 1;
            while (last < items.size() && items[last].key == items[first].key) {
                ++last;
            }
            if (last - first > 1) {
                Sort(items.subspan(first, last - first), offset + 8);
            }
            first = last;
        }
    }

  private:
    std::string_view NameOf(const SortItem& item) const { return m_records[item.record].FileName; }

    // How many bytes all the names share, at least `offset`.
    std::size_t SharedLength(std::span<const SortItem> items, std::size_t offset) const {
        const std::string_view first = NameOf(items.front());
        std::size_t shared = first.size();
        for (const SortItem& item : items.subspan(1)) {
            const std::string_view name = NameOf(item);
            const std::size_t limit = std::min(shared, name.size());
            std::size_t length = std::min(offset, limit);
            while (length < limit && name[length] == first[length]) {
                ++length;
            }
            shared = length;
            if (shared <= offset) {
                return offset;
            }
        }
        return std::max(shared, offset);
    }

    std::span<const TFileInfo> m_records;
};

}  // namespace

int CompareByName(const TFileInfo& first, const TFileInfo& second) {
    // std::string compares as unsigned bytes, a prefix first.
    return Sign(first.FileName.compare(second.FileName));
}

int CompareByFileTime(const TFileInfo& first, const TFileInfo& second) {
    return Sign(first.ShiftedFileTime() - second.ShiftedFileTime());
}

int CompareByShotTime(const TFileInfo& first, const TFileInfo& second) {
    const int byShotTime = Sign(first.ShiftedShotTime() - second.ShiftedShotTime());
    return byShotTime != 0 ? byShotTime : CompareByName(first, second);
}

void SortRows(std::vector<std::uint32_t>& rows, std::span<const TFileInfo> records, SortKind kind) {
    std::vector<SortItem> items(records.size());
    const NameSorter names(records);
    switch (kind) {
        case SortKind::ByName:
            // Paths are unique in the list, so the rows' old order never decides.
            for (std::uint32_t record = 0; record < items.size(); ++record) {
                items[record].record = record;
            }
            names.Sort(items, 0);
            break;
        case SortKind::ByFileTime: {
            // Equal file times keep their rows' order.
            for (std::uint32_t row = 0; row < rows.size(); ++row) {
                items[rows[row]].tie = row;
            }
            for (std::uint32_t record = 0; record < items.size(); ++record) {
                items[record].key = TimeKey(records[record].ShiftedFileTime());
                items[record].record = record;
            }
            std::sort(items.begin(), items.end(), ByKeyThenTie);
            break;
        }
        case SortKind::ByShotTime: {
            for (std::uint32_t record = 0; record < items.size(); ++record) {
                items[record] = {TimeKey(records[record].ShiftedShotTime()), 0, record};
            }
            std::sort(items.begin(), items.end(), ByKeyThenTie);
            // Equal shot times, among them all photos without one, go by name.
            for (std::size_t first = 0; first < items.size();) {
                std::size_t last = first + 1;
                while (last < items.size() && items[last].key == items[first].key) {
                    ++last;
                }
                names.Sort(std::span(items).subspan(first, last - first), 0);
                first = last;
            }
            break;
        }
    }
    for (std::size_t row = 0; row < rows.size(); ++row) {
        rows[row] = items[row].record;
    }
}

}  // namespace kadrum
