#include "app/RunController.h"

#include <string>
#include <utility>

#include <QCoreApplication>
#include <QMessageBox>
#include <QWidget>

#include "app/ChildObjects.h"
#include "app/Worker.h"
#include "base/Exception.h"
#include "renamer/TargetNames.h"

namespace kadrum {

RunController::RunController(QWidget& mainWindow, std::function<RunInputs()> takeInputs,
                             QObject* parent)
    : QObject(parent), m_mainWindow(mainWindow), m_takeInputs(std::move(takeInputs)) {}

RunController::~RunController() {
    if (m_worker) {
        // The worker may be waiting for a call on this thread, so keep serving them.
        m_worker->RequestStop();
        while (!m_worker->wait(QDeadlineTimer(20))) {
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        }
    }
}

TWaitFrm& RunController::WaitFrm() {
    return MadeOnFirstUse(m_waitFrm);
}

TConfirmClearFrm& RunController::ConfirmClearFrm() {
    return MadeOnFirstUse(m_confirmClearFrm);
}

void RunController::GoActExecute() {
    if (m_worker) {
        return;
    }
    m_worker = std::make_unique<TWorker>(m_takeInputs(), CurrentLocaleDateSettings());
    TWorker* const worker = m_worker.get();
    TWaitFrm& waitFrm = WaitFrm();
    connect(worker, &TWorker::statusChanged, &waitFrm, &TWaitFrm::SetMessage);
    connect(worker, &TWorker::progressChanged, &waitFrm, &TWaitFrm::SetProgress);
    connect(worker, &TWorker::clearConfirmationRequested, this,
            [this, worker](qulonglong files, qulonglong directories) {
                TConfirmClearFrm& confirm = ConfirmClearFrm();
                confirm.SetClearCount(files, directories);
                worker->SetClearConfirmed(confirm.exec() == QDialog::Accepted);
            });
    connect(&waitFrm, &TWaitFrm::stopRequested, worker, &TWorker::RequestStop);
    connect(worker, &QThread::finished, this, &RunController::WorkerDone);
    waitFrm.Start();
    m_mainWindow.setEnabled(false);
    m_worker->start();
}

void RunController::WorkerDone() {
    if (!m_worker) {
        return;
    }
    m_worker->wait();
    const QString errorMessage = QString::fromStdString(m_worker->ErrorMessage());
    const bool stopped = m_worker->StopRequested();
    std::string nextStartNumber;
    if (errorMessage.isEmpty() && !stopped) {
        try {
            nextStartNumber = NextStartNumberText(m_worker->Inputs());
        } catch (const Exception&) {
            // A run over no rows reads no start number, so it gives no next one.
        }
    }
    // A stop command from now on belongs to no run.
    disconnect(m_waitFrm.get(), nullptr, m_worker.get(), nullptr);
    // This handler runs on the worker's own signal; free the worker after it.
    m_endedWorker = std::move(m_worker);
    QMetaObject::invokeMethod(
        this, [this] { m_endedWorker.reset(); }, Qt::QueuedConnection);

    m_mainWindow.setEnabled(true);
    if (!errorMessage.isEmpty()) {
        WaitFrm().hide();
        ShowError(errorMessage);
    } else if (!stopped) {
        WaitFrm().Finish();
        if (!nextStartNumber.empty()) {
            Q_EMIT finished(QString::fromStdString(nextStartNumber));
        }
    } else {
        WaitFrm().hide();
    }
    Q_EMIT RunEnded();
}

void RunController::ShowError(const QString& message) {
    QMessageBox box(QMessageBox::Critical, tr("Error"), message, QMessageBox::Ok, &m_mainWindow);
    box.setObjectName(QStringLiteral("ErrorBox"));
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

}  // namespace kadrum
