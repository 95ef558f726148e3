#pragma once

#include <string>

#include <QString>
#include <QThread>

#include "datetime/LocaleDateSettings.h"
#include "renamer/CopyRun.h"
#include "renamer/RunInputs.h"

namespace kadrum {

// The thread of one copy run. It knows no window: what the run shows and asks leaves as
// signals, each emitted on the thread this object lives on (the main thread) while the worker
// waits for the receivers to return.
class TWorker : public QThread, private IRunObserver {
    Q_OBJECT
  public:
    TWorker(RunInputs inputs, LocaleSnapshot locale, QObject* parent = nullptr);
    ~TWorker() override;

    // From any thread.
    void RequestStop() { m_run.RequestStop(); }
    bool StopRequested() const { return m_run.StopRequested(); }
    // The answer to clearConfirmationRequested, given by a receiver before it returns.
    void SetClearConfirmed(bool confirmed) { m_clearConfirmed = confirmed; }
    // Read once the thread has finished.
    const std::string& ErrorMessage() const { return m_run.ErrorMessage(); }
    const MessageText& Failure() const { return m_run.Failure(); }
    bool ReachedCopying() const { return m_run.ReachedCopying(); }
    MessageText RunSummary() const { return m_run.RunSummary(); }
    const RunInputs& Inputs() const { return m_run.Inputs(); }

  Q_SIGNALS:
    void statusChanged(const QString& text);
    // Copying has reached `position` of `max`.
    void progressChanged(int position, int max);
    // Whether the target directory may be emptied into the Trash as `plan` says. Unanswered, it
    // stays.
    void clearConfirmationRequested(const kadrum::ClearPlan& plan);

  protected:
    void run() override;

  private:
    void SetStatus(const std::string& text) override;
    void SetProgress(int position, int max) override;
    bool ConfirmClear(const ClearPlan& plan) override;
    template <typename Emit>
    void EmitOnOwnThread(Emit emit);

    TCopyRun m_run;
    bool m_clearConfirmed = false;  // written and read while the worker waits
};

}  // namespace kadrum
