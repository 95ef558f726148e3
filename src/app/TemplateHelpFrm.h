#pragma once

#include <vector>

#include <QHBoxLayout>
#include <QPushButton>
#include <QString>
#include <QTextEdit>
#include <QVBoxLayout>
#include <QWidget>

#include "app/WindowPlacement.h"

namespace kadrum {

// One piece of the help text with its own style.
struct HelpRun {
    QString text;
    bool bold;
};

// The help text, run by run; "\n" breaks a line.
const std::vector<HelpRun>& TemplateHelpRuns();

// The small tool window with examples of name templates. It does not block: the main window
// stays usable beside it, and it stays usable while the main window is disabled for a run. Esc
// or its Close button closes it.
class TTemplateHelpFrm : public QWidget {
    Q_OBJECT
  public:
    // `owner` is the window it is centred over the first time and kept in front of.
    explicit TTemplateHelpFrm(QWidget* owner = nullptr);

    // Shows the window, or brings it to the front when it is open already.
    void ShowInFront();

    QTextEdit& HelpRed() { return m_helpRed; }
    QPushButton& CloseBtn() { return m_closeBtn; }

  private:
    void FormCreate();

    QWidget* m_owner;
    FirstShowPlacement m_placement;
    QTextEdit m_helpRed;
    QPushButton m_closeBtn;
    // The outer layout owns the row once it is added: the row goes first.
    QVBoxLayout m_layout;
    QHBoxLayout m_buttonRow;
};

}  // namespace kadrum
