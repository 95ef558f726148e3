#pragma once

#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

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
    QVBoxLayout m_layout;
    QHBoxLayout m_messageRow;
    QHBoxLayout m_buttonRow;
    QLabel m_image1;
    QLabel m_label1;
    QPushButton m_button1;
    QPushButton m_button2;
};

}  // namespace kadrum
