#include "photolist/FileList.h"

#include <algorithm>
#include <iterator>
#include <stdexcept>
#include <string_view>
#include <utility>

namespace kadrum {

namespace {

// order[i] is the place of the item that goes to place i; used up on the way. Follows each
// cycle of the permutation once, so every item is moved once.
template <typename T>
void PutInOrder(std::span<T> items, std::vector<std::uint32_t>& order) {
    for (std::uint32_t start = 0; start < order.size(); ++start) {
        if (order[start] == start) {
            continue;
        }
        T held = std::move(items[start]);
        std::uint32_t to = start;
        while (order[to] != start) {
            const std::uint32_t from = order[to];
            items[to] = std::move(items[from]);
            order[to] = to;
            to = from;
        }
        items[to] = std::move(held);
        order[to] = to;
    }
}

// Gives back the heap text of the path of every record that `released` picks, front to back.
// The texts lie scattered over the heap, in the order in which the photos were read rather
// than the order of the records, so the memory of each one is asked for a few records before
// it is given back; otherwise every release waits for memory.
template <typename Released>
void ReleasePaths(std::span<TFileInfo> records, const Released& released) {
    constexpr std::size_t ahead = 8;
    for (std::size_t record = 0; record < records.size(); ++record) {
        if (record + ahead < records.size() && released(record + ahead)) {
            __builtin_prefetch(records[record + ahead].FileName.data(), 1);
        }
        if (released(record)) {
            std::string().swap(records[record].FileName);
        }
    }
}

// A record's key in the index is its file when that is known: one photo under two spellings of
// its path, through a link or a hard link, is one row. A record made without a file is keyed on
// its path and is never the same as one with a file.
std::uint32_t KeyHashOf(const TFileInfo& record) {
    return record.Identity.Known() ? HashOfIdentity(record.Identity)
                                   : TNameIndex::HashOf(record.FileName);
}

bool SameKey(const TFileInfo& a, const TFileInfo& b) {
    if (a.Identity.Known() != b.Identity.Known()) {
        return false;
    }
    return a.Identity.Known() ? a.Identity == b.Identity : a.FileName == b.FileName;
}

// `recordOf(index)` gives the record of an index in `index`.
template <typename RecordOf>
bool HoldsKey(const TNameIndex& index, const TFileInfo& record, std::uint32_t hash,
              const RecordOf& recordOf) {
    return index.Find(hash, [&](std::uint32_t at) { return SameKey(recordOf(at), record); });
}

}  // namespace

TFileRow TFileRows::Iterator::operator*() const {
    return m_list->Row(m_row);
}

std::size_t TFileRows::size() const {
    return static_cast<std::size_t>(m_list.Count());
}

TFileRow TFileRows::operator[](std::size_t row) const {
    return m_list.Row(static_cast<int>(row));
}

void TFileList::BeginBatch() {
    m_records.erase(m_records.begin() + static_cast<std::ptrdiff_t>(m_listed), m_records.end());
    m_textLocale.resize(m_listed);
}

void TFileList::AddToBatch(std::string path) {
    AddRecordToBatch(TFileInfo::FromFile(std::move(path)));
}

void TFileList::AddRecordToBatch(TFileInfo record) {
    m_records.push_back(std::move(record));
    m_textLocale.push_back(0);
}

std::vector<std::uint32_t> TFileList::BatchOrder() const {
    struct Pending {
        TDateTime time;
        std::uint32_t offset;
    };
    std::vector<Pending> pending;
    pending.reserve(m_records.size() - m_listed);
    for (std::size_t at = m_listed; at < m_records.size(); ++at) {
        pending.push_back({m_records[at].OrderTime(), static_cast<std::uint32_t>(at - m_listed)});
    }
    // Ascending time; a record goes before the records with its time that were added earlier.
    std::sort(pending.begin(), pending.end(), [](const Pending& a, const Pending& b) {
        return a.time < b.time || (!(b.time < a.time) && a.offset > b.offset);
    });
    std::vector<std::uint32_t> order;
    order.reserve(pending.size());
    for (const Pending& record : pending) {
        order.push_back(record.offset);
    }
    return order;
}

TFileList::BatchKeys TFileList::KeysOfBatch() const {
    // Decided in add order, so that of two spellings of one photo in a batch the one added
    // first stays, as it does across batches.
    const std::size_t pending = m_records.size() - m_listed;
    BatchKeys keys{std::vector<std::uint32_t>(pending), std::vector<bool>(pending, false)};
    TNameIndex batchKeys;
    batchKeys.Reserve(pending);
    const auto recordOf = [this](std::uint32_t record) -> const TFileInfo& {
        return m_records[record];
    };
    for (std::size_t offset = 0; offset < pending; ++offset) {
        const TFileInfo& record = m_records[m_listed + offset];
        const std::uint32_t hash = KeyHashOf(record);
        keys.hashes[offset] = hash;
        if (HoldsKey(m_nameIndex, record, hash, recordOf) ||
            HoldsKey(batchKeys, record, hash, recordOf)) {
            keys.refused[offset] = true;
        } else {
            batchKeys.Insert(static_cast<std::uint32_t>(m_listed + offset), hash);
        }
    }
    return keys;
}

void TFileList::EndBatch() {
    const std::size_t listed = m_listed;
    const std::vector<std::uint32_t> order = BatchOrder();
    const BatchKeys keys = KeysOfBatch();
    const std::vector<bool>& refused = keys.refused;

    // The records that are appended, in their order, each under the index it will have.
    std::vector<std::uint32_t> appended;
    appended.reserve(order.size());
    m_nameIndex.Reserve(listed + order.size());
    for (const std::uint32_t offset : order) {
        if (!refused[offset]) {
            m_nameIndex.Insert(static_cast<std::uint32_t>(listed + appended.size()),
                               keys.hashes[offset]);
            appended.push_back(offset);
        }
    }

    // The appended records move behind the listed ones in their order; the refused follow them
    // and are destroyed.
    std::vector<std::uint32_t> arrangement = appended;
    for (std::uint32_t offset = 0; offset < refused.size(); ++offset) {
        if (refused[offset]) {
            arrangement.push_back(offset);
        }
    }
    PutInOrder(std::span(m_records).subspan(listed), arrangement);
    const std::size_t count = listed + appended.size();
    m_records.erase(m_records.begin() + static_cast<std::ptrdiff_t>(count), m_records.end());
    m_textLocale.resize(count);
    const std::uint32_t locale = CurrentTextLocale();
    m_rows.reserve(count);
    for (std::size_t record = listed; record < count; ++record) {
        m_textLocale[record] = locale;
        m_rows.push_back(static_cast<std::uint32_t>(record));
    }
    m_listed = count;
}

int TFileList::NewRowsInBatch() const {
    const std::vector<bool> refused = KeysOfBatch().refused;
    return static_cast<int>(std::count(refused.begin(), refused.end(), false));
}

std::vector<const TFileInfo*> TFileList::Batch() const {
    std::vector<const TFileInfo*> batch;
    for (const std::uint32_t offset : BatchOrder()) {
        batch.push_back(&m_records[m_listed + offset]);
    }
    return batch;
}

bool TFileList::AppendRecord(TFileInfo record) {
    const std::uint32_t hash = KeyHashOf(record);
    if (HoldsKey(m_nameIndex, record, hash,
                 [this](std::uint32_t listed) -> const TFileInfo& { return m_records[listed]; })) {
        return false;
    }
    const std::uint32_t locale = CurrentTextLocale();
    const auto at = static_cast<std::ptrdiff_t>(m_listed);
    m_records.insert(m_records.begin() + at, std::move(record));
    m_textLocale.insert(m_textLocale.begin() + at, locale);
    m_nameIndex.Insert(static_cast<std::uint32_t>(m_listed), hash);
    m_rows.push_back(static_cast<std::uint32_t>(m_listed));
    ++m_listed;
    return true;
}

std::uint32_t TFileList::CurrentTextLocale() {
    LocaleSnapshot locale = CurrentLocaleDateSettings();
    if (m_textLocales.empty() || m_textLocales.back() != locale) {
        m_textLocales.push_back(std::move(locale));
    }
    return static_cast<std::uint32_t>(m_textLocales.size() - 1);
}

TFileRow TFileList::Row(int row) const {
    const std::uint32_t record = RecordIndex(row);
    return {&m_records[record], m_textLocales[m_textLocale[record]].get()};
}

bool TFileList::Contains(const std::string& fileName) const {
    const auto recordOf = [this](std::uint32_t record) -> const TFileInfo& {
        return m_records[record];
    };
    TFileInfo probe;
    probe.FileName = fileName;
    probe.Identity = IdentityOfPath(fileName);
    if (probe.Identity.Known() && HoldsKey(m_nameIndex, probe, KeyHashOf(probe), recordOf)) {
        return true;
    }
    probe.Identity = {};
    return HoldsKey(m_nameIndex, probe, KeyHashOf(probe), recordOf);
}

void TFileList::Clear() {
    ReleasePaths(std::span(m_records).first(m_listed), [](std::size_t) { return true; });
    const auto listed = static_cast<std::ptrdiff_t>(m_listed);
    m_records.erase(m_records.begin(), m_records.begin() + listed);
    m_textLocale.erase(m_textLocale.begin(), m_textLocale.begin() + listed);
    m_listed = 0;
    m_rows = {};
    m_nameIndex.Clear();
    m_textLocales.clear();
    if (m_records.empty()) {
        // A cleared list gives its memory back.
        m_records = {};
        m_textLocale = {};
    }
}

void TFileList::DeleteRow(int row) {
    std::vector<bool> doomed(m_listed, false);
    doomed[RecordIndex(row)] = true;
    RemoveRecords(doomed);
}

void TFileList::RemoveRecords(const std::vector<bool>& doomed) {
    ReleasePaths(std::span(m_records).first(m_listed),
                 [&doomed](std::size_t record) { return doomed[record]; });
    // One pass closes up the records and notes where each one went.
    std::vector<std::uint32_t> newIndex(m_listed);
    std::size_t kept = 0;
    for (std::size_t record = 0; record < m_listed; ++record) {
        if (doomed[record]) {
            newIndex[record] = TNameIndex::Removed;
            continue;
        }
        if (kept != record) {
            m_records[kept] = std::move(m_records[record]);
            m_textLocale[kept] = m_textLocale[record];
        }
        newIndex[record] = static_cast<std::uint32_t>(kept++);
    }
    // A pending batch closes up behind them.
    const auto listedEnd = static_cast<std::ptrdiff_t>(m_listed);
    const auto keptEnd = static_cast<std::ptrdiff_t>(kept);
    const auto recordsEnd =
        std::move(m_records.begin() + listedEnd, m_records.end(), m_records.begin() + keptEnd);
    m_records.erase(recordsEnd, m_records.end());
    const auto localesEnd = std::move(m_textLocale.begin() + listedEnd, m_textLocale.end(),
                                      m_textLocale.begin() + keptEnd);
    m_textLocale.erase(localesEnd, m_textLocale.end());

    std::size_t row = 0;
    for (const std::uint32_t record : m_rows) {
        if (!doomed[record]) {
            m_rows[row++] = newIndex[record];
        }
    }
    m_rows.resize(row);
    m_nameIndex.Renumber(newIndex);
    m_listed = kept;
}

std::vector<bool> TFileList::SelectionMask(std::span<const int> selectedRows) const {
    std::vector<bool> selected(m_rows.size(), false);
    for (const int row : selectedRows) {
        if (row < 0 || static_cast<std::size_t>(row) >= m_rows.size()) {
            throw std::out_of_range("selected row out of range");
        }
        selected[static_cast<std::size_t>(row)] = true;
    }
    return selected;
}

void TFileList::DeleteActExecute(std::span<const int> selectedRows) {
    const std::vector<bool> selected = SelectionMask(selectedRows);
    std::vector<bool> doomed(m_listed, false);
    for (std::size_t row = 0; row < m_rows.size(); ++row) {
        if (selected[row]) {
            doomed[m_rows[row]] = true;
        }
    }
    RemoveRecords(doomed);
}

void TFileList::SortList(SortKind kind) {
    SortRows(m_rows, Records(), kind);
}

std::vector<int> TFileList::MoveSelected(int position, std::span<const int> selectedRows) {
    const std::vector<bool> selected = SelectionMask(selectedRows);
    const std::size_t count = m_rows.size();
    const std::size_t target =
        position < 0 ? 0 : std::min(static_cast<std::size_t>(position), count);

    // Unselected rows above the target, the block in its order, then the other unselected rows;
    // only the block is held aside, the others close up in place.
    std::vector<std::uint32_t> block;
    for (std::size_t i = 0; i < count; ++i) {
        if (selected[i]) {
            block.push_back(m_rows[i]);
        }
    }
    std::size_t above = 0;
    for (std::size_t i = 0; i < target; ++i) {
        if (!selected[i]) {
            m_rows[above++] = m_rows[i];
        }
    }
    std::size_t below = count;
    for (std::size_t i = count; i-- > target;) {
        if (!selected[i]) {
            m_rows[--below] = m_rows[i];
        }
    }
    std::copy(block.begin(), block.end(), m_rows.begin() + static_cast<std::ptrdiff_t>(above));

    std::vector<int> newSelection;
    newSelection.reserve(block.size());
    for (std::size_t row = above; row < above + block.size(); ++row) {
        newSelection.push_back(static_cast<int>(row));
    }
    return newSelection;
}

void TFileList::SetTimeOffset(std::span<const int> rows, TDateTime offset) {
    const std::uint32_t locale = CurrentTextLocale();
    for (const int row : rows) {
        const std::uint32_t record = RecordIndex(row);
        m_records[record].TimeOffset = offset;
        m_textLocale[record] = locale;
    }
}

std::vector<int> TFileList::RowsOfCamera(const std::string& camera) const {
    std::vector<int> rows;
    for (std::size_t row = 0; row < m_rows.size(); ++row) {
        if (m_records[m_rows[row]].Camera == camera) {
            rows.push_back(static_cast<int>(row));
        }
    }
    return rows;
}

}  // namespace kadrum
