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

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    QLabel* m_questionImg;
    QLabel* m_messageLbl;
    QPushButton* m_clearButton;
    QPushButton* m_cancelButton;
};

}  // namespace kadrum
