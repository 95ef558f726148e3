#pragma once

#include <QDialog>
#include <QLabel>
#include <QPushButton>

namespace kadrum {

// Asks whether the target directory may be cleared. Only "Очистить директорию" accepts; the
// other button, Esc and the close box refuse.
class TConfirmClearFrm : public QDialog {
    Q_OBJECT
  public:
    explicit TConfirmClearFrm(QWidget* parent = nullptr);

    // The line below the question: how many files and directories clearing deletes.
    void SetClearCount(qulonglong files, qulonglong directories);

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    QLabel* m_questionImg;
    QLabel* m_messageLbl;
    QLabel* m_countLbl;
    QPushButton* m_clearButton;
    QPushButton* m_cancelButton;
};

}  // namespace kadrum
