#pragma once

#include <map>
#include <memory>
#include <span>
#include <string>
#include <unordered_set>
#include <vector>

#include "datetime/DateTime.h"
#include "photolist/FileInfo.h"

namespace kadrum {

// One row of the photo list as the user sees it. The texts are made once, when the row is made.
struct TFileRow {
    std::string Caption;       // file name part
    std::string ShotTimeText;  // empty when the photo has no shot time
    std::string Directory;     // with its trailing separator
    std::string FileTimeText;
    const TFileInfo* Record = nullptr;  // owned by the list
};

enum class SortKind { ByName = 0, ByFileTime = 1, ByShotTime = 2 };

// -1, 0 or 1.
int CompareByName(const TFileInfo& first, const TFileInfo& second);
int CompareByFileTime(const TFileInfo& first, const TFileInfo& second);
int CompareByShotTime(const TFileInfo& first, const TFileInfo& second);

// The photos collected for one run. Owns the records; the order of the rows is the order of the
// photos. Row operations take the selected rows (indices in any order) and give back the rows
// selected afterwards; every bulk operation is linear in the number of rows (sorting aside).
class TFileList {
  public:
    TFileList() = default;
    TFileList(const TFileList&) = delete;
    TFileList& operator=(const TFileList&) = delete;

    // Adding photos: BeginBatch, AddToBatch per path, EndBatch. A failing AddToBatch throws and
    // leaves the list as it was; the caller then skips EndBatch.
    void BeginBatch();
    void AddToBatch(std::string path);
    void AddRecordToBatch(TFileInfo record);
    void EndBatch();
    // How many rows EndBatch would append now (paths already listed are refused).
    int NewRowsInBatch() const;
    std::vector<const TFileInfo*> Batch() const;  // in ascending OrderTime

    // Appends the record and its row unless its path is already listed; false when refused.
    bool AppendRecord(std::unique_ptr<TFileInfo> record);

    void Clear();
    int Count() const { return static_cast<int>(m_records.size()); }
    void DeleteRow(int row);
    const TFileInfo& RecordOf(int row) const { return *m_rows.at(static_cast<size_t>(row)).Record; }
    const TFileRow& Row(int row) const { return m_rows.at(static_cast<size_t>(row)); }
    const std::vector<TFileRow>& Rows() const { return m_rows; }
    // Records in the order in which they were appended.
    const std::vector<std::unique_ptr<TFileInfo>>& Records() const { return m_records; }
    bool Contains(const std::string& fileName) const { return m_nameIndex.contains(fileName); }

    // Deletes every selected row with its record; nothing stays selected.
    void DeleteActExecute(std::span<const int> selectedRows);
    void ClearActExecute() { Clear(); }
    // A stable sort of the rows; records stay where they are.
    void SortList(SortKind kind);
    // Moves the selected rows, as one block in their order, before the row that stands at
    // `position` now (at the end when position >= row count); gives the block's new rows.
    std::vector<int> MoveSelected(int position, std::span<const int> selectedRows);

    // Sets the clock offset of the rows' photos and makes their texts anew; the order stays.
    void SetTimeOffset(std::span<const int> rows, TDateTime offset);
    // Every row whose photo came from `camera`, top to bottom.
    std::vector<int> RowsOfCamera(const std::string& camera) const;

  private:
    std::vector<bool> SelectionMask(std::span<const int> selectedRows) const;
    void RemoveRecords(std::vector<const TFileInfo*> doomed);
    // order[i] is the row that goes to place i; used up on the way.
    void PutRowsInOrder(std::vector<size_t>& order);

    // Paths compare as the file system does: case-sensitively.
    std::unordered_set<std::string> m_nameIndex;
    std::vector<std::unique_ptr<TFileInfo>> m_records;
    std::vector<TFileRow> m_rows;
    // Emplaced just before the first equal key, so equal times keep reverse add order.
    std::multimap<TDateTime, std::unique_ptr<TFileInfo>> m_batch;
};

}  // namespace kadrum
