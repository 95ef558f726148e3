#pragma once

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "photolist/DirectoryScan.h"
#include "photolist/FileList.h"
#include "renamer/Defaults.h"
#include "renamer/RunInputs.h"

namespace kadrum {

// The inputs of the names and run commands, with the program's design values.
struct PhotoListOptions {
    std::string target;
    std::string templateText{defaultTemplate};
    std::string start = "1";
    bool useShotTime = false;
    std::optional<SortKind> sort;
    std::string masks{defaultMasks};
    bool onePerShot = false;  // --pairs: one number for the files of one shot
    std::string backup;       // --backup: a second destination; empty: none
    bool verify = true;       // --verify / --no-verify: read every copy back
    std::vector<std::string> paths;
};

// Builds the photo list as a drop of the paths would (files as they are, directories scanned
// with the masks, one batch), sorts it when asked, and takes the run's inputs from it. What the
// add could not read goes to reportUnreadable first, whatever follows. Throws the add's failure
// (kadrum::Exception), or AddCancelled when stopRequested says so.
RunInputs CollectRunInputs(const PhotoListOptions& options,
                           const StopRequestedFunction& stopRequested = {},
                           const ReportUnreadableFunction& reportUnreadable = {});

// Prints each report of what an add could not read on `err`, a line each in the user's
// language, and remembers whether there was one: the command then ends with exitIncomplete.
class UnreadablePrinter {
  public:
    explicit UnreadablePrinter(std::FILE* err) : m_err(err) {}

    ReportUnreadableFunction Function() {
        return [this](const MessageText& message) { Print(message); };
    }
    bool Any() const { return m_any; }

  private:
    void Print(const MessageText& message);

    std::FILE* m_err;
    bool m_any = false;
};

}  // namespace kadrum
