#pragma once

#include <functional>
#include <memory>

#include <QObject>
#include <QString>

#include "app/ConfirmClearFrm.h"
#include "app/WaitFrm.h"
#include "renamer/RunInputs.h"

class QLineEdit;
class QWidget;

namespace kadrum {

class TWorker;

// Starts copy runs on a worker thread and handles their end on the main thread. Owns the two
// windows of a run, which live hidden between runs.
class RunController : public QObject {
    Q_OBJECT
  public:
    // `mainWindow` is disabled while a run lasts; `takeInputs` copies what the run reads from it;
    // `startNumberEdt` receives the next start number after a complete run.
    RunController(QWidget& mainWindow, std::function<RunInputs()> takeInputs,
                  QLineEdit& startNumberEdt, QObject* parent = nullptr);
    ~RunController() override;

    // Takes the inputs, shows the progress window, disables the main window, starts the worker.
    void GoActExecute();
    bool Running() const { return m_worker != nullptr; }

    TWaitFrm& WaitFrm() { return m_waitFrm; }
    TConfirmClearFrm& ConfirmClearFrm() { return m_confirmClearFrm; }

  Q_SIGNALS:
    // After WorkerDone has shown the end of a run.
    void RunEnded();

  private:
    void WorkerDone();
    void ShowError(const QString& message);

    QWidget& m_mainWindow;
    std::function<RunInputs()> m_takeInputs;
    QLineEdit& m_startNumberEdt;
    TWaitFrm m_waitFrm;
    TConfirmClearFrm m_confirmClearFrm;
    std::unique_ptr<TWorker> m_worker;
    std::unique_ptr<TWorker> m_endedWorker;  // freed once its completion has been handled
};

}  // namespace kadrum
