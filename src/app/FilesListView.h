#pragma once

#include <QPoint>
#include <QSet>
#include <QTableView>

namespace kadrum {

// The photo list's view. Dragging the selected rows inside the list moves them: the drag starts
// once the pointer has passed the system's drag distance, so a plain click does not drag.
//
// The keyboard walks rows, not cells: Tab and Ctrl+Tab leave the list for the next control,
// Home and End go to the first and the last row, and typed letters find a file by its name.
// The name column takes whatever width the list has beyond its columns, so that a wider window
// shows longer names; a name still cut is cut in the middle, keeping its extension, and shows
// whole in a tool tip.
class FilesListView : public QTableView {
    Q_OBJECT
  public:
    explicit FilesListView(QWidget* parent = nullptr);

    // The move position for a drop at `point` (viewport coordinates): the row under (20, y);
    // above row 0 the front, elsewhere the end.
    int DropPosition(const QPoint& point) const;
    // The width a column needs to show `sample` and its header caption whole, in the view's
    // present font and style.
    int ColumnWidthFor(int column, const QString& sample) const;
    // The width of a column as the user or the settings set it: for the name column, the width
    // it has without the list's spare width.
    int ChosenColumnWidth(int column) const;
    // The whole text of the cell at `point` (viewport coordinates) when the cell shows it cut;
    // empty otherwise.
    QString CutTextAt(const QPoint& point) const;

    void keyboardSearch(const QString& search) override;

  Q_SIGNALS:
    void rowsDropped(int position);
    // Only for keys whose press the list got too: the release of a key that closed a dialog
    // (Enter, Esc) reaches the list once the dialog has gone.
    void keyReleased(int key, Qt::KeyboardModifiers modifiers);

  protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    bool viewportEvent(QEvent* event) override;
    void startDrag(Qt::DropActions supportedActions) override;
    QModelIndex moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers) override;

  private:
    void ColumnResized(int column, int newWidth);
    void FitNameColumn();

    bool m_dragArmed = false;
    bool m_dragging = false;
    QPoint m_pressPoint;
    QSet<int> m_pressedKeys;
    int m_nameWidth = 0;
    bool m_fittingNameColumn = false;
};

}  // namespace kadrum
