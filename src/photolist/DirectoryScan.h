#pragma once

#include <exception>
#include <functional>
#include <span>
#include <string>

#include "base/Exception.h"
#include "photolist/FileMasks.h"

namespace kadrum {

// Receives every path an add hands to the photo list, in add order.
using AddFileFunction = std::function<void(const std::string& path)>;
// True once the user wants the add to end. Polled for every directory entry and every path, so
// it must be cheap; an empty function never stops.
using StopRequestedFunction = std::function<bool()>;

// Receives each folder, or entry of a folder, that an add could not read, with the reason, as a
// message for the user. The add goes on with the rest.
using ReportUnreadableFunction = std::function<void(MessageText message)>;

// Receives each file of a scanned folder that no mask took although Kadrum reads its kind (a
// CR3 beside the JPEGs the masks asked for), in walk order; by-products and unknown extensions
// are not told.
using ReportSkippedFunction = std::function<void(const std::string& path)>;

// An add that the user cancelled; none of its photos may enter the list. Callers catch it apart
// from the failures: it is no failure to report.
class AddCancelled : public Exception {
  public:
    AddCancelled() : Exception(MessageCode::AddCancelled) {}
};

// Hands addFile every entry of the tree under `directory` that matches a mask: first the
// non-directory entries of the directory itself, mask after mask in list order (an entry that
// matches two masks comes twice), each mask's matches in the order the directory lists them;
// then every subdirectory, in listing order, with its whole tree. Symbolic links are followed;
// a directory already being walked further up is not entered again, so link loops end.
// Hidden entries count. A directory that cannot be opened or listed (no access, a path longer
// than the system takes, a read error) goes to reportUnreadable, and so does an entry whose
// kind cannot be learned and that no mask takes (it may be a folder); a link that leads nowhere
// is handed out as a file where a mask takes it. What could be read is still handed out. A file
// of a kind Kadrum reads that no mask takes goes to reportSkipped.
// Throws AddCancelled when stopRequested says so, and lets every failure of addFile through.
void ScanDirectory(const std::string& directory, const FileMaskList& masks,
                   const AddFileFunction& addFile, const StopRequestedFunction& stopRequested = {},
                   const ReportUnreadableFunction& reportUnreadable = {},
                   const ReportSkippedFunction& reportSkipped = {});

// The dropped-paths walk: each path in order, an existing directory (links followed) scanned
// with ScanDirectory, anything else handed to addFile as it is.
void AddPaths(std::span<const std::string> paths, const FileMaskList& masks,
              const AddFileFunction& addFile, const StopRequestedFunction& stopRequested = {},
              const ReportUnreadableFunction& reportUnreadable = {},
              const ReportSkippedFunction& reportSkipped = {});

}  // namespace kadrum
