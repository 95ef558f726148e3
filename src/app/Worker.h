#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include <QString>
#include <QThread>

#include "datetime/LocaleDateSettings.h"
#include "renamer/CopyRun.h"
#include "renamer/RunInputs.h"

namespace kadrum {

// The thread of one copy run. It knows no window: what the run shows and asks leaves as
// signals emitted on the thread this object lives on (the main thread). The worker waits for the
// receivers of a status text and of the question; progress it only posts, so a busy window never
// holds the copying up.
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
    const std::optional<std::string>& NextStartNumber() const { return m_run.NextStartNumber(); }
    int CopiesInPlace() const { return m_run.CopiesInPlace(); }
    const std::string& TargetDirectoryPath() const { return m_run.TargetDirectoryPath(); }
    const RunInputs& Inputs() const { return m_run.Inputs(); }
    std::vector<MessageText> DestinationSummaries() const { return m_run.DestinationSummaries(); }
    const std::vector<DestinationCopies>& VerifiedCopies() const { return m_run.VerifiedCopies(); }

  Q_SIGNALS:
    // The run's status in the user's language. Emitted after every progress the run made before
    // the status, and before any it makes after.
    void statusChanged(const QString& text);
    // Copying has reached `position` of `max`: the latest position when the main thread gets to
    // it, so positions may be skipped but never go back, and the last one always comes.
    void progressChanged(int position, int max);
    // The same step on the run's own thread, at once: a receiver connected with
    // Qt::DirectConnection runs there before the run goes on to the next row.
    void progressMade(int position, int max);
    // The copy of row `row` of `max` has begun, `fileName` its source: the latest such row when
    // the main thread gets to it, posted as progress is.
    void copyStarted(int row, int max, const QString& fileName);
    // The phase and the bytes of the copying, posted as progressChanged is: the latest when the
    // main thread gets to it.
    void copyProgressChanged(const kadrum::CopyProgress& progress);
    // Whether the target directory may be emptied into the Trash as `plan` says. Unanswered, it
    // stays.
    void clearConfirmationRequested(const kadrum::ClearPlan& plan);

  protected:
    void run() override;

  private:
    void SetStatus(MessageCode status) override;
    void SetProgress(int position, int max) override;
    void SetCopyProgress(const CopyProgress& progress) override;
    bool ConfirmClear(const ClearPlan& plan) override;
    void CopyStarting(int row, int rowCount) override;
    // On the main thread: emits the latest copy begun.
    void DeliverCopyStarted();
    template <typename Emit>
    void EmitOnOwnThread(Emit emit);
    // On the main thread: emits the latest progress and lets the run post the next one.
    void DeliverProgress();
    void DeliverCopyProgress();

    TCopyRun m_run;
    bool m_clearConfirmed = false;  // written and read while the worker waits
    // The latest position and maximum, packed so that they are read together.
    std::atomic<std::uint64_t> m_progress{0};
    // Whether a DeliverProgress call is on its way, which reads m_progress when it runs.
    std::atomic<bool> m_progressPosted{false};
    // The same pair for the row whose copy began last.
    std::atomic<std::uint64_t> m_copyStarted{0};
    std::atomic<bool> m_copyStartedPosted{false};
    // The source of that row, taken on the run's thread while the run holds its rows.
    std::mutex m_copyStartedMutex;
    std::string m_copyStartedFile;
    std::mutex m_copyProgressMutex;
    CopyProgress m_copyProgress;  // the latest, guarded by the mutex
    bool m_copyProgressPosted = false;
};

}  // namespace kadrum
