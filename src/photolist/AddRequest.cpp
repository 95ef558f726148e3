/*
 * Builds the three kinds of add request and turns one into a stream of paths. WalkRequest chooses
 * by kind: picked files go straight to addFile, each directory goes through ScanDirectory, and
 * dropped paths go through AddPaths. AddToList runs a whole request on the calling thread between
 * the list's BeginBatch and EndBatch.
 */
#include "photolist/AddRequest.h"

#include <utility>

#include "photolist/FileList.h"

namespace kadrum {

AddRequest AddRequest::Files(std::vector<std::string> files) {
    return {Kind::Files, std::move(files), {}};
}

AddRequest AddRequest::Directory(std::string directory, FileMaskList masks) {
    return {Kind::Directory, {std::move(directory)}, std::move(masks)};
}

AddRequest AddRequest::Dropped(std::vector<std::string> paths, FileMaskList masks) {
    return {Kind::Dropped, std::move(paths), std::move(masks)};
}

void WalkRequest(const AddRequest& request, const AddFileFunction& addFile,
                 const StopRequestedFunction& stopRequested,
                 const ReportUnreadableFunction& reportUnreadable,
                 const ReportSkippedFunction& reportSkipped) {
    switch (request.kind) {
        case AddRequest::Kind::Files:
            for (const std::string& path : request.paths) {
                // Picked files are polled for a stop between paths, as the scans poll per entry;
                // AddCancelled leaves with the earlier paths already handed out.
                if (stopRequested && stopRequested()) {
                    throw AddCancelled();
                }
                addFile(path);
            }
            break;
        case AddRequest::Kind::Directory:
            for (const std::string& directory : request.paths) {
                ScanDirectory(directory, request.masks, addFile, stopRequested, reportUnreadable,
                              reportSkipped);
            }
            break;
        case AddRequest::Kind::Dropped:
            AddPaths(request.paths, request.masks, addFile, stopRequested, reportUnreadable,
                     reportSkipped);
            break;
    }
}

void AddToList(TFileList& list, const AddRequest& request) {
    list.BeginBatch();
    // No stop test or report callbacks are passed, so only a thrown failure ends this walk early.
    WalkRequest(request, [&list](const std::string& path) { list.AddToBatch(path); });
    list.EndBatch();
}

}  // namespace kadrum
