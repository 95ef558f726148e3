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
};

inline RunOutcome Outcome(const RunInputs& inputs, std::string error, bool stopped) {
    const bool complete = error.empty() && !stopped;
    std::string next = complete ? NextStartNumberText(inputs) : inputs.startNumberText;
    return {std::move(error), stopped, std::move(next)};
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

// Runs the copy in a child process under `limits`; the observer's callbacks run there too.
inline RunOutcome RunCopyInChild(const RunInputs& inputs, FaultObserver& observer,
                                 const ChildLimits& limits) {
    const ChildResult child = RunInChild(
        [&inputs, &observer] {
            TCopyRun run(inputs, std::make_shared<const LocaleDateSettings>(), observer);
            observer.run = &run;
            run.Execute();
            return (run.StopRequested() ? "1" : "0") + run.ErrorMessage();
        },
        limits);
    if (!child.Completed() || child.report.empty()) {
        return {"test: " + child.Ending(), false, inputs.startNumberText};
    }
    return Outcome(inputs, child.report.substr(1), child.report[0] == '1');
}

}  // namespace kadrum::test
