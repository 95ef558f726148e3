#include "app/FilesListView.h"

#include <algorithm>

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QStyle>
#include <QStyleOptionViewItem>

namespace kadrum {

FilesListView::FilesListView(QWidget* parent) : QTableView(parent) {
    setObjectName(QStringLiteral("FilesLvw"));
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSortingEnabled(false);
    setShowGrid(false);
    setWordWrap(false);
    setAlternatingRowColors(false);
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

void FilesListView::keyPressEvent(QKeyEvent* event) {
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
