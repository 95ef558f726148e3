#include "app/ConfirmClearFrm.h"

#include <QStyle>

namespace kadrum {

TConfirmClearFrm::TConfirmClearFrm(QWidget* parent)
    : QDialog(parent),
      m_layout(this),
      m_image1(this),
      m_label1(QStringLiteral("В целевой директории уже есть файлы с заданными именами."), this),
      m_button1(QStringLiteral("Очистить директорию"), this),
      m_button2(QStringLiteral("Отмена"), this) {
    setObjectName(QStringLiteral("ConfirmClearFrm"));
    setWindowTitle(QStringLiteral("Очистка директории"));
    m_image1.setObjectName(QStringLiteral("Image1"));
    m_label1.setObjectName(QStringLiteral("Label1"));
    m_button1.setObjectName(QStringLiteral("Button1"));
    m_button2.setObjectName(QStringLiteral("Button2"));

    m_image1.setPixmap(style()->standardIcon(QStyle::SP_MessageBoxQuestion).pixmap(32, 32));
    m_image1.setFixedSize(33, 33);
    m_image1.setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_label1.setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_label1.setTextFormat(Qt::PlainText);
    m_button1.setMinimumSize(134, 25);
    m_button2.setMinimumSize(75, 25);

    // The picture and the text side by side, the two buttons centred below.
    m_layout.setContentsMargins(16, 16, 16, 17);
    m_layout.setSpacing(0);
    m_messageRow.setSpacing(15);
    m_messageRow.addWidget(&m_image1, 0, Qt::AlignTop);
    m_messageRow.addWidget(&m_label1, 1, Qt::AlignTop);
    m_layout.addLayout(&m_messageRow);
    m_layout.addSpacing(23);
    m_buttonRow.setSpacing(34);
    m_buttonRow.addStretch();
    m_buttonRow.addWidget(&m_button1);
    m_buttonRow.addWidget(&m_button2);
    m_buttonRow.addStretch();
    m_layout.addLayout(&m_buttonRow);
    m_layout.setSizeConstraint(QLayout::SetFixedSize);

    setTabOrder(&m_button1, &m_button2);
    connect(&m_button1, &QPushButton::clicked, this, &QDialog::accept);
    // Esc and the close box reject as well.
    connect(&m_button2, &QPushButton::clicked, this, &QDialog::reject);
}

void TConfirmClearFrm::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    m_button1.setFocus();
}

}  // namespace kadrum
