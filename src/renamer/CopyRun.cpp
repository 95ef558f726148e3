#include "renamer/CopyRun.h"

#include <sys/stat.h>

#include <algorithm>
#include <exception>
#include <numeric>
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
#include "renamer/FreeSpace.h"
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

TCopyRun::TCopyRun(RunInputs inputs, LocaleSnapshot locale, IRunObserver& observer,
                   PlacementCalls calls)
    : m_inputs(std::move(inputs)),
      m_calls(std::move(calls)),
      m_locale(std::move(locale)),
      m_observer(observer) {}

void TCopyRun::Execute() {
    m_errorMessage.clear();
    m_failure = {};
    m_copiesInPlace = 0;
    m_reachedCopying = false;
    m_nextStartNumber.reset();
    m_targetDirectory.clear();
    m_verifiedCopies.clear();
    m_counters.copied = 0;
    m_counters.verified = 0;
    m_phase = CopyPhase::copying;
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

std::vector<MessageText> TCopyRun::DestinationSummaries() const {
    std::vector<MessageText> lines;
    if (!m_reachedCopying) {
        return lines;
    }
    for (std::size_t index = 0; index < m_destinations.size(); ++index) {
        if (m_inputs.verifyCopies) {
            lines.push_back(
                {MessageCode::DestinationCopiedAndVerified,
                 {m_destinations[index], std::to_string(index < m_verifiedCopies.size()
                                                            ? m_verifiedCopies[index].copies.size()
                                                            : 0)}});
        } else {
            lines.push_back({MessageCode::DestinationCopied,
                             {m_destinations[index], std::to_string(m_copiesInPlace)}});
        }
    }
    return lines;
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
    const std::string backupDirectory = BackupDirectory(m_inputs);
    std::string nextStartNumber = NextStartNumberText(m_inputs);
    m_destinations = {targetDirectory};
    m_backupNames.clear();
    if (!backupDirectory.empty()) {
        m_destinations.push_back(backupDirectory);
        for (const std::string& name : m_targetNames) {
            m_backupNames.push_back(BackupFileName(name, targetDirectory, backupDirectory));
        }
    }
    // Held until the run ends: a second run into either directory is refused before it starts.
    const TargetLock lock(targetDirectory);
    std::optional<TargetLock> backupLock;
    if (!backupDirectory.empty()) {
        backupLock.emplace(backupDirectory);
    }
    // The backup is never cleared: a name taken there stops the run before anything changes.
    if (!m_backupNames.empty() && FindConflict(m_backupNames)) {
        throw Exception(MessageText{MessageCode::BackupHoldsNames, {backupDirectory}});
    }
    MeasureSources();
    if (!StopRequested()) {
        RefuseShortSpace(MeasureSpace(m_destinations, m_sizes));
    }
    // A clearing that was cut short left the directory half emptied: ask again before copying.
    const bool cutShort = ClearingWasCutShort(targetDirectory);
    const bool conflict = cutShort || FindConflict(m_targetNames);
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

void TCopyRun::MeasureSources() {
    m_sizes.clear();
    for (const TFileInfo& record : m_inputs.rows) {
        struct stat status {};
        m_sizes.push_back(::stat(record.FileName.c_str(), &status) == 0 && S_ISREG(status.st_mode)
                              ? static_cast<std::uint64_t>(status.st_size)
                              : 0);
    }
    m_bytesTotal = std::accumulate(m_sizes.begin(), m_sizes.end(), std::uint64_t{0});
}

void TCopyRun::ReportBytes(bool now) {
    const auto time = std::chrono::steady_clock::now();
    if (!now && time - m_lastBytesReport < std::chrono::milliseconds(100)) {
        return;
    }
    m_lastBytesReport = time;
    const std::uint64_t done =
        m_phase == CopyPhase::copying
            ? m_counters.copied.load()
            : m_counters.verified.load() / std::max<std::size_t>(m_destinations.size(), 1);
    m_observer.SetCopyProgress({m_phase, std::min(done, m_bytesTotal), m_bytesTotal});
}

void TCopyRun::KeepVerified(const std::vector<PlacedCopy>& placed) {
    for (const PlacedCopy& copy : placed) {
        if (!copy.xxh64) {
            continue;
        }
        for (std::size_t index = 0; index < copy.outputs.size() && index < m_verifiedCopies.size();
             ++index) {
            const PlacedCopy::Output& output = copy.outputs[index];
            const std::string& directory = m_verifiedCopies[index].directory;
            // Every target name is its directory, "/" and the name below it.
            m_verifiedCopies[index].copies.push_back(
                {.relativePath = output.target.substr(directory.size() + 1),
                 .size = output.size,
                 .modified = output.modified,
                 .xxh64 = *copy.xxh64});
        }
    }
}

bool TCopyRun::FindConflict(const std::vector<std::string>& names) {
    for (std::size_t n = 0; !StopRequested() && n < names.size(); ++n) {
        // Any entry at the name is a conflict, a dangling link too: the copy could not be made.
        if (EntryExists(names[n])) {
            return !StopRequested();
        }
    }
    return false;
}

void TCopyRun::CopyAll() {
    const bool verify = m_inputs.verifyCopies;
    m_verifiedCopies.clear();
    for (std::size_t index = 0; index < m_destinations.size(); ++index) {
        m_verifiedCopies.push_back(
            {.directory = m_destinations[index], .backup = index > 0, .copies = {}});
    }
    ReportBytes(true);
    // The directories whose entries change: where copies go, and above each one the run made.
    std::set<std::string> directoriesSeen;
    std::set<std::string> directoriesToSync;
    std::exception_ptr failure;
    {
        // Full batches reach the disk, are read back and get their names there while the next
        // batch is copied.
        BatchPlacer placer;
        const auto newBatch = [this, verify] {
            return DurableCopyBatch(DurableCopyBatch::defaultLimits, &m_temporaries, m_calls,
                                    verify, &m_counters);
        };
        // Between the steps of a copy: the stop test, and a look at how far the bytes got.
        const auto betweenSteps = [this] {
            ReportBytes(false);
            return StopRequested();
        };
        const auto whileWaiting = [this] { ReportBytes(false); };
        DurableCopyBatch batch = newBatch();
        try {
            for (int n = 0; !StopRequested() && !placer.Failed() && n < RowCount(); ++n) {
                const auto row = static_cast<std::size_t>(n);
                const std::string& source = m_inputs.rows[row].FileName;
                std::vector<std::string> targets{m_targetNames[row]};
                if (!m_backupNames.empty()) {
                    targets.push_back(m_backupNames[row]);
                }
                for (const std::string& target : targets) {
                    const std::string directory = DirectoryPart(target);
                    if (directoriesSeen.insert(directory).second) {
                        for (const std::string& created : ForceDirectories(directory)) {
                            directoriesToSync.insert(ParentDirectory(created));
                        }
                        directoriesToSync.insert(ParentDirectory(target));
                        // What an interrupted run into this directory may have left.
                        RemoveLeftoverCopies(directory);
                    }
                }
                m_observer.CopyStarting(n, RowCount());
                // The disk reads the next photo while this one is copied.
                if (n + 1 < RowCount()) {
                    StartReading(m_inputs.rows[row + 1].FileName);
                }
                if (batch.Add(source, targets, betweenSteps) ==
                    DurableCopyBatch::AddResult::stopped) {
                    break;
                }
                // The copy's data is written: the position after row n is n, and only the
                // finished window fills the bar. The copy gets its name with its batch.
                m_observer.SetProgress(n, RowCount());
                ReportBytes(false);
                if (batch.Full()) {
                    placer.Hand(std::exchange(batch, newBatch()), whileWaiting);
                }
            }
        } catch (...) {
            failure = std::current_exception();
        }
        // The copying has got as far as it goes; what is left is the reading back.
        ReportBytes(true);
        if (verify) {
            m_phase = CopyPhase::verifying;
            ReportBytes(true);
        }
        // A stop or a failure ends the run with every copy written so far in place, as a run
        // that put each copy in place at once would have left it. The copies handed over come
        // first, then those of the last batch, then the row that failed: the earliest failure
        // is the one to tell, and the copies after it go.
        if (std::exception_ptr placing = placer.Finish(whileWaiting)) {
            failure = placing;
        } else {
            try {
                batch.PlaceAll(whileWaiting);
            } catch (...) {
                failure = std::current_exception();
            }
        }
        m_copiesInPlace = static_cast<int>(placer.Placed() + batch.Placed());
        KeepVerified(placer.TakePlacedCopies());
        KeepVerified(batch.TakePlacedCopies());
        ReportBytes(true);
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
