#include "photolist/DirectoryScan.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <memory>
#include <utility>
#include <vector>

#include "base/OsError.h"
#include "photolist/MaskMatch.h"
#include "photolist/PathText.h"
#include "photolist/ReadableKinds.h"

namespace kadrum {

namespace {

struct DirectoryId {
    dev_t device;
    ino_t inode;
    bool operator==(const DirectoryId&) const = default;
};

enum class EntryKind { File, Directory, Unknown };

struct ListedEntry {
    std::string name;
    std::string path;
    EntryKind kind;
    int error;  // why the kind is Unknown
};

struct DirCloser {
    void operator()(DIR* dir) const { ::closedir(dir); }
};
using DirHandle = std::unique_ptr<DIR, DirCloser>;

void ThrowIfStopped(const StopRequestedFunction& stopRequested) {
    if (stopRequested && stopRequested()) {
        throw AddCancelled();
    }
}

bool IsExistingDirectory(const std::string& path) {
    struct stat status {};
    return ::stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

// The entry type saves a stat for plain files and directories; links and file systems that do
// not fill it in need one, taken relative to the listed directory so that it works however long
// the path has grown. A link that leads nowhere is a file, as a missing file handed in is.
std::pair<EntryKind, int> KindOfEntry(int directoryFd, const dirent& entry) {
    switch (entry.d_type) {
        case DT_DIR:
            return {EntryKind::Directory, 0};
        case DT_LNK:
        case DT_UNKNOWN:
            break;
        default:
            return {EntryKind::File, 0};
    }
    struct stat status {};
    if (::fstatat(directoryFd, entry.d_name, &status, 0) != 0) {
        const int error = errno;
        return {error == ENOENT ? EntryKind::File : EntryKind::Unknown, error};
    }
    return {S_ISDIR(status.st_mode) ? EntryKind::Directory : EntryKind::File, 0};
}

class TreeScan {
  public:
    TreeScan(const FileMaskList& masks, const AddFileFunction& addFile,
             const StopRequestedFunction& stopRequested,
             const ReportUnreadableFunction& reportUnreadable,
             const ReportSkippedFunction& reportSkipped)
        : m_masks(masks),
          m_addFile(addFile),
          m_stopRequested(stopRequested),
          m_reportUnreadable(reportUnreadable),
          m_reportSkipped(reportSkipped) {}

    void Scan(const std::string& directory) {
        DirHandle dir(::opendir(directory.c_str()));
        if (!dir) {
            Report(MessageCode::FolderNotRead, directory, errno);
            return;
        }
        struct stat status {};
        if (::fstat(::dirfd(dir.get()), &status) != 0) {
            Report(MessageCode::FolderNotRead, directory, errno);
            return;
        }
        const DirectoryId id{status.st_dev, status.st_ino};
        if (std::find(m_walkPath.begin(), m_walkPath.end(), id) != m_walkPath.end()) {
            return;
        }

        const std::vector<ListedEntry> entries = List(dir.get(), directory);
        dir.reset();  // a deep tree must not hold a descriptor per level

        // An entry of unknown kind is handed out where it matches, as a file is; one that no
        // mask takes could hide a whole folder of photos, so it is reported.
        std::vector<bool> matched(entries.size(), false);
        for (const std::string& mask : m_masks.Masks()) {
            for (std::size_t at = 0; at < entries.size(); ++at) {
                ThrowIfStopped(m_stopRequested);
                const ListedEntry& entry = entries[at];
                if (entry.kind != EntryKind::Directory && MatchesMask(entry.name, mask)) {
                    matched[at] = true;
                    m_addFile(entry.path);
                }
            }
        }
        for (std::size_t at = 0; at < entries.size(); ++at) {
            const ListedEntry& entry = entries[at];
            if (matched[at]) {
                continue;
            }
            if (entry.kind == EntryKind::Unknown) {
                Report(MessageCode::ReadFailed, entry.path, entry.error);
            } else if (entry.kind == EntryKind::File && m_reportSkipped &&
                       ReadableKindOf(entry.name)) {
                m_reportSkipped(entry.path);
            }
        }

        m_walkPath.push_back(id);
        for (const ListedEntry& entry : entries) {
            ThrowIfStopped(m_stopRequested);
            if (entry.kind == EntryKind::Directory) {
                Scan(entry.path);
            }
        }
        m_walkPath.pop_back();
    }

  private:
    // The directory is listed once; every mask then goes through the same listing.
    // A listing that breaks off keeps the entries read before, and the folder is reported.
    std::vector<ListedEntry> List(DIR* dir, const std::string& directory) const {
        std::vector<ListedEntry> entries;
        const int fd = ::dirfd(dir);
        for (;;) {
            errno = 0;
            const dirent* entry = ::readdir(dir);
            if (entry == nullptr) {
                if (errno != 0) {
                    Report(MessageCode::FolderNotRead, directory, errno);
                }
                break;
            }
            ThrowIfStopped(m_stopRequested);
            const std::string_view name = entry->d_name;
            if (name == "." || name == "..") {
                continue;
            }
            const auto [kind, error] = KindOfEntry(fd, *entry);
            entries.push_back({std::string(name), JoinPath(directory, name), kind, error});
        }
        return entries;
    }

    void Report(MessageCode code, const std::string& path, int error) const {
        if (m_reportUnreadable) {
            m_reportUnreadable(FileFailure(code, {path}, error));
        }
    }

    const FileMaskList& m_masks;
    const AddFileFunction& m_addFile;
    const StopRequestedFunction& m_stopRequested;
    const ReportUnreadableFunction& m_reportUnreadable;
    const ReportSkippedFunction& m_reportSkipped;
    std::vector<DirectoryId> m_walkPath;  // the directories from the start down to this one
};

}  // namespace

void ScanDirectory(const std::string& directory, const FileMaskList& masks,
                   const AddFileFunction& addFile, const StopRequestedFunction& stopRequested,
                   const ReportUnreadableFunction& reportUnreadable,
                   const ReportSkippedFunction& reportSkipped) {
    TreeScan(masks, addFile, stopRequested, reportUnreadable, reportSkipped).Scan(directory);
}

void AddPaths(std::span<const std::string> paths, const FileMaskList& masks,
              const AddFileFunction& addFile, const StopRequestedFunction& stopRequested,
              const ReportUnreadableFunction& reportUnreadable,
              const ReportSkippedFunction& reportSkipped) {
    for (const std::string& path : paths) {
        ThrowIfStopped(stopRequested);
        if (IsExistingDirectory(path)) {
            ScanDirectory(path, masks, addFile, stopRequested, reportUnreadable, reportSkipped);
        } else {
            addFile(path);
        }
    }
}

}  // namespace kadrum
