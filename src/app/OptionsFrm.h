#pragma once

#include <QDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/WindowPlacement.h"

namespace kadrum {

// The options window: the file masks used when directories are added. It keeps no state of its
// own; the main window fills the edit box before each showing and reads it after OK.
class TOptionsFrm : public QDialog {
    Q_OBJECT
  public:
    explicit TOptionsFrm(QWidget* owner = nullptr);

    // Shows the window modally, centred on the screen the first time; true after OK.
    bool ShowModal();

    QLineEdit& FileMasksEdt() { return m_fileMasksEdt; }
    QPushButton& OkButton() { return m_button1; }
    QPushButton& CancelButton() { return m_button2; }
    // Fills the edit box with the masks of every kind whose shot time is read.
    QPushButton& AllKindsButton() { return m_allKindsBtn; }

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    QWidget* m_owner;
    FirstShowPlacement m_placement;
    QGroupBox m_groupBox1;
    QLabel m_label1;
    QLabel m_label2;
    QLineEdit m_fileMasksEdt;
    QPushButton m_button1;
    QPushButton m_button2;
    QPushButton m_allKindsBtn;
    QVBoxLayout m_layout;
    QVBoxLayout m_groupLayout;
    QHBoxLayout m_buttonRow;
};

}  // namespace kadrum
