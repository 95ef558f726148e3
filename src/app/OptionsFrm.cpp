/*
 * A modal dialog holds one file-mask edit box, with OK, Cancel and a button that fills in the
 * masks of every readable kind. ShowModal puts focus on the edit box and runs the dialog. The
 * first showing centres it on the screen area of its owner.
 */
#include "app/OptionsFrm.h"

#include "photolist/ReadableKinds.h"

namespace kadrum {

// m_owner is kept only for finding the screen area that the dialog is placed on.
TOptionsFrm::TOptionsFrm(QWidget* owner) : QDialog(owner), m_owner(owner) {
    setObjectName(QStringLiteral("OptionsFrm"));
    setWindowTitle(tr("Настройки"));
    resize(347, 199);

    m_groupBox1.setObjectName(QStringLiteral("GroupBox1"));
    m_groupBox1.setTitle(tr("Маски файлов"));
    m_label1.setObjectName(QStringLiteral("Label1"));
    m_label1.setText(
        tr("При добавлении директорий из них будут выбираться только "
           "файлы подходящие по указанным маскам"));
    m_label1.setWordWrap(true);
    m_label2.setObjectName(QStringLiteral("Label2"));
    m_label2.setText(tr("Для разделения масок используйте точку с запятой (;)"));
    m_fileMasksEdt.setObjectName(QStringLiteral("FileMasksEdt"));
    m_groupBox1.setLayout(&m_groupLayout);
    m_groupLayout.addWidget(&m_label1);
    m_groupLayout.addWidget(&m_label2);
    m_groupLayout.addWidget(&m_fileMasksEdt);

    m_button1.setObjectName(QStringLiteral("Button1"));
    m_button1.setText(tr("OK"));
    // OK is the default button, so Enter in the edit box accepts the dialog.
    m_button1.setDefault(true);
    m_button2.setObjectName(QStringLiteral("Button2"));
    m_button2.setText(tr("Отмена"));
    // Esc rejects a dialog, which is what "Отмена" does.
    m_button2.setAutoDefault(false);
    m_allKindsBtn.setObjectName(QStringLiteral("AllKindsBtn"));
    m_allKindsBtn.setText(tr("Все поддерживаемые"));
    // Enter stays with OK.
    m_allKindsBtn.setAutoDefault(false);
    m_buttonRow.addWidget(&m_allKindsBtn);
    m_buttonRow.addStretch(1);
    m_buttonRow.addWidget(&m_button1);
    m_buttonRow.addWidget(&m_button2);

    setLayout(&m_layout);
    m_layout.addWidget(&m_groupBox1);
    m_layout.addStretch(1);
    m_layout.addLayout(&m_buttonRow);

    connect(&m_button1, &QPushButton::clicked, this, &QDialog::accept);
    connect(&m_button2, &QPushButton::clicked, this, &QDialog::reject);
    // Replaces whatever masks were typed with the full list of readable kinds; the dialog stays
    // open.
    connect(&m_allKindsBtn, &QPushButton::clicked, this, [this] {
        m_fileMasksEdt.setText(QString::fromStdString(ReadableFileMaskList().GetMaskText()));
    });
}

bool TOptionsFrm::ShowModal() {
    // Focus goes to the masks before exec, which blocks until OK, Cancel, Esc or closing ends the
    // dialog.
    m_fileMasksEdt.setFocus();
    return exec() == QDialog::Accepted;
}

void TOptionsFrm::showEvent(QShowEvent* event) {
    // Shown, the layout has given the window its size; the screen does not show it yet.
    m_placement.PlaceOnce(*this, ScreenAreaOf(m_owner));
    QDialog::showEvent(event);
}

}  // namespace kadrum
