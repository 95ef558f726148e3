#include "renamer/CopyRun.h"

#include <exception>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "base/Exception.h"
#include "photolist/PathText.h"
#include "renamer/BatchPlacer.h"
#include "renamer/ClearDirectory.h"
#include "renamer/DurableCopyBatch.h"
#include "renamer/FileOperations.h"
#include "renamer/TargetLock.h"
#include "renamer/TargetNames.h"

namespace kadrum {

namespace {

// The directory that holds the entry `path`.
std::string ParentDirectory(const std::string& path) {
    const std::string parent = DirectoryPart(path);
    if (!parent.empty()) {
        return parent;
    }
    return path.starts_with('/') ? "/" : ".";
}

}  // namespace

TCopyRun::TCopyRun(RunInputs inputs, LocaleSnapshot locale, IRunObserver& observer)
    : m_inputs(std::move(inputs)), m_locale(std::move(locale)), m_observer(observer) {}

void TCopyRun::Execute() {
    m_errorMessage.clear();
    m_failure = {};
    m_copiesInPlace = 0;
    m_reachedCopying = false;
    m_nextStartNumber.reset();
    m_targetDirectory.clear();
    try {
        Run();
    } catch (const std::exception& failure) {
        m_failure = MessageOf(failure);
    }
    m_errorMessage = m_failure.Filled();
}

MessageText TCopyRun::RunSummary() const {
    return {MessageCode::CopiedSoFar,
            {std::to_string(m_copiesInPlace), std::to_string(RowCount()),
             std::to_string(RowCount() - m_copiesInPlace)}};
}

void TCopyRun::AbandonTemporaryCopies() {
    m_temporaries.RemoveAll();
}

int TCopyRun::RowCount() const {
    return static_cast<int>(m_inputs.rows.size());
}

void TCopyRun::Run() {
    m_observer.SetStatus(MessageCode::CheckingConflicts);
    if (RowCount() == 0) {
        m_observer.SetStatus(MessageCode::Renaming);
        // Nothing to number: a valid start number stays the next one, a wrong one gives none.
        try {
            if (!StopRequested()) {
                m_nextStartNumber = NextStartNumberText(m_inputs);
            }
        } catch (const Exception&) {
            // an empty list copies nothing, so its wrong start number fails nothing either
        }
        return;
    }
    // Every name is made here, once: a wrong start number, directory or template fails before
    // anything on the disk changes.
    m_targetNames = TargetFileNames(m_inputs, *m_locale);
    const std::string targetDirectory = TargetDirectory(m_inputs);
    m_targetDirectory = targetDirectory;
    std::string nextStartNumber = NextStartNumberText(m_inputs);
    // Held until the run ends: a second run into this directory is refused before it starts.
    const TargetLock lock(targetDirectory);
    // A clearing that was cut short left the directory half emptied: ask again before copying.
    const bool cutShort = ClearingWasCutShort(targetDirectory);
    const bool conflict = cutShort || FindConflict();
    if (!StopRequested() && conflict) {
        std::vector<std::string> sources;
        sources.reserve(m_inputs.rows.size());
        for (const TFileInfo& record : m_inputs.rows) {
            sources.push_back(record.FileName);
        }
        // The plan reads the mark of a clearing cut short itself.
        const ClearPlan plan = PlanClear(targetDirectory, sources);
        if (!m_observer.ConfirmClear(plan)) {
            RequestStop();
            return;
        }
        m_observer.SetStatus(MessageCode::ClearingDirectory);
        if (!ClearDirectory(plan, [this] { return StopRequested(); })) {
            return;
        }
    }
    m_observer.SetStatus(MessageCode::Renaming);
    m_reachedCopying = !StopRequested();
    CopyAll();
    if (!StopRequested()) {
        m_nextStartNumber = std::move(nextStartNumber);
    }
}

bool TCopyRun::FindConflict() {
    for (int n = 0; !StopRequested() && n < RowCount(); ++n) {
        // Any entry at the name is a conflict, a dangling link too: the copy could not be made.
        if (EntryExists(m_targetNames[static_cast<std::size_t>(n)])) {
            return true;
        }
    }
    return false;
}

void TCopyRun::CopyAll() {
    // The directories whose entries change: where copies go, and above each one the run made.
    std::set<std::string> directoriesSeen;
    std::set<std::string> directoriesToSync;
    std::exception_ptr failure;
    {
        // Full batches reach the disk and get their names there while the next batch is copied.
        BatchPlacer placer;
        const auto newBatch = [this] {
            return DurableCopyBatch(DurableCopyBatch::defaultLimits, &m_temporaries);
        };
        DurableCopyBatch batch = newBatch();
        try {
            for (int n = 0; !StopRequested() && !placer.Failed() && n < RowCount(); ++n) {
                const std::string& source = m_inputs.rows[static_cast<std::size_t>(n)].FileName;
                const std::string& target = m_targetNames[static_cast<std::size_t>(n)];
                const std::string directory = DirectoryPart(target);
                if (directoriesSeen.insert(directory).second) {
                    for (const std::string& created : ForceDirectories(directory)) {
                        directoriesToSync.insert(ParentDirectory(created));
                    }
                    directoriesToSync.insert(ParentDirectory(target));
                    // What an interrupted run into this directory may have left.
                    RemoveLeftoverCopies(directory);
                }
                m_observer.CopyStarting(n, RowCount());
                // The disk reads the next photo while this one is copied.
                if (n + 1 < RowCount()) {
                    StartReading(m_inputs.rows[static_cast<std::size_t>(n) + 1].FileName);
                }
                if (batch.Add(source, target, [this] { return StopRequested(); }) ==
                    DurableCopyBatch::AddResult::stopped) {
                    break;
                }
                // The copy's data is written: the position after row n is n, and only the
                // finished window fills the bar. The copy gets its name with its batch.
                m_observer.SetProgress(n, RowCount());
                if (batch.Full()) {
                    placer.Hand(std::exchange(batch, newBatch()));
                }
            }
        } catch (...) {
            failure = std::current_exception();
        }
        // A stop or a failure ends the run with every copy written so far in place, as a run
        // that put each copy in place at once would have left it. The copies handed over come
        // first, then those of the last batch, then the row that failed: the earliest failure
        // is the one to tell, and the copies after it go.
        if (std::exception_ptr placing = placer.Finish()) {
            failure = placing;
        } else {
            try {
                batch.PlaceAll();
            } catch (...) {
                failure = std::current_exception();
            }
        }
        m_copiesInPlace = static_cast<int>(placer.Placed() + batch.Placed());
    }
    // The run says it is done only once the copies and their names are on the disk: cards get
    // formatted next.
    for (const std::string& directory : directoriesToSync) {
        try {
            SyncDirectory(directory);
        } catch (...) {
            if (!failure) {
                failure = std::current_exception();
            }
        }
    }
    if (failure) {
        std::rethrow_exception(failure);
    }
}

}  // namespace kadrum
