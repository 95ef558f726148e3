#pragma once

#include <string>

#include <QThread>

#include "datetime/LocaleDateSettings.h"
#include "renamer/CopyRun.h"
#include "renamer/RunInputs.h"

namespace kadrum {

class TConfirmClearFrm;
class TWaitFrm;

// The thread of one copy run. What the run shows and asks is done on the main thread, with the
// worker waiting for each call.
class TWorker : public QThread, private IRunObserver {
    Q_OBJECT
  public:
    TWorker(RunInputs inputs, LocaleSnapshot locale, TWaitFrm& waitFrm,
            TConfirmClearFrm& confirmFrm);
    ~TWorker() override;

    void RequestStop() { m_run.RequestStop(); }
    bool StopRequested() const { return m_run.StopRequested(); }
    // Read once the thread has finished.
    const std::string& ErrorMessage() const { return m_run.ErrorMessage(); }
    const RunInputs& Inputs() const { return m_run.Inputs(); }

  protected:
    void run() override;

  private:
    void SetStatus(const std::string& text) override;
    void SetProgress(int position, int max) override;
    bool ConfirmClear() override;

    TWaitFrm& m_waitFrm;
    TConfirmClearFrm& m_confirmFrm;
    TCopyRun m_run;
};

}  // namespace kadrum
