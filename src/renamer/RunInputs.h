#pragma once

#include <string>
#include <vector>

#include "photolist/FileInfo.h"

namespace kadrum {

// What a run reads from the main window, copied once when the run starts so that the worker
// thread never touches a widget.
struct RunInputs {
    std::vector<TFileInfo> rows;  // in list order
    std::string templateText;
    bool useShotTime = false;
    std::string startNumberText;
    std::string targetDirectoryText;
};

}  // namespace kadrum
