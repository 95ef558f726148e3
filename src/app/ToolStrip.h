#pragma once

#include <QSize>
#include <QWidget>

class QAction;
class QHBoxLayout;
class QToolButton;

namespace kadrum {

// A row of icon-only tool buttons, each running one action and showing its hint as a tool tip,
// as a tool bar's buttons do. A QToolBar would also make its overflow button, whose style icon is
// read from image files when the tool bar is made: a cost at every start of the program for a
// button that two or three actions never need.
class ToolStrip : public QWidget {
    Q_OBJECT
  public:
    explicit ToolStrip(QWidget* parent = nullptr);

    void SetIconSize(const QSize& size);
    // A button for the action, after the ones already there; out of the focus chain unless the
    // caller puts it in.
    QToolButton* AddButton(QAction& action);

  private:
    QHBoxLayout* m_layout;
    QSize m_iconSize{16, 16};
};

}  // namespace kadrum
