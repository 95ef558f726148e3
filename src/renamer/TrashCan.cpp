/*
 * Moves entries into freedesktop.org-style Trash directories. ForPath picks the home Trash when
 * the entry shares the volume and mount of the data home; otherwise it picks the Trash at the top
 * of the entry's mount. Open then holds descriptors to that Trash's files/ and info/. Put claims a
 * name by creating its info file exclusively, then renames the entry into files/ without replacing
 * anything, trying "name", "name.2" and so on. Sync flushes both directories afterwards.
 */
#include "renamer/TrashCan.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>
#include <utility>

#include "base/OsError.h"
#include "renamer/MountTable.h"

namespace kadrum {

namespace {

namespace fs = std::filesystem;

constexpr std::size_t nameLimit = 255;  // NAME_MAX of the file systems we meet
constexpr std::string_view infoSuffix = ".trashinfo";
constexpr unsigned lastNumber = 1000000;

// Makes `directory` (0700) unless it is there; gives why it cannot be this user's own: none
// when it is a real directory, no link, owned by `uid`.
std::optional<MessageText> MakeOwnDirectory(const std::string& directory, unsigned uid) {
    // EEXIST is let through so an existing entry is examined below; lstat, not stat, so a link in
    // its place is refused rather than followed.
    if (::mkdir(directory.c_str(), 0700) != 0 && errno != EEXIST) {
        return OsErrorReason(errno);
    }
    struct stat status {};
    if (::lstat(directory.c_str(), &status) != 0) {
        return OsErrorReason(errno);
    }
    if (S_ISLNK(status.st_mode)) {
        return MessageCode::ReasonSymbolicLink;
    }
    if (!S_ISDIR(status.st_mode)) {
        return MessageCode::ReasonNotDirectory;
    }
    if (status.st_uid != uid) {
        return MessageCode::ReasonOtherOwner;
    }
    return std::nullopt;
}

// Makes `directory` and the directories above it that are missing, each 0700.
void MakeDirectories(const fs::path& directory) {
    fs::path made;
    // Iterating a path gives the root first and an empty part for a trailing separator; both are
    // skipped, so mkdir runs on "/home", then "/home/u", and so on down.
    for (const fs::path& part : directory) {
        made /= part;
        if (part.empty() || made == made.root_path()) {
            continue;
        }
        if (::mkdir(made.c_str(), 0700) != 0 && errno != EEXIST) {
            throw TrashUnavailable(made.string(), OsErrorReason(errno));
        }
    }
}

// The nearest directory at or above `path` that exists, links followed.
fs::path NearestExisting(fs::path path) {
    std::error_code error;
    for (;;) {
        // canonical fails while any part is missing, so the loop climbs parent by parent; once no
        // relative part is left, the path is given as it is.
        const fs::path canonical = fs::canonical(path, error);
        if (!error || !path.has_relative_path()) {
            return error ? path : canonical;
        }
        path = path.parent_path();
    }
}

// True when `path` lies on the volume and the mount that hold `dataHome`: only then does a
// rename take an entry into the home Trash.
bool SharesMountWith(const std::string& path, const std::string& dataHome,
                     const MountTable& mounts) {
    const fs::path existing = NearestExisting(fs::absolute(fs::path(dataHome)).lexically_normal());
    struct stat home {};
    struct stat entry {};
    if (::stat(existing.c_str(), &home) != 0 || ::stat(path.c_str(), &entry) != 0) {
        return false;
    }
    // The device alone does not settle it: one file system can be mounted at several points, so
    // both paths must also have the same mount point.
    return home.st_dev == entry.st_dev &&
           mounts.MountPointOf(existing.string()) == mounts.MountPointOf(path);
}

FileDescriptor OpenPart(int directory, const char* name, const std::string& path) {
    // A link or file in place of files/ or info/ is refused by O_NOFOLLOW and O_DIRECTORY, and
    // later calls work through the descriptor, not the path.
    if (::mkdirat(directory, name, 0700) != 0 && errno != EEXIST) {
        throw TrashUnavailable(path, OsErrorReason(errno));
    }
    FileDescriptor part(::openat(directory, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (!part.valid()) {
        throw TrashUnavailable(path, OsErrorReason(errno));
    }
    return part;
}

// The name in files/ for the `number`th try: "name", "name.2" ... cut short at a character
// boundary when its info file's name would be too long.
std::string TrashName(const std::string& name, unsigned number) {
    // Room is kept for ".trashinfo" and the suffix: for "name.2" the base may keep 255 - 10 - 2 =
    // 243 bytes.
    const std::string suffix = number == 1 ? std::string() : "." + std::to_string(number);
    const std::size_t limit = nameLimit - infoSuffix.size() - suffix.size();
    std::string base = name;
    if (base.size() > limit) {
        std::size_t cut = limit;
        // Steps back over UTF-8 continuation bytes (10xxxxxx) so the cut falls before a
        // character's first byte; base[cut] is the first byte dropped.
        while (cut > 0 && (static_cast<unsigned char>(base[cut]) & 0xC0) == 0x80) {
            --cut;
        }
        base.resize(cut);
    }
    return base + suffix;
}

// 0 or the errno of the failing write.
int WriteAll(int fd, std::string_view text) {
    while (!text.empty()) {
        const ssize_t written = ::write(fd, text.data(), text.size());
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            return errno;
        }
        text.remove_prefix(static_cast<std::size_t>(written));
    }
    return 0;
}

// Renames without ever replacing what is at `to`. Where the file system does not offer that, a
// plain rename after a look: the info file already holds the name against other trashing
// programs. 0 or the errno.
int RenameNoReplace(int fromDirectory, const char* from, int toDirectory, const char* to) {
    if (::renameat2(fromDirectory, from, toDirectory, to, RENAME_NOREPLACE) == 0) {
        return 0;
    }
    // Only these errors mean the flag is unsupported; any other failure, EEXIST among them, is the
    // answer.
    if (errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP) {
        return errno;
    }
    struct stat status {};
    // AT_SYMLINK_NOFOLLOW, so a dangling link at `to` still counts as taken.
    if (::fstatat(toDirectory, to, &status, AT_SYMLINK_NOFOLLOW) == 0) {
        return EEXIST;
    }
    if (errno != ENOENT) {
        return errno;
    }
    return ::renameat(fromDirectory, from, toDirectory, to) == 0 ? 0 : errno;
}

}  // namespace

TrashUnavailable::TrashUnavailable(std::string directory, MessageText reason)
    : Exception(MessageCode::TrashNotMade, {std::move(directory), std::move(reason)}) {}

TrashCan TrashCan::ForPath(const std::string& path, const std::string& dataHome, unsigned uid,
                           const MountTable& mounts) {
    if (!dataHome.empty() && SharesMountWith(path, dataHome, mounts)) {
        // Missing levels are made first, since canonical fails on a path that does not exist.
        const fs::path trash = fs::absolute(fs::path(dataHome)).lexically_normal() / "Trash";
        MakeDirectories(trash);
        std::error_code error;
        const fs::path canonical = fs::canonical(trash, error);
        if (error) {
            throw TrashUnavailable(trash.string(), OsErrorReason(error.value()));
        }
        return Open(canonical.string(), {});
    }
    const std::string top = mounts.MountPointOf(path);
    // For the root mount base is empty, so the names are "/.Trash" and not "//.Trash".
    const std::string base = top == "/" ? std::string() : top;
    // $top/.Trash counts only when it cannot be a trap: a real directory with the sticky bit.
    struct stat shared {};
    if (::lstat((base + "/.Trash").c_str(), &shared) == 0 && S_ISDIR(shared.st_mode) &&
        (shared.st_mode & S_ISVTX) != 0) {
        const std::string own = base + "/.Trash/" + std::to_string(uid);
        // No reason means $top/.Trash/$uid is usable; if it gives a reason or Open fails, the
        // search goes on to $top/.Trash-$uid, and only a failure there is thrown.
        if (!MakeOwnDirectory(own, uid)) {
            try {
                return Open(own, top);
            } catch (const TrashUnavailable&) {
                // the user's own .Trash-$uid follows
            }
        }
    }
    const std::string own = base + "/.Trash-" + std::to_string(uid);
    if (std::optional<MessageText> reason = MakeOwnDirectory(own, uid)) {
        throw TrashUnavailable(own, *std::move(reason));
    }
    return Open(own, top);
}

TrashCan TrashCan::Open(const std::string& directory, const std::string& topDirectory) {
    const FileDescriptor trash(::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!trash.valid()) {
        throw TrashUnavailable(directory, OsErrorReason(errno));
    }
    // The descriptors of files/ and info/ are kept so Put and Sync work through them rather than
    // through paths.
    FileDescriptor files = OpenPart(trash.get(), "files", directory + "/files");
    FileDescriptor info = OpenPart(trash.get(), "info", directory + "/info");
    return TrashCan(directory, topDirectory, std::move(files), std::move(info));
}

std::string TrashCan::HomeTrashPath(const std::string& dataHome) {
    std::error_code error;
    const fs::path trash = fs::absolute(fs::path(dataHome)).lexically_normal() / "Trash";
    // weakly_canonical resolves the part that exists and keeps the rest lexically; on error the
    // normalized absolute path stands.
    const fs::path canonical = fs::weakly_canonical(trash, error);
    return (error ? trash : canonical).string();
}

std::string TrashCan::Put(int parent, const std::string& name, const std::string& path,
                          std::time_t deletionTime) const {
    const std::string info = InfoText(RecordedPath(path), deletionTime);
    for (unsigned number = 1; number <= lastNumber; ++number) {
        const std::string trashName = TrashName(name, number);
        const std::string infoName = trashName + std::string(infoSuffix);
        const std::string infoPath = m_directory + "/info/" + infoName;
        // O_EXCL is what claims a name: EEXIST means another entry or program holds
        // "NAME.trashinfo", so the next number is tried.
        FileDescriptor infoFile(::openat(m_info.get(), infoName.c_str(),
                                         O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                                         0600));
        if (!infoFile.valid()) {
            if (errno == EEXIST) {
                continue;
            }
            RaiseFileError(MessageCode::WriteFailed, {infoPath}, errno);
        }
        int failure = WriteAll(infoFile.get(), info);
        // A failing close counts as a write failure too, the write's own error first; the
        // half-made info file is removed before throwing.
        const int closing = infoFile.close();
        failure = failure != 0 ? failure : closing;
        if (failure != 0) {
            ::unlinkat(m_info.get(), infoName.c_str(), 0);
            RaiseFileError(MessageCode::WriteFailed, {infoPath}, failure);
        }
        // On success the info file stays as the entry's record. When files/ already has the name
        // (EEXIST, or the ENOTEMPTY that renaming onto a non-empty directory can give), the info
        // file is dropped and the next number tried; any other error drops it and throws.
        failure = RenameNoReplace(parent, name.c_str(), m_files.get(), trashName.c_str());
        if (failure == 0) {
            return trashName;
        }
        ::unlinkat(m_info.get(), infoName.c_str(), 0);
        if (failure != EEXIST && failure != ENOTEMPTY) {
            RaiseFileError(MessageCode::TrashMoveFailed, {path, m_directory}, failure);
        }
    }
    RaiseFileError(MessageCode::TrashMoveFailed, {path, m_directory}, EEXIST);
}

void TrashCan::Sync() const {
    // fsync on the directories makes their new entries durable, not only the info files' data.
    if (::fsync(m_files.get()) != 0) {
        RaiseFileError(MessageCode::WriteFailed, {m_directory + "/files"}, errno);
    }
    if (::fsync(m_info.get()) != 0) {
        RaiseFileError(MessageCode::WriteFailed, {m_directory + "/info"}, errno);
    }
}

std::string TrashCan::InfoText(std::string_view recordedPath, std::time_t deletionTime) {
    std::tm local{};
    ::localtime_r(&deletionTime, &local);
    std::array<char, 32> date{};
    // Written as YYYY-MM-DDThh:mm:ss in local time with no zone; the 32-byte buffer holds its 19
    // characters.
    const std::size_t length = std::strftime(date.data(), date.size(), "%Y-%m-%dT%H:%M:%S", &local);
    return "[Trash Info]\nPath=" + EncodePath(recordedPath) +
           "\nDeletionDate=" + std::string(date.data(), length) + "\n";
}

std::string TrashCan::EncodePath(std::string_view path) {
    constexpr std::string_view kept = "-_.!~*'()/";
    constexpr std::string_view digits = "0123456789ABCDEF";
    std::string encoded;
    encoded.reserve(path.size());
    for (const char c : path) {
        const auto byte = static_cast<unsigned char>(c);
        // Letters, digits and the kept marks pass; every other byte becomes %XX in uppercase hex,
        // so a space gives "%20" and a two-byte UTF-8 character two escapes.
        const bool plain = (byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') ||
                           (byte >= '0' && byte <= '9') || kept.find(c) != std::string_view::npos;
        if (plain) {
            encoded.push_back(c);
        } else {
            encoded.push_back('%');
            encoded.push_back(digits[byte >> 4]);
            encoded.push_back(digits[byte & 0x0F]);
        }
    }
    return encoded;
}

std::string TrashCan::RecordedPath(const std::string& path) const {
    if (m_topDirectory.empty()) {
        return path;
    }
    // Strips the mount point and its separator: with top "/media/disk", "/media/disk/a/b.jpg" is
    // recorded as "a/b.jpg"; with top "/", "/a" becomes "a".
    const std::size_t prefix = m_topDirectory == "/" ? 1 : m_topDirectory.size() + 1;
    return path.size() > prefix ? path.substr(prefix) : path;
}

}  // namespace kadrum
