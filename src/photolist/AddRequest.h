#pragma once

#include <string>
#include <vector>

#include "photolist/DirectoryScan.h"
#include "photolist/FileMasks.h"

namespace kadrum {

class TFileList;

// What one add command brings in: the files picked in the open-file dialog, one directory tree,
// or the paths of a drop. A value, so that a worker thread can walk it while the window goes on.
struct AddRequest {
    enum class Kind { Files, Directory, Dropped };

    static AddRequest Files(std::vector<std::string> files);
    static AddRequest Directory(std::string directory, FileMaskList masks);
    static AddRequest Dropped(std::vector<std::string> paths, FileMaskList masks);

    Kind kind = Kind::Files;
    std::vector<std::string> paths;  // one path for Kind::Directory
    FileMaskList masks;              // unused for Kind::Files
};

// Hands addFile every path of the request in add order: picked files as they are, a directory
// through ScanDirectory, dropped paths through AddPaths; what the walk could not read goes to
// reportUnreadable, the files of known kinds that no mask took to reportSkipped.
void WalkRequest(const AddRequest& request, const AddFileFunction& addFile,
                 const StopRequestedFunction& stopRequested = {},
                 const ReportUnreadableFunction& reportUnreadable = {},
                 const ReportSkippedFunction& reportSkipped = {});

// The whole command on the calling thread: BeginBatch, AddToBatch per path, EndBatch. The first
// failure leaves at once, so EndBatch does not run and the rows stay as they were.
void AddToList(TFileList& list, const AddRequest& request);

}  // namespace kadrum
