#include "renamer/ClearDirectory.h"

#include <dirent.h>
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <memory>
#include <set>
#include <string_view>
#include <system_error>
#include <utility>

#include "base/Exception.h"
#include "base/OsError.h"
#include "photolist/PathText.h"
#include "renamer/FileDescriptor.h"
#include "renamer/MountTable.h"
#include "renamer/TrashCan.h"

namespace kadrum {

namespace {

namespace fs = std::filesystem;

constexpr char markName[] = ".kadrum-clearing";

struct FileIdentity {
    dev_t device;
    ino_t inode;
    auto operator<=>(const FileIdentity&) const = default;

    static FileIdentity Of(const struct stat& status) { return {status.st_dev, status.st_ino}; }
};

[[noreturn]] void RaiseChanged(const std::string& directory) {
    throw Exception(MessageCode::ClearedDirectoryChanged, {directory});
}

[[noreturn]] void RaiseReadError(const std::string& path, int code) {
    RaiseFileError(MessageCode::ReadFailed, {path}, code);
}

void SyncDirectory(int fd, const std::string& path) {
    if (::fsync(fd) != 0) {
        RaiseFileError(MessageCode::WriteFailed, {path}, errno);
    }
}

// `path` made absolute and normal, without a trailing '/' unless it is the root.
std::string NormalPath(const fs::path& path) {
    std::error_code error;
    const fs::path absolute = fs::absolute(path, error);
    std::string normal = (error ? path : absolute).lexically_normal().string();
    while (normal.size() > 1 && normal.back() == '/') {
        normal.pop_back();
    }
    return normal;
}

// The path the user named, with "~" standing for the home directory as in the target field.
std::string NamedPath(const std::string& directory, const std::string& home) {
    if (!home.empty() && (directory == "~" || directory.starts_with("~/"))) {
        return NormalPath(home + directory.substr(1));
    }
    return NormalPath(directory);
}

struct DirectoryCloser {
    void operator()(DIR* listing) const { ::closedir(listing); }
};

// The names in the open directory `fd` but "." and "..", sorted. The listing reads through a
// descriptor of its own, which it closes.
std::vector<std::string> ListNames(int fd, const std::string& path) {
    const int own = ::openat(fd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (own < 0) {
        RaiseReadError(path, errno);
    }
    const std::unique_ptr<DIR, DirectoryCloser> listing(::fdopendir(own));
    if (!listing) {
        const int error = errno;
        ::close(own);
        RaiseReadError(path, error);
    }
    std::vector<std::string> names;
    for (;;) {
        errno = 0;
        const dirent* entry = ::readdir(listing.get());
        if (entry == nullptr) {
            if (errno != 0) {
                RaiseReadError(path, errno);
            }
            break;
        }
        const std::string_view name = entry->d_name;
        if (name != "." && name != "..") {
            names.emplace_back(name);
        }
    }
    std::sort(names.begin(), names.end());
    return names;
}

enum class Step {
    Skip,        // do not look inside
    Enter,       // look inside
    EnterMoved,  // look inside a directory that goes to the Trash whole
    Stop,        // end the walk
};

struct WalkEntry {
    int parent;  // the open directory that holds the entry
    const std::string& name;
    const std::string& path;    // canonical: the walk follows no links
    const struct stat& status;  // of the entry itself, not of what a link leads to
    bool top;                   // an entry of the walked directory itself
    bool moved;                 // lies in a directory that goes to the Trash whole
};

// Calls visit(WalkEntry) for the entries below the open directory `root` (canonical path
// `rootPath`), entering those it asks to, links never followed; gives false when it stopped the
// walk. Each directory is read into memory and closed, and the walk climbs back through "..",
// checked to be the directory it came from: so no depth is too deep and at most one directory
// below the root is open. Entries that vanish meanwhile are passed over.
template <typename Visit>
bool WalkTree(int root, const std::string& rootPath, Visit&& visit) {
    struct Level {
        std::string path;
        FileIdentity identity;
        std::vector<std::string> names;
        std::size_t next = 0;
        bool moved = false;
    };
    struct stat rootStatus {};
    if (::fstat(root, &rootStatus) != 0) {
        RaiseReadError(rootPath, errno);
    }
    std::vector<Level> levels;
    levels.push_back({rootPath, FileIdentity::Of(rootStatus), ListNames(root, rootPath)});
    FileDescriptor below;  // the deepest level's directory, unless that is the root
    while (!levels.empty()) {
        const int current = below.valid() ? below.get() : root;
        if (levels.back().next == levels.back().names.size()) {
            levels.pop_back();
            if (levels.size() <= 1) {
                below = FileDescriptor();
                continue;
            }
            FileDescriptor up(::openat(current, "..", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
            struct stat status {};
            if (!up.valid() || ::fstat(up.get(), &status) != 0 ||
                FileIdentity::Of(status) != levels.back().identity) {
                RaiseChanged(levels.back().path);
            }
            below = std::move(up);
            continue;
        }
        Level& level = levels.back();
        const std::string name = level.names[level.next++];
        const std::string path = JoinPath(level.path, name);
        const bool moved = level.moved;
        struct stat status {};
        if (::fstatat(current, name.c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0) {
            if (errno == ENOENT) {
                continue;
            }
            RaiseReadError(path, errno);
        }
        const Step step = visit(WalkEntry{current, name, path, status, levels.size() == 1, moved});
        if (step == Step::Stop) {
            return false;
        }
        if (step == Step::Skip || !S_ISDIR(status.st_mode)) {
            continue;
        }
        FileDescriptor sub(
            ::openat(current, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
        if (!sub.valid()) {
            if (errno == ENOENT) {
                continue;
            }
            RaiseReadError(path, errno);
        }
        struct stat opened {};
        if (::fstat(sub.get(), &opened) != 0 ||
            FileIdentity::Of(opened) != FileIdentity::Of(status)) {
            RaiseChanged(path);
        }
        std::vector<std::string> names = ListNames(sub.get(), path);
        levels.push_back({path, FileIdentity::Of(opened), std::move(names), 0,
                          moved || step == Step::EnterMoved});
        below = std::move(sub);
    }
    return true;
}

// ".Trash" and ".Trash-<uid>" at the top of a volume: the Trash of its users, never cleared.
bool IsVolumeTrashName(std::string_view name) {
    if (name == ".Trash") {
        return true;
    }
    constexpr std::string_view prefix = ".Trash-";
    if (!name.starts_with(prefix) || name.size() == prefix.size()) {
        return false;
    }
    name.remove_prefix(prefix.size());
    return std::all_of(name.begin(), name.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// What a clearing of one directory leaves where it is.
struct Layout {
    std::string directory;  // canonical
    dev_t device = 0;
    bool volumeTop = false;             // its volume's Trash directories stay
    std::set<std::string> mountPoints;  // below the directory: another volume, or a bind mount
    std::set<std::string> passedOver;   // a Trash below the directory
    std::set<std::string> ways;         // directories on the way to those: entered, not moved
};

Layout LayoutOf(const std::string& directory, dev_t device, const MountTable& mounts,
                const std::vector<std::string>& moreMountPoints,
                const std::vector<std::string>& trashDirectories) {
    Layout layout;
    layout.directory = directory;
    layout.device = device;
    layout.volumeTop = mounts.MountPointOf(directory) == directory;
    for (const std::string& mountPoint : mounts.MountPointsBelow(directory)) {
        layout.mountPoints.insert(mountPoint);
    }
    for (const std::string& mountPoint : moreMountPoints) {
        layout.mountPoints.insert(mountPoint);
    }
    for (const std::string& trash : trashDirectories) {
        if (trash != directory && PathLiesWithin(trash, directory)) {
            layout.passedOver.insert(trash);
        }
    }
    for (const auto* held : {&layout.mountPoints, &layout.passedOver}) {
        for (const std::string& path : *held) {
            for (fs::path way = fs::path(path).parent_path();
                 way.string() != directory && PathLiesWithin(way.string(), directory);
                 way = way.parent_path()) {
                layout.ways.insert(way.string());
            }
        }
    }
    return layout;
}

enum class Role { PassOver, Keep, Enter, Move };

Role RoleOf(const Layout& layout, const WalkEntry& entry) {
    if (entry.top &&
        (IsClearingMarkName(entry.name) || (layout.volumeTop && IsVolumeTrashName(entry.name)))) {
        return Role::PassOver;
    }
    if (layout.passedOver.contains(entry.path)) {
        return Role::PassOver;
    }
    if (layout.mountPoints.contains(entry.path) || entry.status.st_dev != layout.device) {
        return Role::Keep;
    }
    if (S_ISDIR(entry.status.st_mode) && layout.ways.contains(entry.path)) {
        return Role::Enter;
    }
    return Role::Move;
}

struct Survey {
    ClearCount count;
    std::vector<std::string> kept;
    bool holdsSource = false;
};

// Counts what a clearing would move and looks for the sources among every entry on its way.
Survey SurveyTree(int root, const Layout& layout, const std::set<FileIdentity>& sources) {
    Survey survey;
    WalkTree(root, layout.directory, [&](const WalkEntry& entry) {
        if (sources.contains(FileIdentity::Of(entry.status))) {
            survey.holdsSource = true;
            return Step::Stop;
        }
        switch (entry.moved ? Role::Move : RoleOf(layout, entry)) {
            case Role::PassOver:
                return Step::Skip;
            case Role::Keep:
                survey.kept.push_back(entry.path);
                return Step::Skip;
            case Role::Enter:
                return Step::Enter;
            case Role::Move:
                break;
        }
        if (!S_ISDIR(entry.status.st_mode)) {
            ++survey.count.files;
            return Step::Skip;
        }
        ++survey.count.directories;
        // A directory of another volume inside one that moves goes along unlisted.
        return entry.status.st_dev == layout.device ? Step::EnterMoved : Step::Skip;
    });
    return survey;
}

// Where the entry named by `path` lives: its parent directory resolved through links, its own
// name kept, since a clearing moves a link itself and not what it leads to.
std::string EntryLocation(const std::string& path) {
    const fs::path entry = NormalPath(path);
    std::error_code error;
    const fs::path parent = fs::weakly_canonical(entry.parent_path(), error);
    return error ? entry.string() : (parent / entry.filename()).string();
}

// True when a source's path leads into the directory, by its own entry or where it points.
bool PathsReach(const std::string& named, const std::string& resolved,
                const std::vector<std::string>& sources) {
    return std::any_of(sources.begin(), sources.end(), [&](const std::string& source) {
        if (source.empty()) {
            return false;
        }
        const std::string location = EntryLocation(source);
        if (PathLiesWithin(location, named) || PathLiesWithin(location, resolved)) {
            return true;
        }
        std::error_code error;
        const fs::path target = fs::weakly_canonical(fs::path(NormalPath(source)), error);
        return !error && PathLiesWithin(target.string(), resolved);
    });
}

// What each source is on the disk, links followed; sources that do not exist have none.
std::set<FileIdentity> IdentitiesOf(const std::vector<std::string>& paths) {
    std::set<FileIdentity> identities;
    for (const std::string& path : paths) {
        struct stat status {};
        if (!path.empty() && ::stat(path.c_str(), &status) == 0) {
            identities.insert(FileIdentity::Of(status));
        }
    }
    return identities;
}

// True for the root and for the home directory and every directory above it, compared by path
// (as named, and links followed) and by identity (bind mounts, hard-to-spell paths).
bool IsRootOrAboveHome(const std::string& named, const std::string& resolved, FileIdentity identity,
                       const std::string& home) {
    if (resolved == "/" || named == "/") {
        return true;
    }
    if (home.empty()) {
        return false;
    }
    const std::string homePath = NormalPath(home);
    std::error_code error;
    const fs::path homeResolved = fs::weakly_canonical(fs::path(homePath), error);
    if (PathLiesWithin(homePath, named) || PathLiesWithin(homePath, resolved) ||
        (!error && PathLiesWithin(NormalPath(homeResolved), resolved))) {
        return true;
    }
    FileDescriptor directory(::open(homePath.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    while (directory.valid()) {
        struct stat status {};
        if (::fstat(directory.get(), &status) != 0) {
            break;
        }
        if (FileIdentity::Of(status) == identity) {
            return true;
        }
        FileDescriptor up(::openat(directory.get(), "..", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        struct stat upStatus {};
        if (!up.valid() || ::fstat(up.get(), &upStatus) != 0 ||
            FileIdentity::Of(upStatus) == FileIdentity::Of(status)) {
            break;  // the root is its own parent
        }
        directory = std::move(up);
    }
    return false;
}

// True when `resolved` is a Trash or lies in one: the home Trash, or one at its volume's top.
bool LiesInTrash(const std::string& resolved, const std::string& homeTrash,
                 const std::string& top) {
    if (!homeTrash.empty() && PathLiesWithin(resolved, homeTrash)) {
        return true;
    }
    if (resolved == top || !PathLiesWithin(resolved, top)) {
        return false;
    }
    const std::string_view below =
        std::string_view(resolved).substr(top == "/" ? 1 : top.size() + 1);
    return IsVolumeTrashName(below.substr(0, below.find('/')));
}

}  // namespace

ClearEnvironment ClearEnvironment::FromProcess() {
    ClearEnvironment environment;
    environment.uid = ::getuid();
    if (const char* home = std::getenv("HOME"); home != nullptr && home[0] != '\0') {
        environment.home = home;
    } else {
        // Without HOME the home directory is still known: the one of the user's account.
        std::vector<char> buffer(16384);
        passwd entry{};
        passwd* found = nullptr;
        if (::getpwuid_r(environment.uid, &entry, buffer.data(), buffer.size(), &found) == 0 &&
            found != nullptr && found->pw_dir != nullptr) {
            environment.home = found->pw_dir;
        }
    }
    // A relative XDG_DATA_HOME is invalid and ignored.
    if (const char* data = std::getenv("XDG_DATA_HOME"); data != nullptr && data[0] == '/') {
        environment.dataHome = data;
    } else if (!environment.home.empty()) {
        environment.dataHome = environment.home + "/.local/share";
    }
    return environment;
}

ClearPlan PlanClear(const std::string& directory, const std::vector<std::string>& sourceFiles,
                    const ClearEnvironment& environment) {
    if (directory.empty()) {
        throw Exception(MessageCode::TargetDirectoryMissing);
    }
    const std::string named = NamedPath(directory, environment.home);
    const MessageText aboveHome{MessageCode::ClearingRootOrHome, {named}};
    // By name first: a directory above the home is refused even where it cannot be resolved.
    if (named == "/" ||
        (!environment.home.empty() && PathLiesWithin(NormalPath(environment.home), named))) {
        throw Exception(aboveHome);
    }
    std::error_code error;
    const fs::path canonical = fs::canonical(fs::path(named), error);
    if (error) {
        RaiseReadError(named, error.value());
    }
    const std::string resolved = canonical.string();
    const FileDescriptor root(
        ::open(resolved.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (!root.valid()) {
        if (errno == ENOTDIR) {
            throw Exception(MessageCode::ClearingNotDirectory, {named});
        }
        RaiseReadError(named, errno);
    }
    struct stat rootStatus {};
    if (::fstat(root.get(), &rootStatus) != 0) {
        RaiseReadError(named, errno);
    }
    if (IsRootOrAboveHome(named, resolved, FileIdentity::Of(rootStatus), environment.home)) {
        throw Exception(aboveHome);
    }
    const MessageText holdsSources{MessageCode::ClearingSources, {named}};
    if (PathsReach(named, resolved, sourceFiles)) {
        throw Exception(holdsSources);
    }
    const MountTable mounts = MountTable::Read();
    const std::string homeTrash = environment.dataHome.empty()
                                      ? std::string()
                                      : TrashCan::HomeTrashPath(environment.dataHome);
    if (LiesInTrash(resolved, homeTrash, mounts.MountPointOf(resolved))) {
        throw Exception(MessageCode::ClearingTrash, {named});
    }
    const std::set<FileIdentity> sources = IdentitiesOf(sourceFiles);
    const Layout layout = LayoutOf(resolved, rootStatus.st_dev, mounts, {}, {homeTrash});
    Survey survey = SurveyTree(root.get(), layout, sources);
    if (survey.holdsSource || sources.contains(FileIdentity::Of(rootStatus))) {
        throw Exception(holdsSources);
    }
    // Making the Trash now is the one sure test that it can be made; an empty Trash is no harm
    // when the user then declines.
    const TrashCan trash = [&] {
        try {
            return TrashCan::ForPath(resolved, environment.dataHome, environment.uid, mounts);
        } catch (const TrashUnavailable& failure) {
            throw Exception(MessageCode::ClearingWithoutTrash,
                            {named, failure.Directory(), failure.Reason()});
        }
    }();
    ClearPlan plan;
    plan.directory = named;
    plan.resolvedDirectory = resolved;
    plan.count = survey.count;
    plan.kept = std::move(survey.kept);
    plan.trashDirectory = trash.Directory();
    plan.trashTopDirectory = trash.TopDirectory();
    plan.cutShort = ClearingWasCutShort(resolved);
    plan.device = static_cast<std::uint64_t>(rootStatus.st_dev);
    plan.inode = static_cast<std::uint64_t>(rootStatus.st_ino);
    return plan;
}

bool ClearDirectory(const ClearPlan& plan, const std::function<bool()>& stopRequested) {
    const std::string& directory = plan.resolvedDirectory;
    const FileDescriptor root(
        ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (!root.valid()) {
        RaiseReadError(directory, errno);
    }
    struct stat status {};
    if (::fstat(root.get(), &status) != 0) {
        RaiseReadError(directory, errno);
    }
    if ((plan.device != 0 || plan.inode != 0) &&
        (static_cast<std::uint64_t>(status.st_dev) != plan.device ||
         static_cast<std::uint64_t>(status.st_ino) != plan.inode)) {
        RaiseChanged(directory);
    }
    const TrashCan trash = TrashCan::Open(plan.trashDirectory, plan.trashTopDirectory);
    // Mounts made since the plan stay as well.
    const MountTable mounts = MountTable::Read();
    const Layout layout =
        LayoutOf(directory, status.st_dev, mounts, plan.kept, {plan.trashDirectory});

    const std::string mark = JoinPath(directory, markName);
    {
        FileDescriptor markFile(
            ::openat(root.get(), markName, O_WRONLY | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600));
        if (!markFile.valid()) {
            RaiseFileError(MessageCode::WriteFailed, {mark}, errno);
        }
    }
    // The mark is on the disk before the first entry leaves.
    SyncDirectory(root.get(), directory);

    const std::time_t now = std::time(nullptr);
    const bool finished = WalkTree(root.get(), directory, [&](const WalkEntry& entry) {
        switch (RoleOf(layout, entry)) {
            case Role::PassOver:
            case Role::Keep:
                return Step::Skip;
            case Role::Enter:
                return Step::Enter;
            case Role::Move:
                break;
        }
        if (stopRequested && stopRequested()) {
            return Step::Stop;
        }
        trash.Put(entry.parent, entry.name, entry.path, now);
        return Step::Skip;
    });
    if (!finished) {
        return false;
    }
    trash.Sync();
    SyncDirectory(root.get(), directory);
    if (::unlinkat(root.get(), markName, 0) != 0) {
        RaiseFileError(MessageCode::RemoveFailed, {mark}, errno);
    }
    SyncDirectory(root.get(), directory);
    return true;
}

bool ClearingWasCutShort(const std::string& directory) {
    if (directory.empty()) {
        return false;
    }
    struct stat status {};
    return ::lstat(JoinPath(NormalPath(directory), markName).c_str(), &status) == 0;
}

bool IsClearingMarkName(const std::string& name) {
    return name == markName;
}

}  // namespace kadrum
