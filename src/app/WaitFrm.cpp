#include "app/WaitFrm.h"

#include <QCloseEvent>
#include <QVBoxLayout>

#include "app/ChildObjects.h"
#include "qtlocale/Translations.h"

namespace kadrum {

TWaitFrm::TWaitFrm(QWidget* parent)
    : QDialog(parent),
      m_messageLbl(MakeChild<QLabel>(this)),
      m_bytesLbl(MakeChild<QLabel>(this)),
      m_workPbr(MakeChild<QProgressBar>(this)),
      m_commandButton(MakeChild<QPushButton>(this)),
      m_stopAct(MakeChild<QAction>(tr("Отмена"), this)),
      m_okAct(MakeChild<QAction>(tr("Закрыть"), this)) {
    setObjectName(QStringLiteral("WaitFrm"));
    setWindowTitle(tr("Выполнение..."));
    setWindowFlag(Qt::WindowStaysOnTopHint);
    m_messageLbl->setObjectName(QStringLiteral("MessageLbl"));
    m_bytesLbl->setObjectName(QStringLiteral("BytesLbl"));
    m_workPbr->setObjectName(QStringLiteral("WorkPbr"));
    m_commandButton->setObjectName(QStringLiteral("Button1"));
    m_stopAct->setObjectName(QStringLiteral("StopAct"));
    m_okAct->setObjectName(QStringLiteral("OkAct"));

    m_messageLbl->setMinimumHeight(m_messageLbl->fontMetrics().height());
    m_workPbr->setMinimum(0);
    m_workPbr->setTextVisible(false);
    m_workPbr->setMinimumSize(323, 17);
    m_commandButton->setMinimumSize(75, 25);

    // Label at the top, the bar below it, the button at the bottom right.
    auto* const layout = MakeChild<QVBoxLayout>(this);
    layout->setContentsMargins(16, 16, 16, 13);
    layout->setSpacing(0);
    layout->addWidget(m_messageLbl);
    layout->addWidget(m_bytesLbl);
    layout->addSpacing(16);
    layout->addWidget(m_workPbr);
    layout->addSpacing(15);
    layout->addWidget(m_commandButton, 0, Qt::AlignRight);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(m_stopAct, &QAction::triggered, this, &TWaitFrm::StopActExecute);
    connect(m_okAct, &QAction::triggered, this, &TWaitFrm::OkActExecute);
    BindButtonTo(*m_stopAct);
}

void TWaitFrm::Start() {
    m_messageLbl->setText(QString());
    m_bytesLbl->clear();
    m_bytesLbl->hide();
    m_throughput = CopyThroughput();
    m_workPbr->setValue(0);
    m_workPbr->setMaximum(0);
    BindButtonTo(*m_stopAct);
    show();
}

void TWaitFrm::Finish() {
    m_messageLbl->setText(tr("Готово"));
    m_workPbr->setValue(m_workPbr->maximum());
    BindButtonTo(*m_okAct);
}

void TWaitFrm::StopActExecute() {
    Q_EMIT stopRequested();
}

void TWaitFrm::OkActExecute() {
    hide();
}

void TWaitFrm::SetMessage(const QString& text) {
    m_messageLbl->setText(TranslateCoreText(text));
}

void TWaitFrm::SetProgress(int position, int max) {
    m_workPbr->setMaximum(max);
    m_workPbr->setValue(position);
}

void TWaitFrm::ShowCopyProgress(const CopyProgress& progress) {
    m_throughput.Add(progress);
    m_bytesLbl->setText(
        TranslateMessage(CopyProgressText(progress, m_throughput.MegabytesPerSecond())));
    m_bytesLbl->show();
}

void TWaitFrm::ShowDestinationSummaries(const QStringList& lines) {
    if (!lines.isEmpty()) {
        m_messageLbl->setText(tr("Готово") + QLatin1Char('\n') + lines.join(QLatin1Char('\n')));
    }
}

void TWaitFrm::SetStaysOnTop(bool onTop) {
    if (windowFlags().testFlag(Qt::WindowStaysOnTopHint) == onTop) {
        return;
    }
    // Changing a window's flags hides it.
    const bool visible = isVisible();
    setWindowFlag(Qt::WindowStaysOnTopHint, onTop);
    if (visible) {
        show();
    }
}

void TWaitFrm::closeEvent(QCloseEvent* event) {
    // The run goes on; only the window goes away.
    hide();
    event->accept();
}

void TWaitFrm::BindButtonTo(QAction& action) {
    disconnect(m_buttonConnection);
    m_commandButton->setText(action.text());
    m_buttonConnection =
        connect(m_commandButton, &QPushButton::clicked, &action, &QAction::trigger);
}

}  // namespace kadrum
