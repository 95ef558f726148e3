/*
 * Builds and fills the dialog that asks before the target directory is emptied into the Trash. The
 * constructor makes every label and button as children of the dialog, lays them out, and wires the
 * buttons so that only the clear button accepts. SetPlan then rewrites the texts from a ClearPlan
 * before the dialog is shown, and showEvent gives the focus to Cancel each time the dialog
 * appears.
 */
#include "app/ConfirmClearFrm.h"

#include <string>

#include <QHBoxLayout>
#include <QStringList>
#include <QStyle>
#include <QVBoxLayout>

#include "app/ChildObjects.h"

namespace kadrum {

// Every widget is a Qt child of the dialog, so the raw member pointers own nothing and live
// exactly as long as the dialog.
TConfirmClearFrm::TConfirmClearFrm(QWidget* parent)
    : QDialog(parent),
      m_questionImg(MakeChild<QLabel>(this)),
      m_messageLbl(
          MakeChild<QLabel>(tr("В целевой директории уже есть файлы с заданными именами."), this)),
      m_directoryLbl(MakeChild<QLabel>(this)),
      m_countLbl(MakeChild<QLabel>(this)),
      m_keptLbl(MakeChild<QLabel>(this)),
      m_clearButton(MakeChild<QPushButton>(tr("Очистить директорию"), this)),
      m_cancelButton(MakeChild<QPushButton>(tr("Отмена"), this)) {
    setObjectName(QStringLiteral("ConfirmClearFrm"));
    setWindowTitle(tr("Очистка директории"));
    m_questionImg->setObjectName(QStringLiteral("Image1"));
    m_messageLbl->setObjectName(QStringLiteral("Label1"));
    m_directoryLbl->setObjectName(QStringLiteral("DirectoryLbl"));
    m_countLbl->setObjectName(QStringLiteral("CountLbl"));
    m_keptLbl->setObjectName(QStringLiteral("KeptLbl"));
    // These three lines show paths and counts, so plain text keeps a name with markup characters
    // from being read as rich text. They wrap within 560 pixels rather than widen the dialog.
    for (QLabel* label : {m_directoryLbl, m_countLbl, m_keptLbl}) {
        label->setTextFormat(Qt::PlainText);
        label->setWordWrap(true);
        label->setMaximumWidth(560);
    }
    // The directory path can be selected with the mouse and copied.
    m_directoryLbl->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_clearButton->setObjectName(QStringLiteral("Button1"));
    m_cancelButton->setObjectName(QStringLiteral("Button2"));

    m_questionImg->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxQuestion).pixmap(32, 32));
    m_questionImg->setFixedSize(33, 33);
    m_questionImg->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_messageLbl->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_messageLbl->setTextFormat(Qt::PlainText);
    m_clearButton->setMinimumSize(134, 25);
    m_cancelButton->setMinimumSize(75, 25);

    // The picture and the text side by side, the two buttons centred below.
    auto* const layout = MakeChild<QVBoxLayout>(this);
    layout->setContentsMargins(16, 16, 16, 17);
    layout->setSpacing(0);
    auto* const messageRow = AddChildLayout<QHBoxLayout>(*layout);
    messageRow->setSpacing(15);
    messageRow->addWidget(m_questionImg, 0, Qt::AlignTop);
    auto* const textColumn = AddChildLayout<QVBoxLayout>(*messageRow, 1);
    textColumn->setSpacing(6);
    textColumn->addWidget(m_messageLbl, 0, Qt::AlignTop);
    textColumn->addWidget(m_directoryLbl, 0, Qt::AlignTop);
    textColumn->addWidget(m_countLbl, 0, Qt::AlignTop);
    textColumn->addWidget(m_keptLbl, 0, Qt::AlignTop);
    textColumn->addStretch(1);
    layout->addSpacing(23);
    auto* const buttonRow = AddChildLayout<QHBoxLayout>(*layout);
    buttonRow->setSpacing(34);
    buttonRow->addStretch();
    buttonRow->addWidget(m_clearButton);
    buttonRow->addWidget(m_cancelButton);
    buttonRow->addStretch();
    // The dialog is kept at its layout's size hint, so it follows the texts SetPlan sets and
    // cannot be resized by hand.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    setTabOrder(m_clearButton, m_cancelButton);
    // Enter must never clear: the harmless answer is the default one.
    m_clearButton->setAutoDefault(false);
    m_cancelButton->setAutoDefault(true);
    m_cancelButton->setDefault(true);
    connect(m_clearButton, &QPushButton::clicked, this, &QDialog::accept);
    // Esc and the close box reject as well.
    connect(m_cancelButton, &QPushButton::clicked, this, &QDialog::reject);
}

void TConfirmClearFrm::SetPlan(const ClearPlan& plan) {
    // cutShort chooses between an interrupted earlier clear and names already present. The second
    // text matches the constructor's, so a dialog shown without SetPlan still reads right.
    m_messageLbl->setText(
        plan.cutShort
            ? tr("Прошлая очистка этой директории была прервана; в ней осталась часть файлов.")
            : tr("В целевой директории уже есть файлы с заданными именами."));
    m_directoryLbl->setText(tr("Директория: %1").arg(QString::fromStdString(plan.directory)));
    m_countLbl->setText(tr("В корзину будет перемещено файлов: %1, поддиректорий: %2. "
                           "Место на диске освободится, когда корзину очистят.")
                            .arg(plan.count.files)
                            .arg(plan.count.directories));
    QStringList kept;
    for (const std::string& path : plan.kept) {
        kept << QString::fromStdString(path);
    }
    // When nothing stays on other volumes, the line is emptied and hidden, so the text column
    // closes up with no blank row.
    m_keptLbl->setText(kept.isEmpty()
                           ? QString()
                           : tr("Останутся на месте (другие тома): %1").arg(kept.join(u"; ")));
    m_keptLbl->setVisible(!kept.isEmpty());
}

void TConfirmClearFrm::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // This runs after the base handler and on every show, so Cancel holds the focus even if the
    // focus had moved to the clear button the last time.
    m_cancelButton->setFocus();
}

}  // namespace kadrum
