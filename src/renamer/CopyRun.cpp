#include "renamer/CopyRun.h"

#include <exception>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "base/Exception.h"
#include "renamer/ClearDirectory.h"
#include "renamer/FileOperations.h"
#include "renamer/TargetNames.h"

namespace kadrum {

TCopyRun::TCopyRun(RunInputs inputs, LocaleSnapshot locale, IRunObserver& observer)
    : m_inputs(std::move(inputs)), m_locale(std::move(locale)), m_observer(observer) {}

void TCopyRun::Execute() {
    m_errorMessage.clear();
    try {
        Run();
    } catch (const std::exception& failure) {
        m_errorMessage = failure.what();
    } catch (...) {
        m_errorMessage = "Unknown failure";
    }
}

int TCopyRun::RowCount() const {
    return static_cast<int>(m_inputs.rows.size());
}

void TCopyRun::Run() {
    m_observer.SetStatus("Проверка на конфликты");
    const bool conflict = FindConflict();
    if (!StopRequested() && conflict) {
        if (!m_observer.ConfirmClear()) {
            RequestStop();
            return;
        }
        m_observer.SetStatus("Очистка директории...");
        std::vector<std::string> sources;
        sources.reserve(m_inputs.rows.size());
        for (const TFileInfo& record : m_inputs.rows) {
            sources.push_back(record.FileName);
        }
        ClearDirectory(TargetDirectory(m_inputs), sources);
    }
    m_observer.SetStatus("Переименование...");
    CopyAll();
}

bool TCopyRun::FindConflict() {
    for (int n = 0; !StopRequested() && n < RowCount(); ++n) {
        // Any entry at the name is a conflict, a dangling link too: the copy could not be made.
        if (EntryExists(TargetFileName(m_inputs, n, *m_locale))) {
            return true;
        }
    }
    return false;
}

void TCopyRun::CopyAll() {
    std::set<std::string> directoriesSeen;
    for (int n = 0; !StopRequested() && n < RowCount(); ++n) {
        const std::string& source = m_inputs.rows[static_cast<std::size_t>(n)].FileName;
        const std::string target = TargetFileName(m_inputs, n, *m_locale);
        const std::string directory = DirectoryPart(target);
        if (directoriesSeen.insert(directory).second) {
            ForceDirectories(directory);
            // What an interrupted run into this directory may have left.
            RemoveLeftoverCopies(directory);
        }
        CopyFileExclusive(source, target);
        // The position after row n is n; only the finished window fills the bar.
        m_observer.SetProgress(n, RowCount());
    }
    // The run says it is done only once the copies are on the disk: cards get formatted next.
    if (!directoriesSeen.empty()) {
        SyncFileSystemOf(TargetDirectory(m_inputs));
    }
}

}  // namespace kadrum
