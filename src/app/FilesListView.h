#pragma once

#include <QPoint>
#include <QSet>
#include <QTableView>

namespace kadrum {

// The photo list's view. Dragging the selected rows inside the list moves them: the drag starts
// once the pointer has passed the system's drag distance, so a plain click does not drag.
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
    void startDrag(Qt::DropActions supportedActions) override;

  private:
    bool m_dragArmed = false;
    bool m_dragging = false;
    QPoint m_pressPoint;
    QSet<int> m_pressedKeys;
};

}  // namespace kadrum
