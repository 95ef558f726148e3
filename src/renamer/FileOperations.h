#pragma once

#include <string>

namespace kadrum {

// True only for an existing path that is not a directory.
bool FileExists(const std::string& path);

// Creates every missing directory of `path`, level by level. Failures are ignored: a directory
// that could not be made shows up when a file is written into it.
void ForceDirectories(const std::string& path);

// The directory part of a path: the text before its last "/"; empty without one.
std::string DirectoryPart(const std::string& path);

// Copies `source` to a new file `target` with the source's permission bits and times. Never
// replaces an existing target; a copy that fails leaves no target behind. A source that is not
// a regular file (a pipe, a device) is refused without blocking. Throws the system error
// (kadrum::Exception).
void CopyFileExclusive(const std::string& source, const std::string& target);

}  // namespace kadrum
