#pragma once

#include <QDialog>
#include <QLabel>
#include <QPushButton>

#include "renamer/ClearDirectory.h"

namespace kadrum {

// Asks whether the target directory may be emptied into the Trash, naming it and what goes.
// Only "Очистить директорию" accepts; "Отмена", which has the focus and answers Enter, Esc and
// the close box refuse.
class TConfirmClearFrm : public QDialog {
    Q_OBJECT
  public:
    explicit TConfirmClearFrm(QWidget* parent = nullptr);

    // The lines below the question: the directory, what goes to the Trash, what stays.
    void SetPlan(const ClearPlan& plan);

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    QLabel* m_questionImg;
    QLabel* m_messageLbl;
    QLabel* m_directoryLbl;
    QLabel* m_countLbl;
    QLabel* m_keptLbl;
    QPushButton* m_clearButton;
    QPushButton* m_cancelButton;
};

}  // namespace kadrum
