#pragma once

#include <string>
#include <vector>

#include "photolist/FileInfo.h"
#include "renamer/ShotNumbering.h"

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
    // Where a relative target directory lies; empty: the working directory.
    std::string baseDirectory;
    // What a leading "~" of the target directory stands for; empty: "~" is a plain name.
    std::string homeDirectory;
    // One per row when the files of one shot share a number; empty: each row its own number.
    std::vector<RowNumber> numbers;
    // A second directory that gets a copy of every file under the same relative name, taken as
    // the target directory is; empty: none.
    std::string backupDirectoryText;
    // Whether each copy is read back from its disk and compared with its source before it gets
    // its name.
    bool verifyCopies = true;
};

// The inputs of a run besides its rows, as the user typed and chose them.
struct RunSettings {
    std::string templateText;
    bool useShotTime = false;
    std::string startNumberText;
    std::string targetDirectoryText;
    std::string baseDirectory;
    std::string homeDirectory;
    bool onePerShot = false;  // one number for the files of one shot
    std::string backupDirectoryText;
    bool verifyCopies = true;
};

// A run's snapshot of the list: copies of its records in list order, with the settings, and the
// numbering of the shots when they are numbered one per shot.
RunInputs MakeRunInputs(const TFileList& list, RunSettings settings);

}  // namespace kadrum
