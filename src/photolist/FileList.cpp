#include "photolist/FileList.h"

#include <algorithm>
#include <cstddef>
#include <functional>
#include <stdexcept>
#include <string_view>
#include <unordered_map>
#include <utility>

#include "datetime/DateTimeFormats.h"
#include "datetime/LocaleDateSettings.h"

namespace kadrum {

namespace {

TFileRow MakeRow(const TFileInfo& record, const LocaleDateSettings& locale) {
    const std::string& path = record.FileName;
    const size_t nameStart = path.rfind('/') == std::string::npos ? 0 : path.rfind('/') + 1;
    TFileRow row;
    row.Caption = path.substr(nameStart);
    if (record.ShotTime != 0) {
        row.ShotTimeText = DateTimeText(record.ShiftedShotTime(), locale);
    }
    row.Directory = path.substr(0, nameStart);
    row.FileTimeText = DateTimeText(record.ShiftedFileTime(), locale);
    row.Record = &record;
    return row;
}

template <typename T>
int Sign(T difference) {
    return (difference > 0) - (difference < 0);
}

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

void TFileList::BeginBatch() {
    m_batch.clear();
}

void TFileList::AddToBatch(std::string path) {
    AddRecordToBatch(TFileInfo::FromFile(std::move(path)));
}

void TFileList::AddRecordToBatch(TFileInfo record) {
    const TDateTime orderTime = record.OrderTime();
    m_batch.emplace_hint(m_batch.lower_bound(orderTime), orderTime,
                         std::make_unique<TFileInfo>(std::move(record)));
}

void TFileList::EndBatch() {
    const LocaleSnapshot locale = CurrentLocaleDateSettings();
    m_rows.reserve(m_rows.size() + m_batch.size());
    m_records.reserve(m_records.size() + m_batch.size());
    for (auto& [orderTime, record] : m_batch) {
        if (!m_nameIndex.contains(record->FileName)) {
            m_rows.push_back(MakeRow(*record, *locale));
            m_nameIndex.insert(record->FileName);
            m_records.push_back(std::move(record));
        }
    }
    m_batch.clear();
}

int TFileList::NewRowsInBatch() const {
    std::unordered_set<std::string_view> seen;
    int count = 0;
    for (const auto& [orderTime, record] : m_batch) {
        if (!m_nameIndex.contains(record->FileName) && seen.insert(record->FileName).second) {
            ++count;
        }
    }
    return count;
}

std::vector<const TFileInfo*> TFileList::Batch() const {
    std::vector<const TFileInfo*> batch;
    batch.reserve(m_batch.size());
    for (const auto& [orderTime, record] : m_batch) {
        batch.push_back(record.get());
    }
    return batch;
}

bool TFileList::AppendRecord(std::unique_ptr<TFileInfo> record) {
    if (m_nameIndex.contains(record->FileName)) {
        return false;
    }
    m_rows.push_back(MakeRow(*record, *CurrentLocaleDateSettings()));
    m_nameIndex.insert(record->FileName);
    m_records.push_back(std::move(record));
    return true;
}

void TFileList::Clear() {
    m_rows.clear();
    m_records.clear();
    m_nameIndex.clear();
}

void TFileList::DeleteRow(int row) {
    const TFileInfo* record = m_rows.at(static_cast<size_t>(row)).Record;
    m_rows.erase(m_rows.begin() + row);
    RemoveRecords({record});
}

void TFileList::RemoveRecords(std::vector<const TFileInfo*> doomed) {
    for (const TFileInfo* record : doomed) {
        m_nameIndex.erase(record->FileName);
    }
    // A sorted array rather than a hash set: no allocation per doomed record.
    const std::less<const TFileInfo*> before;
    std::sort(doomed.begin(), doomed.end(), before);
    std::erase_if(m_records, [&](const auto& record) {
        return std::binary_search(doomed.begin(), doomed.end(), record.get(), before);
    });
}

std::vector<bool> TFileList::SelectionMask(std::span<const int> selectedRows) const {
    std::vector<bool> selected(m_rows.size(), false);
    for (const int row : selectedRows) {
        if (row < 0 || static_cast<size_t>(row) >= m_rows.size()) {
            throw std::out_of_range("selected row out of range");
        }
        selected[static_cast<size_t>(row)] = true;
    }
    return selected;
}

void TFileList::DeleteActExecute(std::span<const int> selectedRows) {
    const std::vector<bool> selected = SelectionMask(selectedRows);
    std::vector<const TFileInfo*> doomed;
    size_t kept = 0;
    for (size_t i = 0; i < m_rows.size(); ++i) {
        if (selected[i]) {
            doomed.push_back(m_rows[i].Record);
        } else {
            if (kept != i) {
                m_rows[kept] = std::move(m_rows[i]);
            }
            ++kept;
        }
    }
    m_rows.erase(m_rows.begin() + static_cast<std::ptrdiff_t>(kept), m_rows.end());
    RemoveRecords(std::move(doomed));
}

void TFileList::SortList(SortKind kind) {
    // The rows are large and their records lie all over the heap: the sort runs on small items
    // that carry their keys, and each row is moved once afterwards. The order is exactly the one
    // the Compare operations give.
    struct SortItem {
        TDateTime time;
        std::string_view name;
        size_t row;
    };
    std::vector<SortItem> items;
    items.reserve(m_rows.size());
    for (size_t row = 0; row < m_rows.size(); ++row) {
        const TFileInfo& record = *m_rows[row].Record;
        const TDateTime time = kind == SortKind::ByFileTime   ? record.ShiftedFileTime()
                               : kind == SortKind::ByShotTime ? record.ShiftedShotTime()
                                                              : 0;
        items.push_back({time, record.FileName, row});
    }
    const auto byName = [](const SortItem& a, const SortItem& b) { return a.name < b.name; };
    const auto byTime = [](const SortItem& a, const SortItem& b) {
        return Sign(a.time - b.time) < 0;
    };
    const auto byTimeThenName = [](const SortItem& a, const SortItem& b) {
        const int byTimeSign = Sign(a.time - b.time);
        return byTimeSign != 0 ? byTimeSign < 0 : a.name < b.name;
    };
    switch (kind) {
        case SortKind::ByName:
            std::stable_sort(items.begin(), items.end(), byName);
            break;
        case SortKind::ByFileTime:
            std::stable_sort(items.begin(), items.end(), byTime);
            break;
        case SortKind::ByShotTime:
            std::stable_sort(items.begin(), items.end(), byTimeThenName);
            break;
    }
    std::vector<size_t> order;
    order.reserve(items.size());
    for (const SortItem& item : items) {
        order.push_back(item.row);
    }
    PutRowsInOrder(order);
}

void TFileList::PutRowsInOrder(std::vector<size_t>& order) {
    // Follows each cycle of the permutation once; a finished place is marked as its own source.
    for (size_t start = 0; start < order.size(); ++start) {
        if (order[start] == start) {
            continue;
        }
        TFileRow held = std::move(m_rows[start]);
        size_t to = start;
        while (order[to] != start) {
            const size_t from = order[to];
            m_rows[to] = std::move(m_rows[from]);
            order[to] = to;
            to = from;
        }
        m_rows[to] = std::move(held);
        order[to] = to;
    }
}

std::vector<int> TFileList::MoveSelected(int position, std::span<const int> selectedRows) {
    const std::vector<bool> selected = SelectionMask(selectedRows);
    const size_t count = m_rows.size();
    const size_t target = position < 0 ? 0 : std::min(static_cast<size_t>(position), count);

    // Unselected rows above the target, the block in its order, then the other unselected rows;
    // only the block is held aside, the others close up in place.
    std::vector<TFileRow> block;
    for (size_t i = 0; i < count; ++i) {
        if (selected[i]) {
            block.push_back(std::move(m_rows[i]));
        }
    }
    size_t above = 0;
    for (size_t i = 0; i < target; ++i) {
        if (!selected[i]) {
            if (above != i) {
                m_rows[above] = std::move(m_rows[i]);
            }
            ++above;
        }
    }
    size_t below = count;
    for (size_t i = count; i-- > target;) {
        if (!selected[i]) {
            --below;
            if (below != i) {
                m_rows[below] = std::move(m_rows[i]);
            }
        }
    }
    std::move(block.begin(), block.end(), m_rows.begin() + static_cast<std::ptrdiff_t>(above));

    std::vector<int> newSelection;
    newSelection.reserve(block.size());
    for (size_t row = above; row < above + block.size(); ++row) {
        newSelection.push_back(static_cast<int>(row));
    }
    return newSelection;
}

void TFileList::SetTimeOffset(std::span<const int> rows, TDateTime offset) {
    const LocaleSnapshot locale = CurrentLocaleDateSettings();
    std::unordered_map<const TFileInfo*, TFileInfo*> owned;
    owned.reserve(m_records.size());
    for (const auto& record : m_records) {
        owned.emplace(record.get(), record.get());
    }
    for (const int row : rows) {
        TFileRow& shifted = m_rows.at(static_cast<size_t>(row));
        owned.at(shifted.Record)->TimeOffset = offset;
        shifted = MakeRow(*shifted.Record, *locale);
    }
}

std::vector<int> TFileList::RowsOfCamera(const std::string& camera) const {
    std::vector<int> rows;
    for (size_t row = 0; row < m_rows.size(); ++row) {
        if (m_rows[row].Record->Camera == camera) {
            rows.push_back(static_cast<int>(row));
        }
    }
    return rows;
}

}  // namespace kadrum
