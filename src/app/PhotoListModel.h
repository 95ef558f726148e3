#pragma once

#include <functional>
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

    // Appends the list's pending batch.
    void EndBatch();
    void DeleteRows(const std::vector<int>& selectedRows);
    void Clear();
    void SortList(SortKind kind);
    // Gives the rows that hold the moved block afterwards.
    std::vector<int> MoveSelected(int position, const std::vector<int>& selectedRows);
    // Sets the clock offset of the rows' photos; their texts change, the order stays.
    void SetTimeOffset(const std::vector<int>& rows, TDateTime offset);

    // Whether the last sort was by shot time; a sort by anything else ends it.
    bool SortedByShotTime() const { return m_sortedByShotTime; }
    // Whether a run would name the files by their shot times.
    void SetNamedByShotTime(bool named);
    // While shot times sort or name the list, a row without one is marked: it goes by its file
    // time instead.
    bool MarksRowsWithoutShotTime() const { return m_sortedByShotTime || m_namedByShotTime; }

  private:
    // Runs a reordering of the rows and moves the persistent indexes with their records.
    void Reorder(const std::function<void()>& reorder);
    // The mark of a row without a shot time, in its shot time cell, for `role`; none otherwise.
    QVariant NoShotTimeMark(const TFileRow& row, int role) const;
    // Redraws every row's mark after the rule for it changed.
    void MarksChanged(bool marksBefore);

    TFileList& m_list;
    bool m_sortedByShotTime = false;
    bool m_namedByShotTime = false;
};

}  // namespace kadrum
