#include "app/RunController.h"

#include <string>
#include <utility>

#include <QCoreApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QWidget>

#include "app/Worker.h"
#include "base/Exception.h"
#include "renamer/TargetNames.h"

namespace kadrum {

RunController::RunController(QWidget& mainWindow, std::function<RunInputs()> takeInputs,
                             QLineEdit& startNumberEdt, QObject* parent)
    : QObject(parent),
      m_mainWindow(mainWindow),
      m_takeInputs(std::move(takeInputs)),
      m_startNumberEdt(startNumberEdt) {}

RunController::~RunController() {
    if (m_worker) {
        // The worker may be waiting for a call on this thread, so keep serving them.
        m_worker->RequestStop();
        while (!m_worker->wait(QDeadlineTimer(20))) {
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        }
    }
}

void RunController::GoActExecute() {
    if (m_worker) {
        return;
    }
    m_worker = std::make_unique<TWorker>(m_takeInputs(), CurrentLocaleDateSettings(), m_waitFrm,
                                         m_confirmClearFrm);
    connect(m_worker.get(), &QThread::finished, this, &RunController::WorkerDone);
    m_waitFrm.Start(*m_worker);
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
            // A run over no rows reads no start number; the field then stays as it is.
        }
    }
    // This handler runs on the worker's own signal; free the worker after it.
    m_endedWorker = std::move(m_worker);
    QMetaObject::invokeMethod(
        this, [this] { m_endedWorker.reset(); }, Qt::QueuedConnection);

    m_mainWindow.setEnabled(true);
    if (!errorMessage.isEmpty()) {
        m_waitFrm.hide();
        ShowError(errorMessage);
    } else if (!stopped) {
        m_waitFrm.Finish();
        if (!nextStartNumber.empty()) {
            m_startNumberEdt.setText(QString::fromStdString(nextStartNumber));
        }
    } else {
        m_waitFrm.hide();
    }
    Q_EMIT RunEnded();
}

void RunController::ShowError(const QString& message) {
    QMessageBox box(QMessageBox::Critical, QStringLiteral("Error"), message, QMessageBox::Ok,
                    &m_mainWindow);
    box.setObjectName(QStringLiteral("ErrorBox"));
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

}  // namespace kadrum
