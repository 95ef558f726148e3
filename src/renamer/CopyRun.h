#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "base/Exception.h"
#include "datetime/LocaleDateSettings.h"
#include "renamer/ClearDirectory.h"
#include "renamer/CopyProgress.h"
#include "renamer/DurableCopyBatch.h"
#include "renamer/RunInputs.h"
#include "renamer/TemporaryCopies.h"
#include "renamer/VerifiedCopy.h"

namespace kadrum {

// What a run shows and asks while it lasts. The calls come from the thread that executes the
// run, one at a time; the run goes on when a call returns, ConfirmClear with its answer.
class IRunObserver {
  public:
    virtual ~IRunObserver() = default;
    // CheckingConflicts, ClearingDirectory or Renaming.
    virtual void SetStatus(MessageCode status) = 0;
    virtual void SetProgress(int position, int max) = 0;
    // The copy of row `row` (from 0) of `rowCount` begins; a window names the file it copies.
    virtual void CopyStarting([[maybe_unused]] int row, [[maybe_unused]] int rowCount) {}
    // The phase and the bytes of the copying, now and then while it lasts (at most ten times a
    // second, and whenever the phase changes) and once at its end.
    virtual void SetCopyProgress(const CopyProgress& progress) { static_cast<void>(progress); }
    // Whether the target directory, which already holds some target names (or whose last
    // clearing was cut short), may be emptied into the Trash as `plan` says.
    virtual bool ConfirmClear(const ClearPlan& plan) = 0;
};

// One copy run over a snapshot of its inputs: the conflict check, the question, the clearing and
// the copying, into the target directory and the backup directory when there is one. Execute
// runs on any thread; RequestStop may come from any other.
class TCopyRun {
  public:
    // `calls` replace system calls of the copying for tests (PlacementCalls).
    TCopyRun(RunInputs inputs, LocaleSnapshot locale, IRunObserver& observer,
             PlacementCalls calls = {});

    // Never throws: a failure ends the run with its message in Failure() and ErrorMessage().
    void Execute();

    // Seen before every conflict test, between the entries that clearing moves and between the
    // chunks of every copy; a copy cut short leaves nothing behind.
    void RequestStop() { m_stop.store(true); }
    bool StopRequested() const { return m_stop.load(); }

    // Empty unless a failure ended the run, in Russian. Read it after Execute has returned.
    const std::string& ErrorMessage() const { return m_errorMessage; }
    // The same failure as a message, for a window to translate.
    const MessageText& Failure() const { return m_failure; }

    // How many rows have their copy in place, read after Execute has returned.
    int CopiesInPlace() const { return m_copiesInPlace; }
    // Whether the run got as far as copying: after a stop or a failure there, the user wants to
    // know how far it got (RunSummary).
    bool ReachedCopying() const { return m_reachedCopying; }
    // MessageCode::CopiedSoFar: the copies in place, the rows, the rows left.
    MessageText RunSummary() const;
    // One line a destination, target first: "/media/backup/Фото: скопировано и проверено файлов:
    // 376" (without "и проверено" when copies were not verified). Empty before copying.
    std::vector<MessageText> DestinationSummaries() const;
    // For each destination of a run that got as far as copying, target first, the copies in
    // place and verified, with their sizes, times and hashes (none when verification was off);
    // read after Execute has returned. Rows in place are in every destination.
    const std::vector<DestinationCopies>& VerifiedCopies() const { return m_verifiedCopies; }
    // The start number that continues the numbering in the next run into the same directory,
    // read after Execute has returned: only a complete run gives one (a run over no rows only
    // when its start number is valid).
    const std::optional<std::string>& NextStartNumber() const { return m_nextStartNumber; }

    const RunInputs& Inputs() const { return m_inputs; }
    // The target directory the run copied into, absolute; empty when the inputs name none that is
    // valid. Read after Execute has returned.
    const std::string& TargetDirectoryPath() const { return m_targetDirectory; }

    // From any thread, when the program is about to end at once: removes the temporary copies
    // this run has made and not yet put in place, so that nothing partial stays behind.
    void AbandonTemporaryCopies();

  private:
    void Run();
    // Whether any of `names` is taken; false too when a stop came first.
    bool FindConflict(const std::vector<std::string>& names);
    void CopyAll();
    int RowCount() const;
    // The sizes of the sources and their total; a source that cannot be read counts as empty
    // (its copy fails with the reason).
    void MeasureSources();
    // Tells the observer the phase and the bytes, unless it was told a moment ago.
    void ReportBytes(bool now);
    void KeepVerified(const std::vector<PlacedCopy>& placed);

    RunInputs m_inputs;
    std::string m_targetDirectory;
    PlacementCalls m_calls;
    std::vector<std::string> m_destinations;  // the target directory, then the backup's
    std::vector<std::string> m_targetNames;   // one per row, in row order
    std::vector<std::string> m_backupNames;   // the same below the backup directory, or none
    std::vector<std::uint64_t> m_sizes;       // of the sources, in row order
    std::uint64_t m_bytesTotal = 0;
    CopyCounters m_counters;
    CopyPhase m_phase = CopyPhase::copying;
    std::chrono::steady_clock::time_point m_lastBytesReport{};
    std::vector<DestinationCopies> m_verifiedCopies;
    std::optional<std::string> m_nextStartNumber;
    MessageText m_failure;
    TemporaryCopies m_temporaries;
    int m_copiesInPlace = 0;
    bool m_reachedCopying = false;
    LocaleSnapshot m_locale;
    IRunObserver& m_observer;
    std::atomic<bool> m_stop{false};
    std::string m_errorMessage;
};

}  // namespace kadrum
