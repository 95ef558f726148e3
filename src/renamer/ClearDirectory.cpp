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
#include <system_error>

#include "base/Exception.h"
#include "renamer/OsError.h"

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

bool HoldsAnyOf(const std::string& directory, const std::vector<std::string>& paths) {
    const fs::path location = EntryLocation(directory);
    return std::any_of(paths.begin(), paths.end(), [&](const std::string& path) {
        return LiesWithin(EntryLocation(path), location);
    });
}

struct DirectoryCloser {
    void operator()(DIR* listing) const { ::closedir(listing); }
};

void RemoveDirectoryAt(int parent, const char* name);

bool IsDirectoryEntry(int directory, const dirent& entry) {
    if (entry.d_type != DT_UNKNOWN) {
        return entry.d_type == DT_DIR;
    }
    struct stat status {};
    return ::fstatat(directory, entry.d_name, &status, AT_SYMLINK_NOFOLLOW) == 0 &&
           S_ISDIR(status.st_mode);
}

// Removes every entry below the open directory `fd`, which the listing takes over.
void RemoveEntries(int fd) {
    const std::unique_ptr<DIR, DirectoryCloser> listing(::fdopendir(fd));
    if (!listing) {
        ::close(fd);
        return;
    }
    const int directory = ::dirfd(listing.get());
    while (const dirent* entry = ::readdir(listing.get())) {
        if (std::strcmp(entry->d_name, ".") == 0 || std::strcmp(entry->d_name, "..") == 0) {
            continue;
        }
        if (IsDirectoryEntry(directory, *entry)) {
            RemoveDirectoryAt(directory, entry->d_name);
        } else if (::unlinkat(directory, entry->d_name, 0) != 0) {
            RaiseOsError(errno);
        }
    }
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

void ClearDirectory(const std::string& directory, const std::vector<std::string>& sourceFiles) {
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

}  // namespace kadrum
