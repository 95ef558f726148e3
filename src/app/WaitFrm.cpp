/*
 * Drives the progress window of a copy run through two states. Start clears every field, shows a
 * busy bar and puts the stop action on the one command button. While the run lasts, SetMessage,
 * SetProgress, SetCurrentFile and ShowCopyProgress each update their own line. Finish switches the
 * button to the close action, shows the count and the folder, and lets other windows cover this
 * one. The command button is bound to one action at a time through a stored connection.
 */
#include "app/WaitFrm.h"

#include <QCloseEvent>
#include <QDesktopServices>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QUrl>
#include <QVBoxLayout>

#include "app/ChildObjects.h"
#include "qtlocale/Translations.h"

namespace kadrum {

namespace {

// The bar's width; it is also the fixed width of the file line and the width file names are
// shortened to.
constexpr int kBarWidth = 323;
// How wide the end's folder may make the window before it is shortened in the middle.
constexpr int kLongestFolder = 560;

}  // namespace

TWaitFrm::TWaitFrm(QWidget* parent)
    : QDialog(parent),
      m_messageLbl(MakeChild<QLabel>(this)),
      m_countLbl(MakeChild<QLabel>(this)),
      m_fileLbl(MakeChild<QLabel>(this)),
      m_bytesLbl(MakeChild<QLabel>(this)),
      m_workPbr(MakeChild<QProgressBar>(this)),
      m_openFolderButton(MakeChild<QPushButton>(tr("Открыть папку"), this)),
      m_commandButton(MakeChild<QPushButton>(this)),
      m_stopAct(MakeChild<QAction>(tr("Отмена"), this)),
      m_okAct(MakeChild<QAction>(tr("Закрыть"), this)) {
    setObjectName(QStringLiteral("WaitFrm"));
    setWindowTitle(tr("Выполнение..."));
    setWindowFlag(Qt::WindowStaysOnTopHint);
    // By default the folder is opened through the desktop; tests may put their own function here.
    OpenFolder = [](const QString& directory) {
        QDesktopServices::openUrl(QUrl::fromLocalFile(directory));
    };
    m_messageLbl->setObjectName(QStringLiteral("MessageLbl"));
    m_countLbl->setObjectName(QStringLiteral("CountLbl"));
    m_fileLbl->setObjectName(QStringLiteral("FileLbl"));
    m_bytesLbl->setObjectName(QStringLiteral("BytesLbl"));
    m_workPbr->setObjectName(QStringLiteral("WorkPbr"));
    m_openFolderButton->setObjectName(QStringLiteral("OpenFolderButton"));
    m_commandButton->setObjectName(QStringLiteral("Button1"));
    m_stopAct->setObjectName(QStringLiteral("StopAct"));
    m_okAct->setObjectName(QStringLiteral("OkAct"));

    // The label keeps one line's height even while the status is empty, so the first text does not
    // make the window taller.
    m_messageLbl->setMinimumHeight(m_messageLbl->fontMetrics().height());
    // Plain text, so a file or folder name that contains markup characters is shown as written.
    m_countLbl->setTextFormat(Qt::PlainText);
    m_fileLbl->setTextFormat(Qt::PlainText);
    // The name changes with every file; the window must not change its size with it.
    m_fileLbl->setFixedWidth(kBarWidth);
    m_workPbr->setMinimum(0);
    m_workPbr->setTextVisible(false);
    m_workPbr->setMinimumSize(kBarWidth, 17);
    m_commandButton->setMinimumSize(75, 25);
    m_openFolderButton->setMinimumHeight(25);
    // Not auto-default, so it never becomes the button that Enter presses.
    m_openFolderButton->setAutoDefault(false);
    // Shown only by Finish, and only when there is a folder.
    m_openFolderButton->hide();

    // The status at the top, the count and the file under it, the bar, the buttons at the bottom
    // right.
    auto* const layout = MakeChild<QVBoxLayout>(this);
    layout->setContentsMargins(16, 16, 16, 13);
    layout->setSpacing(0);
    layout->addWidget(m_messageLbl);
    layout->addSpacing(4);
    layout->addWidget(m_countLbl);
    layout->addWidget(m_fileLbl);
    layout->addWidget(m_bytesLbl);
    layout->addSpacing(16);
    layout->addWidget(m_workPbr);
    layout->addSpacing(15);
    auto* const buttons = AddChildLayout<QHBoxLayout>(*layout);
    buttons->setSpacing(8);
    buttons->addStretch();
    buttons->addWidget(m_openFolderButton);
    buttons->addWidget(m_commandButton);
    // The window takes the layout's size and follows it as lines are shown and hidden.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(m_stopAct, &QAction::triggered, this, &TWaitFrm::StopActExecute);
    connect(m_okAct, &QAction::triggered, this, &TWaitFrm::OkActExecute);
    connect(m_openFolderButton, &QPushButton::clicked, this,
            [this] { OpenFolder(m_targetDirectory); });
    // The window starts in the running state, with "Отмена" on the command button.
    BindButtonTo(*m_stopAct);
}

void TWaitFrm::Start() {
    m_messageLbl->setText(QString());
    m_countLbl->clear();
    m_countLbl->setToolTip(QString());
    m_fileLbl->clear();
    m_fileLbl->setToolTip(QString());
    m_fileLbl->show();
    m_openFolderButton->hide();
    m_targetDirectory.clear();
    m_bytesLbl->clear();
    m_bytesLbl->hide();
    // A new throughput measure for the new run, so copies from earlier runs do not count in its
    // speed.
    m_throughput = CopyThroughput();
    m_workPbr->setValue(0);
    // With minimum and maximum both 0, Qt draws a busy bar until SetProgress gives a real range.
    m_workPbr->setMaximum(0);
    BindButtonTo(*m_stopAct);
    // Needed because Finish of an earlier run turned the flag off.
    SetStaysOnTop(true);
    show();
}

void TWaitFrm::Finish(int copied, const QString& targetDirectory) {
    m_messageLbl->setText(tr("Готово"));
    m_targetDirectory = targetDirectory;
    const QString folder =
        m_countLbl->fontMetrics().elidedText(targetDirectory, Qt::ElideMiddle, kLongestFolder);
    m_countLbl->setText(
        targetDirectory.isEmpty()
            ? tr("Скопировано файлов: %1").arg(copied)
            : tr("Скопировано файлов: %1 в %2").arg(QString::number(copied), folder));
    m_countLbl->setToolTip(targetDirectory);
    m_fileLbl->clear();
    m_fileLbl->setToolTip(QString());
    m_fileLbl->hide();
    m_openFolderButton->setVisible(!targetDirectory.isEmpty());
    // The bar is filled to whatever maximum the run last set.
    m_workPbr->setValue(m_workPbr->maximum());
    BindButtonTo(*m_okAct);
    // The run is over: the window is one among the others now.
    SetStaysOnTop(false);
}

void TWaitFrm::StopActExecute() {
    Q_EMIT stopRequested();
}

void TWaitFrm::OkActExecute() {
    // Only hidden, as a close is; the next Start shows the same window again.
    hide();
}

void TWaitFrm::SetMessage(const QString& text) {
    m_messageLbl->setText(text);
}

void TWaitFrm::SetProgress(int position, int max) {
    m_workPbr->setMaximum(max);
    m_workPbr->setValue(position);
}

void TWaitFrm::SetCurrentFile(int row, int max, const QString& fileName) {
    // Row counts from 0, so row 0 of 12 shows "1 из 12".
    m_countLbl->setText(tr("%1 из %2").arg(row + 1).arg(max));
    // Only the name part is shown, shortened in the middle to the bar's width; the tooltip gives
    // the full path.
    m_fileLbl->setText(m_fileLbl->fontMetrics().elidedText(QFileInfo(fileName).fileName(),
                                                           Qt::ElideMiddle, kBarWidth));
    m_fileLbl->setToolTip(fileName);
}

void TWaitFrm::ShowCopyProgress(const CopyProgress& progress) {
    // Each report is added to the run's throughput before the speed is read, so the speed shown
    // includes it.
    m_throughput.Add(progress);
    m_bytesLbl->setText(
        TranslateMessage(CopyProgressText(progress, m_throughput.MegabytesPerSecond())));
    m_bytesLbl->show();
}

void TWaitFrm::ShowDestinationSummaries(const QStringList& lines) {
    // An empty list leaves the status as Finish set it.
    if (!lines.isEmpty()) {
        m_messageLbl->setText(tr("Готово") + QLatin1Char('\n') + lines.join(QLatin1Char('\n')));
    }
}

void TWaitFrm::SetStaysOnTop(bool onTop) {
    // Returns when the flag is already as asked, since setting it anyway would hide and reshow the
    // window.
    if (windowFlags().testFlag(Qt::WindowStaysOnTopHint) == onTop) {
        return;
    }
    // Changing a window's flags hides it.
    const bool visible = isVisible();
    setWindowFlag(Qt::WindowStaysOnTopHint, onTop);
    if (visible) {
        // Shown again only if it was visible before, so a hidden window stays hidden.
        show();
    }
}

void TWaitFrm::closeEvent(QCloseEvent* event) {
    // The run goes on; only the window goes away.
    hide();
    event->accept();
}

void TWaitFrm::BindButtonTo(QAction& action) {
    // The last binding is cut first, so a click triggers only the action bound last. On the first
    // call the connection is still empty and nothing is cut.
    disconnect(m_buttonConnection);
    // The text is copied at binding time; a later change to the action's text does not reach the
    // button.
    m_commandButton->setText(action.text());
    m_buttonConnection =
        connect(m_commandButton, &QPushButton::clicked, &action, &QAction::trigger);
}

}  // namespace kadrum
