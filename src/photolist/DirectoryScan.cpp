#include "photolist/DirectoryScan.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

#include "photolist/MaskMatch.h"
#include "photolist/PathText.h"

namespace kadrum {

namespace {

struct DirectoryId {
    dev_t device;
    ino_t inode;
    bool operator==(const DirectoryId&) const = default;
};

struct ListedEntry {
    std::string name;
    std::string path;
    bool isDirectory;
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

bool IsDirectoryEntry(const dirent& entry, const std::string& path) {
    // The entry type saves a stat for plain files and directories; links and file systems that
    // do not fill it in need one. A link that leads nowhere is no directory.
    switch (entry.d_type) {
        case DT_DIR:
            return true;
        case DT_LNK:
        case DT_UNKNOWN:
            return IsExistingDirectory(path);
        default:
            return false;
    }
}

class TreeScan {
  public:
    TreeScan(const FileMaskList& masks, const AddFileFunction& addFile,
             const StopRequestedFunction& stopRequested)
        : m_masks(masks), m_addFile(addFile), m_stopRequested(stopRequested) {}

    void Scan(const std::string& directory) {
        DirHandle dir(::opendir(directory.c_str()));
        if (!dir) {
            return;
        }
        struct stat status {};
        if (::fstat(::dirfd(dir.get()), &status) != 0) {
            return;
        }
        const DirectoryId id{status.st_dev, status.st_ino};
        if (std::find(m_walkPath.begin(), m_walkPath.end(), id) != m_walkPath.end()) {
            return;
        }

        const std::vector<ListedEntry> entries = List(dir.get(), directory);
        dir.reset();  // a deep tree must not hold a descriptor per level

        for (const std::string& mask : m_masks.Masks()) {
            for (const ListedEntry& entry : entries) {
                ThrowIfStopped(m_stopRequested);
                if (!entry.isDirectory && MatchesMask(entry.name, mask)) {
                    m_addFile(entry.path);
                }
            }
        }

        m_walkPath.push_back(id);
        for (const ListedEntry& entry : entries) {
            ThrowIfStopped(m_stopRequested);
            if (entry.isDirectory) {
                Scan(entry.path);
            }
        }
        m_walkPath.pop_back();
    }

  private:
    // The directory is listed once; every mask then goes through the same listing.
    std::vector<ListedEntry> List(DIR* dir, const std::string& directory) const {
        std::vector<ListedEntry> entries;
        while (const dirent* entry = ::readdir(dir)) {
            ThrowIfStopped(m_stopRequested);
            const std::string_view name = entry->d_name;
            if (name == "." || name == "..") {
                continue;
            }
            std::string path = JoinPath(directory, name);
            const bool isDirectory = IsDirectoryEntry(*entry, path);
            entries.push_back({std::string(name), std::move(path), isDirectory});
        }
        return entries;
    }

    const FileMaskList& m_masks;
    const AddFileFunction& m_addFile;
    const StopRequestedFunction& m_stopRequested;
    std::vector<DirectoryId> m_walkPath;  // the directories from the start down to this one
};

}  // namespace

void ScanDirectory(const std::string& directory, const FileMaskList& masks,
                   const AddFileFunction& addFile, const StopRequestedFunction& stopRequested) {
    TreeScan(masks, addFile, stopRequested).Scan(directory);
}

void AddPaths(std::span<const std::string> paths, const FileMaskList& masks,
              const AddFileFunction& addFile, const StopRequestedFunction& stopRequested) {
    for (const std::string& path : paths) {
        ThrowIfStopped(stopRequested);
        if (IsExistingDirectory(path)) {
            ScanDirectory(path, masks, addFile, stopRequested);
        } else {
            addFile(path);
        }
    }
}

}  // namespace kadrum
