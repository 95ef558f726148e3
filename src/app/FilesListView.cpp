#include "app/FilesListView.h"

#include <algorithm>

#include <QApplication>
#include <QHeaderView>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScopedValueRollback>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QToolTip>

namespace kadrum {

namespace {

// The column of the file names.
constexpr int nameColumn = 0;

}  // namespace

FilesListView::FilesListView(QWidget* parent) : QTableView(parent) {
    setObjectName(QStringLiteral("FilesLvw"));
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSortingEnabled(false);
    setShowGrid(false);
    setWordWrap(false);
    setAlternatingRowColors(false);
    // Tab belongs to the window's focus chain, not to a walk from cell to cell.
    setTabKeyNavigation(false);
    // The end of a name (its extension) tells a CR2 from its JPEG.
    setTextElideMode(Qt::ElideMiddle);
    // Defers the collapse of a multiple selection to the release, so that the block can be dragged.
    setDragEnabled(true);
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 4);
    horizontalHeader()->setSectionsClickable(false);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setStretchLastSection(false);
    horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // The selection stays visible when the list loses the focus.
    QPalette colours = palette();
    for (const QPalette::ColorRole role : {QPalette::Highlight, QPalette::HighlightedText}) {
        colours.setColor(QPalette::Inactive, role, colours.color(QPalette::Active, role));
    }
    setPalette(colours);
    connect(horizontalHeader(), &QHeaderView::sectionResized, this,
            [this](int column, int, int newWidth) { ColumnResized(column, newWidth); });
}

int FilesListView::DropPosition(const QPoint& point) const {
    const QModelIndex hit = indexAt(QPoint(20, point.y()));
    if (hit.isValid()) {
        return hit.row();
    }
    const int rows = model() != nullptr ? model()->rowCount() : 0;
    if (rows > 0 && point.y() < rowViewportPosition(0)) {
        return 0;
    }
    return rows;
}

void FilesListView::mousePressEvent(QMouseEvent* event) {
    QTableView::mousePressEvent(event);
    m_dragArmed = event->button() == Qt::LeftButton && selectionModel() != nullptr &&
                  selectionModel()->hasSelection();
    m_dragging = false;
    m_pressPoint = event->position().toPoint();
}

void FilesListView::mouseMoveEvent(QMouseEvent* event) {
    if (!m_dragArmed || !event->buttons().testFlag(Qt::LeftButton)) {
        QTableView::mouseMoveEvent(event);
        return;
    }
    const QPoint point = event->position().toPoint();
    if (!m_dragging &&
        (point - m_pressPoint).manhattanLength() >= QApplication::startDragDistance()) {
        m_dragging = true;
        viewport()->setCursor(Qt::DragMoveCursor);
    }
}

void FilesListView::mouseReleaseEvent(QMouseEvent* event) {
    const bool dropped = m_dragging && event->button() == Qt::LeftButton;
    m_dragArmed = false;
    if (!dropped) {
        QTableView::mouseReleaseEvent(event);
        return;
    }
    m_dragging = false;
    viewport()->unsetCursor();
    setState(NoState);
    Q_EMIT rowsDropped(DropPosition(event->position().toPoint()));
}

int FilesListView::ColumnWidthFor(int column, const QString& sample) const {
    QStyleOptionViewItem item;
    initViewItemOption(&item);
    item.features |= QStyleOptionViewItem::HasDisplay;
    item.text = sample;
    const int cell =
        style()->sizeFromContents(QStyle::CT_ItemViewItem, &item, QSize(), this).width();
    const int caption = horizontalHeader()->sectionSizeHint(column);
    return std::max(cell, caption);
}

int FilesListView::ChosenColumnWidth(int column) const {
    return column == nameColumn && m_nameWidth > 0 ? m_nameWidth : columnWidth(column);
}

void FilesListView::ColumnResized(int column, int newWidth) {
    if (m_fittingNameColumn) {
        return;
    }
    if (column == nameColumn) {
        m_nameWidth = newWidth;
    } else {
        FitNameColumn();
    }
}

void FilesListView::FitNameColumn() {
    if (model() == nullptr || model()->columnCount() <= nameColumn) {
        return;
    }
    if (m_nameWidth == 0) {
        m_nameWidth = columnWidth(nameColumn);
    }
    int others = 0;
    for (int column = 0; column < model()->columnCount(); ++column) {
        if (column != nameColumn && !isColumnHidden(column)) {
            others += columnWidth(column);
        }
    }
    const int width = std::max(m_nameWidth, viewport()->width() - others);
    if (width != columnWidth(nameColumn)) {
        const QScopedValueRollback fitting(m_fittingNameColumn, true);
        setColumnWidth(nameColumn, width);
    }
}

QString FilesListView::CutTextAt(const QPoint& point) const {
    const QModelIndex index = indexAt(point);
    if (!index.isValid()) {
        return {};
    }
    QStyleOptionViewItem item;
    initViewItemOption(&item);
    item.rect = visualRect(index);
    item.index = index;
    item.features |= QStyleOptionViewItem::HasDisplay;
    item.text = index.data(Qt::DisplayRole).toString();
    // The room the style draws the text in, less the margins it keeps on either side.
    const int margin = style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 1;
    const QRect textRect = style()->subElementRect(QStyle::SE_ItemViewItemText, &item, this);
    const int room = textRect.width() - 2 * margin;
    return item.fontMetrics.horizontalAdvance(item.text) > room ? item.text : QString();
}

bool FilesListView::viewportEvent(QEvent* event) {
    if (event->type() == QEvent::Resize) {
        const bool handled = QTableView::viewportEvent(event);
        FitNameColumn();
        return handled;
    }
    if (event->type() == QEvent::ToolTip) {
        const auto* help = static_cast<QHelpEvent*>(event);
        const QModelIndex index = indexAt(help->pos());
        // A cell with a tool tip of its own shows that one.
        if (index.isValid() && index.data(Qt::ToolTipRole).toString().isEmpty()) {
            const QString whole = CutTextAt(help->pos());
            if (whole.isEmpty()) {
                QToolTip::hideText();
            } else {
                QToolTip::showText(help->globalPos(), whole, viewport(), visualRect(index));
            }
            return true;
        }
    }
    return QTableView::viewportEvent(event);
}

void FilesListView::keyboardSearch(const QString& search) {
    // Letters typed find a name, whichever cell of the row is current.
    const QModelIndex current = currentIndex();
    if (model() != nullptr && current.isValid() && current.column() != nameColumn) {
        selectionModel()->setCurrentIndex(model()->index(current.row(), nameColumn),
                                          QItemSelectionModel::NoUpdate);
    }
    QTableView::keyboardSearch(search);
}

QModelIndex FilesListView::moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers) {
    if (model() == nullptr || model()->rowCount() == 0) {
        return QTableView::moveCursor(cursorAction, modifiers);
    }
    const int column = currentIndex().isValid() ? currentIndex().column() : nameColumn;
    // Home and End go to the first and the last row, as in a list of files.
    if (cursorAction == MoveHome) {
        return model()->index(0, column);
    }
    if (cursorAction == MoveEnd) {
        return model()->index(model()->rowCount() - 1, column);
    }
    return QTableView::moveCursor(cursorAction, modifiers);
}

void FilesListView::keyPressEvent(QKeyEvent* event) {
    // Ctrl+Tab leaves the list as Tab does; without tab navigation the view would ignore it.
    if ((event->key() == Qt::Key_Tab || event->key() == Qt::Key_Backtab) &&
        event->modifiers().testFlag(Qt::ControlModifier)) {
        const bool back =
            event->key() == Qt::Key_Backtab || event->modifiers().testFlag(Qt::ShiftModifier);
        focusNextPrevChild(!back);
        event->accept();
        return;
    }
    m_pressedKeys.insert(event->key());
    QTableView::keyPressEvent(event);
}

void FilesListView::keyReleaseEvent(QKeyEvent* event) {
    QTableView::keyReleaseEvent(event);
    // A held key repeats its press and release; the command runs once, on the real release.
    if (event->isAutoRepeat() || !m_pressedKeys.remove(event->key())) {
        return;
    }
    Q_EMIT keyReleased(event->key(), event->modifiers());
}

void FilesListView::focusOutEvent(QFocusEvent* event) {
    // Whatever is released elsewhere was not released here.
    m_pressedKeys.clear();
    QTableView::focusOutEvent(event);
}

void FilesListView::startDrag(Qt::DropActions) {
    // Rows are dragged by the mouse handlers above; files leave the program by no drag.
}

}  // namespace kadrum
