#pragma once

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <span>
#include <string>
#include <vector>

#include "datetime/DateTime.h"
#include "datetime/LocaleDateSettings.h"
#include "photolist/FileInfo.h"
#include "photolist/FileRow.h"
#include "photolist/NameIndex.h"
#include "photolist/RowSort.h"

namespace kadrum {

class TFileList;

// The rows of a list, top to bottom, each made when it is read.
class TFileRows {
  public:
    class Iterator {
      public:
        using iterator_category = std::input_iterator_tag;
        using value_type = TFileRow;
        using difference_type = std::ptrdiff_t;
        using pointer = void;
        using reference = TFileRow;

        Iterator(const TFileList& list, int row) : m_list(&list), m_row(row) {}
        TFileRow operator*() const;
        Iterator& operator++() {
            ++m_row;
            return *this;
        }
        bool operator==(const Iterator& other) const { return m_row == other.m_row; }

      private:
        const TFileList* m_list;
        int m_row;
    };

    explicit TFileRows(const TFileList& list) : m_list(list) {}
    Iterator begin() const { return {m_list, 0}; }
    Iterator end() const { return {m_list, static_cast<int>(size())}; }
    std::size_t size() const;
    bool empty() const { return size() == 0; }
    TFileRow operator[](std::size_t row) const;

  private:
    const TFileList& m_list;
};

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
    // How many rows EndBatch would append now (photos already listed are refused).
    int NewRowsInBatch() const;
    std::vector<const TFileInfo*> Batch() const;  // in ascending OrderTime

    // Appends the record and its row unless its photo is already listed; false when refused.
    bool AppendRecord(TFileInfo record);

    void Clear();
    int Count() const { return static_cast<int>(m_listed); }
    void DeleteRow(int row);
    const TFileInfo& RecordOf(int row) const { return m_records[RecordIndex(row)]; }
    TFileRow Row(int row) const;
    TFileRows Rows() const { return TFileRows(*this); }
    // Records in the order in which they were appended.
    std::span<const TFileInfo> Records() const { return {m_records.data(), m_listed}; }
    // Whether the file at the path, under any spelling, or a record made by hand with this very
    // path is listed.
    bool Contains(const std::string& fileName) const;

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
    std::uint32_t RecordIndex(int row) const { return m_rows.at(static_cast<std::size_t>(row)); }
    // The pending batch's records (offsets from m_listed), in the order EndBatch appends them.
    std::vector<std::uint32_t> BatchOrder() const;
    // Each pending record's key hash, and whether the list or an earlier record of the batch
    // already holds its photo; by offset from m_listed.
    struct BatchKeys {
        std::vector<std::uint32_t> hashes;
        std::vector<bool> refused;
    };
    BatchKeys KeysOfBatch() const;
    // The index into m_textLocales of the locale in force now.
    std::uint32_t CurrentTextLocale();
    // Removes the listed records that are marked, with their rows, in one pass.
    void RemoveRecords(const std::vector<bool>& doomed);
    std::vector<bool> SelectionMask(std::span<const int> selectedRows) const;

    // The listed records in the order in which they were appended, then the pending batch in
    // the order in which it was added; the rows refer to the first m_listed of them.
    std::vector<TFileInfo> m_records;
    std::size_t m_listed = 0;
    // For each record, which of m_textLocales its row's texts are made with.
    std::vector<std::uint32_t> m_textLocale;
    std::vector<LocaleSnapshot> m_textLocales;
    // The listed records, keyed on the file each was read from (device and inode): two spellings
    // of one path, a link and a hard link are one photo, and two files whose paths differ only
    // in case are two. A record made without a file is keyed on its path, compared byte for
    // byte.
    TNameIndex m_nameIndex;
    // Each row is the index of its record.
    std::vector<std::uint32_t> m_rows;
};

}  // namespace kadrum
