#include "renamer/ClearDirectory.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <memory>
#include <set>
#include <system_error>

#include "base/Exception.h"
#include "base/OsError.h"

namespace kadrum {

namespace {

namespace fs = std::filesystem;

std::size_t CharacterCount(const std::string& text) {
    return static_cast<std::size_t>(std::count_if(text.begin(), text.end(), [](char c) {
        return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    }));
}

bool TooShortToClear(const std::string& directory) {
    return directory.empty() || directory == "/" || directory == "\\" ||
           CharacterCount(directory) < 4;
}

// Where the entry named by `path` lives: its parent directory resolved through links, its own
// name kept, since clearing removes a link itself and not what it points to. A path that no
// longer exists is taken lexically.
fs::path EntryLocation(const std::string& path) {
    std::error_code error;
    fs::path entry = fs::absolute(fs::path(path), error).lexically_normal();
    if (error) {
        entry = fs::path(path).lexically_normal();
    }
    if (!entry.has_filename() && entry.has_relative_path()) {
        entry = entry.parent_path();
    }
    const fs::path parent = fs::weakly_canonical(entry.parent_path(), error);
    return error ? entry : parent / entry.filename();
}

struct DirectoryCloser {
    void operator()(DIR* listing) const { ::closedir(listing); }
};

bool LiesWithin(const fs::path& entry, const fs::path& directory) {
    auto entryPart = entry.begin();
    for (const fs::path& part : directory) {
        if (part.empty()) {
            continue;  // the trailing empty element of "dir/"
        }
        if (entryPart == entry.end() || *entryPart != part) {
            return false;
        }
        ++entryPart;
    }
    return true;
}

struct FileIdentity {
    dev_t device;
    ino_t inode;
    auto operator<=>(const FileIdentity&) const = default;
};

// What each source is on the disk, links followed; sources that do not exist have none.
std::set<FileIdentity> IdentitiesOf(const std::vector<std::string>& paths) {
    std::set<FileIdentity> identities;
    for (const std::string& path : paths) {
        struct stat status {};
        if (::stat(path.c_str(), &status) == 0) {
            identities.insert({status.st_dev, status.st_ino});
        }
    }
    return identities;
}

// True when an entry of the tree below the open directory `fd` is one of `sources`; the tree
// is walked as clearing would walk it, links not followed.
bool TreeHoldsAnyOf(int fd, const std::set<FileIdentity>& sources, int depth = 0) {
    const int own = ::dup(fd);
    if (own < 0) {
        return false;
    }
    const std::unique_ptr<DIR, DirectoryCloser> listing(::fdopendir(own));
    if (!listing) {
        ::close(own);
        return false;
    }
    const int directory = ::dirfd(listing.get());
    while (const dirent* entry = ::readdir(listing.get())) {
        if (std::strcmp(entry->d_name, ".") == 0 || std::strcmp(entry->d_name, "..") == 0) {
            continue;
        }
        struct stat status {};
        if (::fstatat(directory, entry->d_name, &status, AT_SYMLINK_NOFOLLOW) != 0) {
            continue;
        }
        if (sources.contains({status.st_dev, status.st_ino})) {
            return true;
        }
        if (S_ISDIR(status.st_mode) && depth < 256) {
            const int sub =
                ::openat(directory, entry->d_name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
            if (sub >= 0) {
                const bool held = TreeHoldsAnyOf(sub, sources, depth + 1);
                ::close(sub);
                if (held) {
                    return true;
                }
            }
        }
    }
    return false;
}

// Whether clearing `directory` would delete a source: by the path of the source's own entry,
// by the canonical path it leads to (a link into the target), and by device and inode against
// every entry of the tree (a hard link, a bind mount, a path that names the tree otherwise).
bool HoldsAnyOf(const std::string& directory, const std::vector<std::string>& paths) {
    const fs::path location = EntryLocation(directory);
    std::error_code error;
    const fs::path canonicalLocation = fs::weakly_canonical(location, error);
    const bool byPath = std::any_of(paths.begin(), paths.end(), [&](const std::string& path) {
        if (LiesWithin(EntryLocation(path), location)) {
            return true;
        }
        std::error_code pathError;
        const fs::path target = fs::weakly_canonical(fs::path(path), pathError);
        return !pathError && !error && LiesWithin(target, canonicalLocation);
    });
    if (byPath) {
        return true;
    }
    const std::set<FileIdentity> sources = IdentitiesOf(paths);
    struct stat status {};
    if (sources.empty() || ::lstat(directory.c_str(), &status) != 0 || !S_ISDIR(status.st_mode)) {
        return false;  // a link as the target is removed as a link, nothing below it
    }
    if (sources.contains({status.st_dev, status.st_ino})) {
        return true;
    }
    const int fd = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    const bool held = TreeHoldsAnyOf(fd, sources);
    ::close(fd);
    return held;
}

bool IsDirectoryEntry(int directory, const dirent& entry) {
    if (entry.d_type != DT_UNKNOWN) {
        return entry.d_type == DT_DIR;
    }
    struct stat status {};
    return ::fstatat(directory, entry.d_name, &status, AT_SYMLINK_NOFOLLOW) == 0 &&
           S_ISDIR(status.st_mode);
}

// Calls visit(directory, entry) for each entry of the open directory `fd` but "." and "..";
// the listing takes `fd` over.
template <typename Visit>
void ForEachEntry(int fd, Visit visit) {
    const std::unique_ptr<DIR, DirectoryCloser> listing(::fdopendir(fd));
    if (!listing) {
        ::close(fd);
        return;
    }
    const int directory = ::dirfd(listing.get());
    while (const dirent* entry = ::readdir(listing.get())) {
        if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0) {
            visit(directory, *entry);
        }
    }
}

// Counts the entries below the open directory `fd`, which the count takes over.
void CountEntriesBelow(int fd, ClearCount& count, int depth) {
    ForEachEntry(fd, [&count, depth](int directory, const dirent& entry) {
        if (!IsDirectoryEntry(directory, entry)) {
            ++count.files;
            return;
        }
        ++count.directories;
        if (depth < 256) {
            const int sub =
                ::openat(directory, entry.d_name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
            if (sub >= 0) {
                CountEntriesBelow(sub, count, depth + 1);
            }
        }
    });
}

void RemoveDirectoryAt(int parent, const char* name);

// Removes every entry below the open directory `fd`, which the removal takes over.
void RemoveEntries(int fd) {
    ForEachEntry(fd, [](int directory, const dirent& entry) {
        if (IsDirectoryEntry(directory, entry)) {
            RemoveDirectoryAt(directory, entry.d_name);
        } else if (::unlinkat(directory, entry.d_name, 0) != 0) {
            RaiseOsError(errno);
        }
    });
}

void RemoveDirectoryAt(int parent, const char* name) {
    // O_NOFOLLOW: a directory swapped for a link meanwhile is not entered.
    const int fd = ::openat(parent, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd >= 0) {
        RemoveEntries(fd);
    }
    if (::unlinkat(parent, name, AT_REMOVEDIR) != 0) {
        RaiseOsError(errno);
    }
}

bool IsSymbolicLink(const std::string& path) {
    struct stat status {};
    return ::lstat(path.c_str(), &status) == 0 && S_ISLNK(status.st_mode);
}

}  // namespace

namespace {
ClearCount CountEntriesToClearOld(const std::string& directory) {
    ClearCount count;
    if (IsSymbolicLink(directory)) {
        count.files = 1;
        return count;
    }
    const int fd = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd >= 0) {
        CountEntriesBelow(fd, count, 0);
    }
    return count;
}

void ClearDirectoryOld(const std::string& directory, const std::vector<std::string>& sourceFiles) {
    if (TooShortToClear(directory)) {
        throw Exception("Can't clear directory \"" + directory + "\"");
    }
    if (HoldsAnyOf(directory, sourceFiles)) {
        throw Exception("Can't clear directory \"" + directory +
                        "\": it holds source files of the list");
    }
    if (IsSymbolicLink(directory)) {
        if (::unlink(directory.c_str()) != 0) {
            RaiseOsError(errno);
        }
        return;
    }
    RemoveDirectoryAt(AT_FDCWD, directory.c_str());
}

}  // namespace

ClearEnvironment ClearEnvironment::FromProcess() {
    return {};
}

ClearPlan PlanClear(const std::string& directory, const std::vector<std::string>& sourceFiles,
                    const ClearEnvironment&) {
    if (TooShortToClear(directory) || HoldsAnyOf(directory, sourceFiles)) {
        throw Exception("Can't clear directory \"" + directory + "\"");
    }
    ClearPlan plan;
    plan.directory = directory;
    plan.resolvedDirectory = directory;
    plan.count = CountEntriesToClearOld(directory);
    return plan;
}

bool ClearDirectory(const ClearPlan& plan, const std::function<bool()>&) {
    ClearDirectoryOld(plan.directory, {});
    return true;
}

bool ClearingWasCutShort(const std::string&) {
    return false;
}

bool IsClearingMarkName(const std::string&) {
    return false;
}

}  // namespace kadrum
