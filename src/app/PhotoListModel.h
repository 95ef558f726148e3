#pragma once

#include <functional>
#include <optional>
#include <vector>

#include <QAbstractTableModel>

#include "photolist/FileList.h"

namespace kadrum {

// The photo list as a table of four columns. Every change of the list goes through this model,
// so that views and their selections follow it; the rows keep their selection through sorts and
// moves.
class PhotoListModel : public QAbstractTableModel {
    Q_OBJECT
  public:
    enum Column { FileColumn, ShotTimeColumn, DirectoryColumn, FileTimeColumn, ColumnCount };

    explicit PhotoListModel(TFileList& list, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    const TFileList& list() const { return m_list; }

    // Appends the list's pending batch; rows added at the end leave the list unsorted.
    void EndBatch();
    void DeleteRows(const std::vector<int>& selectedRows);
    void Clear();
    void SortList(SortKind kind);
    // Gives the rows that hold the moved block afterwards.
    std::vector<int> MoveSelected(int position, const std::vector<int>& selectedRows);
    // Sets the clock offset of the rows' photos; their texts change. A list sorted by a command
    // is sorted again, so that it stays in the order the command gave; an order made by hand
    // stays.
    void SetTimeOffset(const std::vector<int>& rows, TDateTime offset);

    // The sort last applied while the order is still the one it gave: a move or an add ends it.
    std::optional<SortKind> AppliedSort() const { return m_appliedSort; }
    // Whether the order is still the one a sort by shot time gave.
    bool SortedByShotTime() const { return m_appliedSort == SortKind::ByShotTime; }
    // Whether a run would name the files by their shot times.
    void SetNamedByShotTime(bool named);
    // While shot times sort or name the list, a row without one is marked: it goes by its file
    // time instead.
    bool MarksRowsWithoutShotTime() const { return SortedByShotTime() || m_namedByShotTime; }

    // What marks a time whose photo's clock was shifted, after the time text.
    static QString ShiftMarker();
    // The shift as the user reads it: "+1 ч 5 мин".
    static QString OffsetText(TDateTime offset);

  Q_SIGNALS:
    void appliedSortChanged();

  private:
    // Runs a reordering of the rows and moves the persistent indexes with their records.
    void Reorder(const std::function<void()>& reorder);
    void SetAppliedSort(std::optional<SortKind> kind);
    // The time cell of the row that carries the shift marker: the shot time, or the file time
    // of a photo without one.
    int MarkedTimeColumn(int row) const;
    // The mark of a row without a shot time, in its shot time cell, for `role`; none otherwise.
    QVariant NoShotTimeMark(const TFileRow& row, int role) const;
    // Redraws every row's mark after the rule for it changed.
    void MarksChanged(bool marksBefore);

    TFileList& m_list;
    std::optional<SortKind> m_appliedSort;
    bool m_namedByShotTime = false;
};

}  // namespace kadrum
