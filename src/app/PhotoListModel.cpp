/*
 * PhotoListModel shows a TFileList as a Qt table and sends each change to the list through methods
 * that emit the matching model signals. Appends report inserted rows, and deletes and clears reset
 * the model. Sorts, moves and re-sorts after a time shift go through Reorder, which keeps
 * persistent indexes on the same records. The model also keeps the last applied sort and whether
 * names use shot times; both feed MarksRowsWithoutShotTime, which turns the no-shot-time icon and
 * tool tip on or off.
 */
#include "app/PhotoListModel.h"

#include <vector>

#include <QStringList>

#include "app/Icons.h"

namespace kadrum {

namespace {

// The list's std::string texts are read as UTF-8.
QString Text(const std::string& text) {
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

}  // namespace

PhotoListModel::PhotoListModel(TFileList& list, QObject* parent)
    : QAbstractTableModel(parent), m_list(list) {}

int PhotoListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : m_list.Count();
}

int PhotoListModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : ColumnCount;
}

// A space and a plus-minus sign, appended to the time that carries a shift.
QString PhotoListModel::ShiftMarker() {
    return QStringLiteral(" \u00B1");
}

// Only the nonzero parts are written, from days down to seconds, joined by spaces, after a minus
// sign (U+2212) or a plus. Seconds are written also when every part is zero. Example: a negative
// offset of 1 hour and 30 seconds gives "−1 ч 30 с".
QString PhotoListModel::OffsetText(TDateTime offset) {
    const TimeOffsetParts parts = PartsOfTimeOffset(offset);
    QStringList pieces;
    if (parts.days != 0) {
        pieces.append(tr("%1 дн.").arg(parts.days));
    }
    if (parts.hours != 0) {
        pieces.append(tr("%1 ч").arg(parts.hours));
    }
    if (parts.minutes != 0) {
        pieces.append(tr("%1 мин").arg(parts.minutes));
    }
    if (parts.seconds != 0 || pieces.isEmpty()) {
        pieces.append(tr("%1 с").arg(parts.seconds));
    }
    return (parts.negative ? QStringLiteral("\u2212") : QStringLiteral("+")) +
           pieces.join(QLatin1Char(' '));
}

// The shift marker goes on the shot time when the record has one, otherwise on the file time.
int PhotoListModel::MarkedTimeColumn(int row) const {
    return m_list.RecordOf(row).ShotTime != 0 ? ShotTimeColumn : FileTimeColumn;
}

QVariant PhotoListModel::data(const QModelIndex& index, int role) const {
    if (!checkIndex(index, CheckIndexOption::IndexIsValid)) {
        return {};
    }
    // Only the shot-time column gets a decoration, which is the no-shot-time icon while marks are
    // on.
    if (role == Qt::DecorationRole) {
        return index.column() == ShotTimeColumn ? NoShotTimeMark(m_list.Row(index.row()), role)
                                                : QVariant();
    }
    if (role != Qt::DisplayRole && role != Qt::ToolTipRole) {
        return {};
    }
    const int column = index.column();
    const bool timeColumn = column == ShotTimeColumn || column == FileTimeColumn;
    const TDateTime offset = m_list.RecordOf(index.row()).TimeOffset;
    if (role == Qt::ToolTipRole) {
        if (column == ShotTimeColumn) {
            // On the shot-time column the no-shot-time tool tip wins over the shift text.
            if (QVariant mark = NoShotTimeMark(m_list.Row(index.row()), role); mark.isValid()) {
                return mark;
            }
        }
        // Either time of a shifted photo tells by how much.
        return timeColumn && offset != 0 ? tr("Время сдвинуто на %1").arg(OffsetText(offset))
                                         : QVariant();
    }
    // The texts are made only for the cells that are shown.
    const TFileRow row = m_list.Row(index.row());
    const QString marker =
        offset != 0 && column == MarkedTimeColumn(index.row()) ? ShiftMarker() : QString();
    switch (column) {
        case FileColumn:
            return Text(row.Caption());
        case ShotTimeColumn:
            // An empty shot time stays empty, without the marker.
            return row.ShotTimeText().empty() ? QString() : Text(row.ShotTimeText()) + marker;
        case DirectoryColumn:
            return Text(row.Directory());
        case FileTimeColumn:
            return Text(row.FileTimeText()) + marker;
        default:
            return {};
    }
}

QVariant PhotoListModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole) {
        return {};
    }
    switch (section) {
        case FileColumn:
            return tr("Файл");
        case ShotTimeColumn:
            return tr("Время съемки");
        case DirectoryColumn:
            return tr("Директория");
        case FileTimeColumn:
            return tr("Время файла");
        default:
            return {};
    }
}

Qt::ItemFlags PhotoListModel::flags(const QModelIndex& index) const {
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren
                           : Qt::NoItemFlags;
}

// The rows added during a batch are announced as one insertion at the end. first is the count
// before the list's EndBatch commits them; for example, 5 rows plus 3 new gives rows 5 to 7.
// Adding rows drops the applied sort, because the new rows sit at the end outside it.
void PhotoListModel::EndBatch() {
    const int added = m_list.NewRowsInBatch();
    if (added == 0) {
        m_list.EndBatch();
        return;
    }
    const int first = m_list.Count();
    beginInsertRows({}, first, first + added - 1);
    m_list.EndBatch();
    endInsertRows();
    SetAppliedSort(std::nullopt);
}

void PhotoListModel::DeleteRows(const std::vector<int>& selectedRows) {
    // A reset drops every persistent index and selection, since deleted rows leave no simple
    // mapping.
    beginResetModel();
    m_list.DeleteActExecute(selectedRows);
    endResetModel();
}

void PhotoListModel::Clear() {
    beginResetModel();
    m_list.ClearActExecute();
    endResetModel();
}

void PhotoListModel::SortList(SortKind kind) {
    Reorder([&] { m_list.SortList(kind); });
    // Told even when the kind stays: a checkable command that was run again needs its mark back.
    const bool marksBefore = MarksRowsWithoutShotTime();
    // m_appliedSort is set directly rather than through SetAppliedSort, which would stay silent
    // when the kind is unchanged.
    m_appliedSort = kind;
    MarksChanged(marksBefore);
    Q_EMIT appliedSortChanged();
}

void PhotoListModel::SetNamedByShotTime(bool named) {
    // The flag changes only the no-shot-time marks, so only they are repainted.
    const bool marksBefore = MarksRowsWithoutShotTime();
    m_namedByShotTime = named;
    MarksChanged(marksBefore);
}

QVariant PhotoListModel::NoShotTimeMark(const TFileRow& row, int role) const {
    if (!MarksRowsWithoutShotTime() || row.Record->ShotTime != 0) {
        return {};
    }
    if (role == Qt::DecorationRole) {
        return NoShotTimeIcon();
    }
    return tr("Нет времени съёмки, используется время файла");
}

// The shot-time column's icon and tool tip are repainted on every row when the mark switch
// flipped. An empty list emits nothing, because index(-1, …) would be invalid.
void PhotoListModel::MarksChanged(bool marksBefore) {
    if (MarksRowsWithoutShotTime() != marksBefore && rowCount() > 0) {
        Q_EMIT dataChanged(index(0, ShotTimeColumn), index(rowCount() - 1, ShotTimeColumn),
                           {Qt::DecorationRole, Qt::ToolTipRole});
    }
}

// The moved block's rows come from the list; a manual move cancels the applied sort.
std::vector<int> PhotoListModel::MoveSelected(int position, const std::vector<int>& selectedRows) {
    std::vector<int> block;
    Reorder([&] { block = m_list.MoveSelected(position, selectedRows); });
    SetAppliedSort(std::nullopt);
    return block;
}

void PhotoListModel::SetTimeOffset(const std::vector<int>& rows, TDateTime offset) {
    // Each shifted row's time cells are repainted; then, under an applied sort, the list is sorted
    // again so the shifted times take their places.
    m_list.SetTimeOffset(rows, offset);
    for (const int row : rows) {
        Q_EMIT dataChanged(index(row, ShotTimeColumn), index(row, FileTimeColumn));
    }
    if (m_appliedSort) {
        const SortKind kind = *m_appliedSort;
        Reorder([&] { m_list.SortList(kind); });
    }
}

void PhotoListModel::SetAppliedSort(std::optional<SortKind> kind) {
    if (m_appliedSort != kind) {
        const bool marksBefore = MarksRowsWithoutShotTime();
        m_appliedSort = kind;
        MarksChanged(marksBefore);
        Q_EMIT appliedSortChanged();
    }
}

// The reordering is wrapped in layoutAboutToBeChanged and layoutChanged, and persistent indexes
// are moved with their records. Before the reorder, each index's record is noted as its offset
// from the first record; afterwards newRowOf maps each offset to its new row. Example: a selected
// cell on row 2 holding record 5 that moves to row 0 becomes index(0, same column). newRowOf is
// sized by the row count and read at the old offsets, so the reorder must neither add nor remove
// records.
void PhotoListModel::Reorder(const std::function<void()>& reorder) {
    Q_EMIT layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    const QModelIndexList before = persistentIndexList();
    // A reordering leaves the records where they are: a record's place among them names it.
    const TFileInfo* const firstRecord = m_list.Records().data();
    const auto recordAt = [&](int row) { return size_t(&m_list.RecordOf(row) - firstRecord); };
    std::vector<size_t> oldRecords;
    oldRecords.reserve(size_t(before.size()));
    for (const QModelIndex& index : before) {
        oldRecords.push_back(recordAt(index.row()));
    }

    reorder();

    std::vector<int> newRowOf(size_t(m_list.Count()));
    for (int row = 0; row < m_list.Count(); ++row) {
        newRowOf[recordAt(row)] = row;
    }
    QModelIndexList after;
    after.reserve(before.size());
    for (qsizetype i = 0; i < before.size(); ++i) {
        after.append(index(newRowOf[oldRecords[size_t(i)]], before[i].column()));
    }
    changePersistentIndexList(before, after);
    Q_EMIT layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

}  // namespace kadrum
