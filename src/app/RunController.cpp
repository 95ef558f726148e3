/*
 * Runs one copy at a time on a TWorker thread and turns its end into what the user sees.
 * GoActExecute builds the worker, wires its signals to the progress window and to this object,
 * disables the main window and starts the thread. The thread's finished signal brings WorkerDone,
 * which gathers the results, hands the worker to a queued release and shows the error, the
 * finished run or the stop. A non-null m_worker marks a running run, and the destructor stops it
 * and waits for it.
 */
#include "app/RunController.h"

#include <optional>
#include <string>
#include <utility>

#include <QCoreApplication>
#include <QMessageBox>
#include <QWidget>

#include "app/ChildObjects.h"
#include "base/Exception.h"
#include "qtlocale/Translations.h"

namespace kadrum {

using namespace Qt::StringLiterals;

RunController::RunController(QWidget& mainWindow, std::function<RunInputs()> takeInputs,
                             QObject* parent)
    : QObject(parent), m_mainWindow(mainWindow), m_takeInputs(std::move(takeInputs)) {}

RunController::~RunController() {
    if (m_worker) {
        // The worker may be waiting for a call on this thread, so keep serving them.
        m_worker->RequestStop();
        while (!m_worker->wait(QDeadlineTimer(20))) {
            // User input stays queued, so nothing the user does acts while the run winds down; the
            // 20 ms deadline only sets how often events are served.
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        }
    }
}

TWaitFrm& RunController::WaitFrm() {
    return MadeOnFirstUse(m_waitFrm);
}

TConfirmClearFrm& RunController::ConfirmClearFrm() {
    // A child of the progress window, so that it opens above it and is served while it is open.
    return MadeOnFirstUse(m_confirmClearFrm, &WaitFrm());
}

bool RunController::AskToClear(const ClearPlan& plan) {
    TWaitFrm& waitFrm = WaitFrm();
    TConfirmClearFrm& confirm = ConfirmClearFrm();
    confirm.SetPlan(plan);
    // The progress window stops staying on top while the question is open, and takes it back after
    // either answer.
    waitFrm.SetStaysOnTop(false);
    const bool accepted = confirm.exec() == QDialog::Accepted;
    waitFrm.SetStaysOnTop(true);
    return accepted;
}

void RunController::GoActExecute() {
    // A second start while a run lasts does nothing.
    if (m_worker) {
        return;
    }
    // The inputs and the locale's date settings are taken now, before the main window is disabled,
    // and the worker keeps them for the whole run.
    m_worker = std::make_unique<TWorker>(m_takeInputs(), CurrentLocaleDateSettings());
    TWorker* const worker = m_worker.get();
    TWaitFrm& waitFrm = WaitFrm();
    connect(worker, &TWorker::statusChanged, &waitFrm, &TWaitFrm::SetMessage);
    connect(worker, &TWorker::progressChanged, &waitFrm, &TWaitFrm::SetProgress);
    connect(worker, &TWorker::copyStarted, &waitFrm, &TWaitFrm::SetCurrentFile);
    ShowCopyProgressOf(*worker);
    // This object is the receiver, so the question is asked on its thread rather than the
    // worker's; the answer goes back through SetClearConfirmed.
    connect(worker, &TWorker::clearConfirmationRequested, this,
            [this, worker](const ClearPlan& plan) { worker->SetClearConfirmed(AskToClear(plan)); });
    connect(&waitFrm, &TWaitFrm::stopRequested, worker, &TWorker::RequestStop);
    connect(worker, &QThread::finished, this, &RunController::WorkerDone);
    waitFrm.Start();
    m_mainWindow.setEnabled(false);
    Q_EMIT workerStarting(worker);
    m_worker->start();
}

void RunController::ShowCopyProgressOf(TWorker& worker) {
    TWaitFrm& waitFrm = WaitFrm();
    connect(&worker, &TWorker::copyProgressChanged, &waitFrm, &TWaitFrm::ShowCopyProgress);
}

void RunController::WorkerDone() {
    if (!m_worker) {
        return;
    }
    // QThread emits finished just before its thread ends; waiting makes the results read below
    // final.
    m_worker->wait();
    const QString errorMessage =
        m_worker->ErrorMessage().empty() ? QString() : TranslateMessage(m_worker->Failure());
    const bool stopped = m_worker->StopRequested();
    // How far a run that was cut short got, so that nobody has to guess what is on the disk.
    const QString summary = m_worker->ReachedCopying() && (stopped || !errorMessage.isEmpty())
                                ? TranslateMessage(m_worker->RunSummary())
                                : QString();
    const std::optional<std::string> nextStartNumber = m_worker->NextStartNumber();
    const int copied = m_worker->CopiesInPlace();
    // What each destination holds, taken while the run is still here.
    QStringList destinationLines;
    for (const MessageText& line : m_worker->DestinationSummaries()) {
        destinationLines.append(TranslateMessage(line));
    }
    const QString targetDirectory = QString::fromStdString(m_worker->TargetDirectoryPath());
    // A stop command from now on belongs to no run.
    disconnect(m_waitFrm.get(), nullptr, m_worker.get(), nullptr);
    // This handler runs on the worker's own signal; free the worker after it.
    m_endedWorker = std::move(m_worker);
    // m_worker is empty from here, so Running() is false and a new run may start, while the ended
    // worker lives on until the queued reset.
    QMetaObject::invokeMethod(
        this, [this] { m_endedWorker.reset(); }, Qt::QueuedConnection);

    m_mainWindow.setEnabled(true);
    // An error wins over a stop; a stop that left no summary only hides the progress window.
    if (!errorMessage.isEmpty()) {
        WaitFrm().hide();
        ShowError(summary.isEmpty() ? errorMessage : errorMessage + u"\n\n"_s + summary);
    } else if (!stopped) {
        WaitFrm().Finish(copied, targetDirectory);
        WaitFrm().ShowDestinationSummaries(destinationLines);
        if (nextStartNumber) {
            Q_EMIT finished(QString::fromStdString(*nextStartNumber));
        }
    } else {
        WaitFrm().hide();
        if (!summary.isEmpty()) {
            ShowStopped(summary);
        }
    }
    Q_EMIT RunEnded();
}

void RunController::ShowStopped(const QString& summary) {
    QMessageBox box(QMessageBox::Information, tr("Копирование остановлено"),
                    tr("Копирование остановлено.") + u"\n"_s + summary, QMessageBox::Ok,
                    &m_mainWindow);
    box.setObjectName(QStringLiteral("StoppedBox"));
    // Plain text, so file names and reasons that hold < or & are shown as they are.
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

void RunController::ShowError(const QString& message) {
    QMessageBox box(QMessageBox::Critical, tr("Ошибка"), message, QMessageBox::Ok, &m_mainWindow);
    box.setObjectName(QStringLiteral("ErrorBox"));
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

}  // namespace kadrum
