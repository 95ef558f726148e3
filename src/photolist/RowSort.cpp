#include "photolist/RowSort.h"

#include "photolist/KeySort.h"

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

// A record's place in a sort: `key` decides; what decides between equal keys depends on the
// sort. `index` is the record's.
using SortItem = TKeyedIndex;

// Calls `sortRun` with every run of two or more items with equal keys.
template <typename SortRun>
void ForEachRunOfEqualKeys(std::span<SortItem> items, const SortRun& sortRun) {
    for (std::size_t first = 0; first < items.size();) {
        std::size_t last = first + 1;
        while (last < items.size() && items[last].key == items[first].key) {
            ++last;
        }
        if (last - first > 1) {
            sortRun(items.subspan(first, last - first));
        }
        first = last;
    }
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
    NameSorter(std::span<const TFileInfo> records, std::vector<SortItem>& scratch)
        : m_records(records), m_scratch(scratch) {}

    // Sorts items whose names agree in their first `offset` bytes, eight bytes at a time: each
    // round sorts by the next chunk and hands every run of equal chunks to the next round, so a
    // name is read once per round that it takes part in.
    void Sort(std::span<SortItem> items, std::size_t offset) const {
        if (items.size() < 2) {
            return;
        }
        // The bytes that all names share are skipped. Some of the names tell how many there
        // are, and the pass that makes the keys checks it, so that each name is read once.
        constexpr std::size_t samples = 16;
        const std::size_t guess =
            SharedLength(items, offset, std::max<std::size_t>(1, items.size() / samples));
        std::size_t longest = 0;
        if (MakeKeys(items, offset, guess, longest)) {
            offset = guess;
        } else {
            const std::size_t shared = SharedLength(items, offset, 1);
            MakeKeys(items, shared, shared, longest);
            offset = shared;
        }
        SortByKey(items, m_scratch);
        if (longest <= offset + 8) {
            // Names that end within the chunk: equal chunks mean one name is the other one
            // followed by zero bytes, and the shorter goes first.
            ForEachRunOfEqualKeys(items, [this](std::span<SortItem> run) {
                std::sort(run.begin(), run.end(), [this](const SortItem& a, const SortItem& b) {
                    return NameOf(a).size() < NameOf(b).size();
                });
            });
            return;
        }
        SortRunsOfEqualKeys(items, offset + 8);
    }

    // Sorts each run of items with equal keys by name, from `offset` on.
    void SortRunsOfEqualKeys(std::span<SortItem> items, std::size_t offset) const {
        for (std::size_t first = 0; first < items.size();) {
            std::size_t last = first + 1;
            while (last < items.size() && items[last].key == items[first].key) {
                ++last;
            }
            if (last - first > 1) {
                for (std::size_t at = first; at < last; ++at) {
                    FetchAhead(items, at);
                }
                Sort(items.subspan(first, last - first), offset);
            } else {
                FetchAhead(items, first);
            }
            first = last;
        }
    }

  private:
    std::string_view NameOf(const SortItem& item) const { return m_records[item.index].FileName; }

    // The names are scattered over the heap and read in an order of their own, so that each
    // read would wait for memory: asks for the record of a later item and for the name of a
    // nearer one, whose record was asked for before.
    void FetchAhead(std::span<const SortItem> items, std::size_t at) const {
        constexpr std::size_t recordDistance = 16;
        constexpr std::size_t nameDistance = 8;
        if (at + recordDistance < items.size()) {
            __builtin_prefetch(&m_records[items[at + recordDistance].index]);
        }
        if (at + nameDistance < items.size()) {
            __builtin_prefetch(m_records[items[at + nameDistance].index].FileName.data());
        }
    }

    // Gives each item the chunk of its name at `offset`, and `longest` the longest name's
    // length. False when some name differs from the first one between `from` and `offset`.
    bool MakeKeys(std::span<SortItem> items, std::size_t from, std::size_t offset,
                  std::size_t& longest) const {
        const std::string_view first = NameOf(items.front());
        const std::size_t checked = offset - from;
        bool shared = true;
        longest = 0;
        for (std::size_t at = 0; at < items.size(); ++at) {
            FetchAhead(items, at);
            const std::string_view name = NameOf(items[at]);
            shared = shared &&
                     (checked == 0 || (name.size() >= offset &&
                                       name.substr(from, checked) == first.substr(from, checked)));
            items[at].key = NameChunk(name, offset);
            longest = std::max(longest, name.size());
        }
        return shared;
    }

    // How many bytes the names share, at least `offset`; only every `step`th name is compared
    // with the first one.
    std::size_t SharedLength(std::span<const SortItem> items, std::size_t offset,
                             std::size_t step) const {
        const std::string_view first = NameOf(items.front());
        std::size_t shared = first.size();
        for (std::size_t at = step; at < items.size(); at += step) {
            FetchAhead(items, at);
            const std::string_view name = NameOf(items[at]);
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
    std::vector<SortItem>& m_scratch;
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
    std::vector<SortItem> scratch;
    const NameSorter names(records, scratch);
    switch (kind) {
        case SortKind::ByName:
            // Paths are unique in the list, so the rows' old order never decides.
            for (std::uint32_t record = 0; record < items.size(); ++record) {
                items[record].index = record;
            }
            names.Sort(items, 0);
            break;
        case SortKind::ByFileTime: {
            // The keys are read front to back; the items stand in row order, so that the stable
            // sort keeps the rows' order among equal file times.
            std::vector<std::uint64_t> keys(records.size());
            for (std::size_t record = 0; record < keys.size(); ++record) {
                keys[record] = TimeKey(records[record].ShiftedFileTime());
            }
            for (std::size_t row = 0; row < rows.size(); ++row) {
                items[row] = {keys[rows[row]], rows[row]};
            }
            SortByKey(items, scratch);
            break;
        }
        case SortKind::ByShotTime: {
            for (std::uint32_t record = 0; record < items.size(); ++record) {
                items[record] = {TimeKey(records[record].ShiftedShotTime()), record};
            }
            SortByKey(items, scratch);
            // Equal shot times, among them all photos without one, go by name.
            names.SortRunsOfEqualKeys(items, 0);
            break;
        }
    }
    for (std::size_t row = 0; row < rows.size(); ++row) {
        rows[row] = items[row].index;
    }
}

}  // namespace kadrum
