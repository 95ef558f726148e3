#pragma once

#include <string>
#include <vector>

#include "photolist/FileInfo.h"

namespace kadrum {

class TFileList;

// What a run reads from the main window, copied once when the run starts so that the worker
// thread never touches a widget.
struct RunInputs {
    std::vector<TFileInfo> rows;  // in list order
    std::string templateText;
    bool useShotTime = false;
    std::string startNumberText;
    std::string targetDirectoryText;
};

// The inputs of a run besides its rows, as the user typed and chose them.
struct RunSettings {
    std::string templateText;
    bool useShotTime = false;
    std::string startNumberText;
    std::string targetDirectoryText;
};

// A run's snapshot of the list: copies of its records in list order, with the settings.
RunInputs MakeRunInputs(const TFileList& list, RunSettings settings);

}  // namespace kadrum
