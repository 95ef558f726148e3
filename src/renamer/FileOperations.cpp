/*
 * Holds the file helpers around copying: existence checks, creating missing directories while
 * reporting which were made, a single exclusive copy through a one-file DurableCopyBatch, and
 * naming and clearing temporary copies. NewTemporaryCopyName makes exactly the names that
 * IsLeftoverCopyName accepts, which is what lets RemoveLeftoverCopies find the temporaries a crash
 * left behind.
 */
#include "renamer/FileOperations.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <random>
#include <string_view>
#include <system_error>
#include <vector>

#include "base/OsError.h"
#include "photolist/PathText.h"
#include "renamer/DurableCopyBatch.h"
#include "renamer/FileDescriptor.h"

namespace kadrum {

namespace {

// A temporary name is this prefix and six letters, 19 characters in all; IsLeftoverCopyName checks
// for exactly that length.
constexpr std::string_view leftoverPrefix = ".kadrum-copy-";
constexpr std::size_t leftoverLetters = 6;

}  // namespace

// lstat does not follow a link, so a dangling symbolic link still counts as an entry.
bool EntryExists(const std::string& path) {
    struct stat status {};
    return ::lstat(path.c_str(), &status) == 0;
}

// stat follows links: a dangling link or a directory gives false.
bool FileExists(const std::string& path) {
    struct stat status {};
    return ::stat(path.c_str(), &status) == 0 && !S_ISDIR(status.st_mode);
}

// Walks up from `path` until a level exists or the string is empty. For "/a/b/c" with only "/a"
// present, missing is ["/a/b/c", "/a/b"] and created is ["/a/b", "/a/b/c"].
std::vector<std::string> ForceDirectories(const std::string& path) {
    std::vector<std::string> missing;
    for (std::string level = path; !level.empty() && !EntryExists(level);
         level = DirectoryPart(level)) {
        missing.push_back(level);
    }
    if (missing.empty()) {
        return {};
    }
    std::error_code ignored;
    // Errors are ignored here; the lstat check below decides what is reported as created.
    std::filesystem::create_directories(std::filesystem::path(path), ignored);
    std::vector<std::string> created;
    for (auto level = missing.rbegin(); level != missing.rend(); ++level) {
        struct stat status {};
        if (::lstat(level->c_str(), &status) == 0 && S_ISDIR(status.st_mode)) {
            created.push_back(*level);
        }
    }
    return created;
}

// Add refuses an existing target before writing, and PlaceAll puts the data on disk before the
// name appears.
void CopyFileExclusive(const std::string& source, const std::string& target) {
    DurableCopyBatch copy;
    copy.Add(source, target);
    copy.PlaceAll();
}

std::string NewTemporaryCopyName() {
    static constexpr std::string_view letters =
        "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    // thread_local keeps threads from sharing one generator.
    thread_local std::mt19937 random{std::random_device{}()};
    std::uniform_int_distribution<std::size_t> pick(0, letters.size() - 1);
    std::string name(leftoverPrefix);
    for (std::size_t i = 0; i < leftoverLetters; ++i) {
        name += letters[pick(random)];
    }
    return name;
}

bool IsLeftoverCopyName(std::string_view name) {
    if (name.size() != leftoverPrefix.size() + leftoverLetters ||
        !name.starts_with(leftoverPrefix)) {
        return false;
    }
    return std::all_of(
        name.begin() + static_cast<std::ptrdiff_t>(leftoverPrefix.size()), name.end(), [](char c) {
            return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        });
}

void RemoveLeftoverCopies(const std::string& directory) {
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(directory, error)) {
        struct stat status {};
        const std::string path = entry.path().string();
        // Only regular files are removed, so a link or directory with such a name stays; a
        // directory that cannot be opened ends the loop at once.
        if (IsLeftoverCopyName(entry.path().filename().string()) &&
            ::lstat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode)) {
            ::unlink(path.c_str());
        }
    }
}

void StartReading(const std::string& path) {
    // O_NONBLOCK: opening a pipe must not wait for a writer.
    const FileDescriptor file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    struct stat status {};
    if (file.valid() && ::fstat(file.get(), &status) == 0 && S_ISREG(status.st_mode)) {
        // The kernel's own read-ahead takes over for the rest of a longer file.
        constexpr off_t ahead = off_t{64} << 20;
        ::posix_fadvise(file.get(), 0, ahead, POSIX_FADV_WILLNEED);
    }
}

void SyncDirectory(const std::string& path) {
    const FileDescriptor directory(::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    // The errno from the failed open or fsync goes into the thrown error.
    if (!directory.valid() || ::fsync(directory.get()) != 0) {
        RaiseFileError(MessageCode::DirectoryNotSynced, {path}, errno);
    }
}

}  // namespace kadrum
