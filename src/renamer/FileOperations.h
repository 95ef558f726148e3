#pragma once

#include <string>
#include <string_view>

namespace kadrum {

// True only for an existing path that is not a directory.
bool FileExists(const std::string& path);

// True for any directory entry at `path`: a file, a directory, a link, a dangling one too.
bool EntryExists(const std::string& path);

// Creates every missing directory of `path`, level by level. Failures are ignored: a directory
// that could not be made shows up when a file is written into it.
void ForceDirectories(const std::string& path);

// The directory part of a path: the text before its last "/"; empty without one.
std::string DirectoryPart(const std::string& path);

// Copies `source` to a new file `target` with the source's permission bits and times. Never
// replaces an existing target; a copy that fails leaves no target behind. A source that is not
// a regular file (a pipe, a device) is refused without blocking. Throws the system error
// (kadrum::Exception).
//
// The copy is written under a temporary name of our own beside the target (see
// IsLeftoverCopyName), its data is put on the disk, and only then is it given the target name,
// so that a crash or a power cut never leaves a partial file under a target name. On a file
// system that can neither rename without replacing nor make links, the copy is written under
// the target name itself, as exclusively created.
void CopyFileExclusive(const std::string& source, const std::string& target);

// True for the names of the temporary files CopyFileExclusive writes (".kadrum-copy-" and six
// letters or digits).
bool IsLeftoverCopyName(std::string_view name);

// Removes the regular files with leftover copy names directly in `directory`, which an
// interrupted run may have left; nothing else. Failures are ignored.
void RemoveLeftoverCopies(const std::string& directory);

// Puts everything written to the file system that holds `path` on the disk; the system error
// (kadrum::Exception) when that fails.
void SyncFileSystemOf(const std::string& path);

}  // namespace kadrum
