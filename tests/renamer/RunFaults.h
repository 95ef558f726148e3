#pragma once

#include <sys/stat.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <string>

#include "ChildProcess.h"
#include "datetime/LocaleDateSettings.h"
#include "renamer/CopyRun.h"
#include "renamer/TargetNames.h"

// Helpers for tests that break real copy runs and then check that nothing was lost.
namespace kadrum::test {

// FNV-1a over the file's bytes; 0 for a file that cannot be read.
inline std::uint64_t ContentHash(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return 0;
    }
    std::uint64_t hash = 14695981039346656037ull;
    for (std::istreambuf_iterator<char> it(in), end; it != end; ++it) {
        hash = (hash ^ static_cast<unsigned char>(*it)) * 1099511628211ull;
    }
    return hash;
}

// What a path holds, in a form that compares and prints: a file's hash, size and modification
// time to the nanosecond, a directory, a link's target, or a special file.
inline std::string EntryState(const std::filesystem::path& path) {
    struct stat status {};
    if (::lstat(path.c_str(), &status) != 0) {
        return "missing";
    }
    if (S_ISLNK(status.st_mode)) {
        return "link to " + std::filesystem::read_symlink(path).string();
    }
    if (S_ISDIR(status.st_mode)) {
        return "directory";
    }
    if (!S_ISREG(status.st_mode)) {
        return "special file";  // opening a pipe to hash it would block
    }
    return "file hash " + std::to_string(ContentHash(path.string())) + " size " +
           std::to_string(status.st_size) + " modified " + std::to_string(status.st_mtim.tv_sec) +
           "." + std::to_string(status.st_mtim.tv_nsec);
}

// Every entry below `directory` (links not followed), relative path to its state.
using Snapshot = std::map<std::string, std::string>;

inline Snapshot TakeSnapshot(const std::string& directory) {
    Snapshot snapshot;
    std::error_code error;
    for (std::filesystem::recursive_directory_iterator it(directory, error), end; it != end;
         it.increment(error)) {
        // Lexically: relative() would follow a link inside the tree.
        snapshot[it->path().lexically_relative(directory).string()] = EntryState(it->path());
    }
    return snapshot;
}

// How a run ended, as its completion handler sees it.
struct RunOutcome {
    std::string error;
    bool stopped = false;
    // What the start number field holds afterwards: advanced only after a complete run.
    std::string startNumberText;
    // What the child's `after` saw (InChild).
    std::string seen;
};

inline RunOutcome Outcome(const RunInputs& inputs, std::string error, bool stopped) {
    const bool complete = error.empty() && !stopped;
    std::string next = complete ? NextStartNumberText(inputs) : inputs.startNumberText;
    return {std::move(error), stopped, std::move(next), {}};
}

// What a test does in the child around its run: system calls replaced, mounts made before it
// and looked at after it, since they end with the child.
struct InChild {
    PlacementCalls calls;
    // Empty to go on; else the failure, "skip: ..." to skip the case.
    std::function<std::string()> before;
    // What the child saw afterwards, handed back as RunOutcome::seen.
    std::function<std::string()> after;
};

// A snapshot as text that goes through the child's report, and back.
inline std::string SnapshotText(const Snapshot& snapshot) {
    std::string text;
    for (const auto& [name, state] : snapshot) {
        text += name + '\t' + state + '\n';
    }
    return text;
}

inline Snapshot SnapshotFromText(const std::string& text) {
    Snapshot snapshot;
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t tab = text.find('\t', at);
        const std::size_t end = text.find('\n', at);
        if (tab == std::string::npos || end == std::string::npos || tab > end) {
            break;
        }
        snapshot[text.substr(at, tab - at)] = text.substr(tab + 1, end - tab - 1);
        at = end + 1;
    }
    return snapshot;
}

// Answers the question as told and lets a test act at a status text or a progress position.
class FaultObserver : public IRunObserver {
  public:
    void SetStatus(MessageCode status) override {
        if (onStatus) {
            onStatus(std::string(RussianText(status)));
        }
    }
    void SetProgress(int position, int) override {
        if (onProgress) {
            onProgress(position);
        }
    }
    bool ConfirmClear(const ClearPlan&) override { return answer; }
    // For the callbacks: asks the run under way to stop.
    void StopRun() const { run->RequestStop(); }

    TCopyRun* run = nullptr;
    bool answer = false;
    std::function<void(const std::string&)> onStatus;
    std::function<void(int)> onProgress;
};

// Runs the copy in a child process under `limits`; the observer's callbacks run there too. A
// failure of `around.before` comes back as the error, marked "test: ".
inline RunOutcome RunCopyInChild(const RunInputs& inputs, FaultObserver& observer,
                                 const ChildLimits& limits, const InChild& around = {}) {
    // The report: the stop flag, the error, a NUL, what `after` saw.
    const ChildResult child = RunInChild(
        [&inputs, &observer, &around]() -> std::string {
            if (around.before) {
                if (std::string failure = around.before(); !failure.empty()) {
                    return "0test: " + failure + '\0';
                }
            }
            TCopyRun run(inputs, std::make_shared<const LocaleDateSettings>(), observer,
                         around.calls);
            observer.run = &run;
            run.Execute();
            return (run.StopRequested() ? "1" : "0") + run.ErrorMessage() + '\0' +
                   (around.after ? around.after() : std::string());
        },
        limits);
    const std::size_t end = child.report.find('\0');
    if (!child.Completed() || child.report.empty() || end == std::string::npos) {
        return {"test: " + child.Ending(), false, inputs.startNumberText, {}};
    }
    RunOutcome outcome = Outcome(inputs, child.report.substr(1, end - 1), child.report[0] == '1');
    outcome.seen = child.report.substr(end + 1);
    return outcome;
}

}  // namespace kadrum::test
