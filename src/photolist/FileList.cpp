#include "photolist/FileList.h"

#include <algorithm>
#include <stdexcept>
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

void TFileList::RemoveRecords(const std::unordered_set<const TFileInfo*>& doomed) {
    for (const TFileInfo* record : doomed) {
        m_nameIndex.erase(record->FileName);
    }
    std::erase_if(m_records, [&](const auto& record) { return doomed.contains(record.get()); });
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
    std::unordered_set<const TFileInfo*> doomed;
    std::vector<TFileRow> kept;
    kept.reserve(m_rows.size());
    for (size_t i = 0; i < m_rows.size(); ++i) {
        if (selected[i]) {
            doomed.insert(m_rows[i].Record);
        } else {
            kept.push_back(std::move(m_rows[i]));
        }
    }
    m_rows = std::move(kept);
    RemoveRecords(doomed);
}

void TFileList::SortList(SortKind kind) {
    using Compare = int (*)(const TFileInfo&, const TFileInfo&);
    static constexpr Compare compareTable[] = {CompareByName, CompareByFileTime, CompareByShotTime};
    const Compare compare = compareTable[static_cast<int>(kind)];
    std::stable_sort(m_rows.begin(), m_rows.end(), [compare](const TFileRow& a, const TFileRow& b) {
        return compare(*a.Record, *b.Record) < 0;
    });
}

std::vector<int> TFileList::MoveSelected(int position, std::span<const int> selectedRows) {
    const std::vector<bool> selected = SelectionMask(selectedRows);
    const size_t count = m_rows.size();
    const size_t target = position < 0 ? 0 : std::min(static_cast<size_t>(position), count);

    // Unselected rows above the target, the block in its order, then the other unselected rows.
    std::vector<TFileRow> moved;
    moved.reserve(count);
    for (size_t i = 0; i < target; ++i) {
        if (!selected[i]) {
            moved.push_back(std::move(m_rows[i]));
        }
    }
    const int blockStart = static_cast<int>(moved.size());
    for (size_t i = 0; i < count; ++i) {
        if (selected[i]) {
            moved.push_back(std::move(m_rows[i]));
        }
    }
    const int blockEnd = static_cast<int>(moved.size());
    for (size_t i = target; i < count; ++i) {
        if (!selected[i]) {
            moved.push_back(std::move(m_rows[i]));
        }
    }
    m_rows = std::move(moved);

    std::vector<int> newSelection;
    newSelection.reserve(static_cast<size_t>(blockEnd - blockStart));
    for (int row = blockStart; row < blockEnd; ++row) {
        newSelection.push_back(row);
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
