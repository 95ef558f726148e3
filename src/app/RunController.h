#pragma once

#include <functional>
#include <memory>

#include <QObject>
#include <QString>

#include "app/ConfirmClearFrm.h"
#include "app/WaitFrm.h"
#include "app/Worker.h"
#include "renamer/RunInputs.h"

class QWidget;

namespace kadrum {

// Starts copy runs on a worker thread, connects the worker to the two windows of a run, and
// handles the end of a run on the main thread. Owns the windows, which are made when first needed
// (keeping them out of the program's start) and live hidden between runs.
class RunController : public QObject {
    Q_OBJECT
  public:
    // `mainWindow` is disabled while a run lasts; `takeInputs` copies what the run reads from it.
    RunController(QWidget& mainWindow, std::function<RunInputs()> takeInputs,
                  QObject* parent = nullptr);
    ~RunController() override;

    // Takes the inputs, shows the progress window, disables the main window, starts the worker.
    void GoActExecute();
    bool Running() const { return m_worker != nullptr; }

    TWaitFrm& WaitFrm();
    TConfirmClearFrm& ConfirmClearFrm();

  Q_SIGNALS:
    // The worker of a run, connected to the windows and about to start: a receiver may connect
    // to it too, and be sure to hear the whole run.
    void workerStarting(kadrum::TWorker* worker);
    // A run has copied every row; the next run into the same directory continues the numbering
    // from `nextStartNumber`. Not emitted when the run read no valid start number (no rows).
    void finished(const QString& nextStartNumber);
    // After WorkerDone has shown the end of a run, whichever it was.
    void RunEnded();

  private:
    // The bytes of the copying to the progress window, and at the end what each destination
    // holds.
    void ShowCopyProgressOf(TWorker& worker);
    void WorkerDone();
    // The clearing question, a modal child of the progress window; true when it may clear.
    bool AskToClear(const ClearPlan& plan);
    void ShowError(const QString& message);
    void ShowStopped(const QString& summary);

    QWidget& m_mainWindow;
    std::function<RunInputs()> m_takeInputs;
    std::unique_ptr<TWaitFrm> m_waitFrm;
    std::unique_ptr<TConfirmClearFrm> m_confirmClearFrm;
    std::unique_ptr<TWorker> m_worker;
    std::unique_ptr<TWorker> m_endedWorker;  // freed once its completion has been handled
};

}  // namespace kadrum
