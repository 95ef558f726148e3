#pragma once

#include <QPoint>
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

  Q_SIGNALS:
    void rowsDropped(int position);
    void keyReleased(int key, Qt::KeyboardModifiers modifiers);

  protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void startDrag(Qt::DropActions supportedActions) override;

  private:
    bool m_dragArmed = false;
    bool m_dragging = false;
    QPoint m_pressPoint;
};

}  // namespace kadrum
