#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace kadrum {

struct ClearCount {
    std::size_t files = 0;        // every entry that is no directory: links, devices, pipes too
    std::size_t directories = 0;  // below the cleared directory, which is not counted itself
    bool operator==(const ClearCount&) const = default;
};

// Where the desktop keeps its Trash and which directories a clearing must never touch; read from
// the environment by default, set by tests.
struct ClearEnvironment {
    std::string home;      // $HOME
    std::string dataHome;  // $XDG_DATA_HOME, else $HOME/.local/share
    unsigned uid = 0;      // the user whose Trash takes the entries

    static ClearEnvironment FromProcess();
};

// What clearing a target directory will do, worked out before the user is asked.
struct ClearPlan {
    std::string directory;          // absolute, as the user named it
    std::string resolvedDirectory;  // the directory itself, links followed: what is emptied
    ClearCount count;               // what goes to the Trash
    // Absolute paths of the mount points inside the directory: they and the directories on the
    // way to them stay, since moving them would carry another volume into the Trash.
    std::vector<std::string> kept;
    std::string trashDirectory;  // the Trash the entries go to (its files/ and info/ inside)
    // Empty for the home Trash; else the top of the volume, which the paths in the Trash's info
    // files are relative to.
    std::string trashTopDirectory;
    bool cutShort = false;  // an earlier clearing of this directory was cut short
    // What resolvedDirectory was when planned; a clearing refuses a directory swapped since.
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
};

// Works out the plan for emptying `directory` into the Trash of its volume. Throws
// kadrum::Exception, with a message that names the path, when the directory must not be
// cleared: the root, the home directory or any directory above it, a directory that holds a
// source file or is reached by one's path (at any depth, through links, hard links and bind
// mounts alike), and a directory whose volume has no Trash we can use. Nothing is changed but
// for the Trash's own directories, made when missing: making them is the one sure test.
ClearPlan PlanClear(const std::string& directory, const std::vector<std::string>& sourceFiles,
                    const ClearEnvironment& environment = ClearEnvironment::FromProcess());

// Moves every entry of the plan's directory into the Trash as the freedesktop.org desktops keep
// it (a .trashinfo file per entry, so that a file manager can restore it), and keeps
// the directory itself, its mount points and the directories leading to them. Marks the
// directory while it works (ClearingWasCutShort). Polls `stopRequested` between entries and
// returns false when it stopped; what was moved stays in the Trash. Throws kadrum::Exception
// naming the entry that could not be moved; nothing is ever deleted for good.
bool ClearDirectory(const ClearPlan& plan, const std::function<bool()>& stopRequested = {});

// True when `directory` holds the mark of a clearing that did not finish (a crash, a stop).
bool ClearingWasCutShort(const std::string& directory);

// True for the name of that mark, which listings, conflict checks and manifests pass over.
bool IsClearingMarkName(const std::string& name);

}  // namespace kadrum
