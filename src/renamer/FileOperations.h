#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace kadrum {

// True only for an existing path that is not a directory.
bool FileExists(const std::string& path);

// True for any directory entry at `path`: a file, a directory, a link, a dangling one too.
bool EntryExists(const std::string& path);

// Creates every missing directory of `path`, level by level, and gives those it created, outermost
// first. Failures are ignored: a directory that could not be made shows up when a file is written
// into it.
std::vector<std::string> ForceDirectories(const std::string& path);

// Copies `source` to a new file `target` with the source's permission bits and times where the
// file system keeps them. Never replaces an existing target; a copy that fails leaves no target
// behind. A source that is not a regular file (a pipe, a device) is refused without blocking.
// Throws a message that names the file (kadrum::Exception).
//
// The copy is a batch of one (DurableCopyBatch): written under a temporary name of our own
// beside the target, its data put on the disk, and only then given the target name, so that a
// crash or a power cut never leaves a partial file under a target name.
void CopyFileExclusive(const std::string& source, const std::string& target);

// A fresh name for a temporary copy: ".kadrum-copy-" and six random letters or digits.
std::string NewTemporaryCopyName();

// True for the names NewTemporaryCopyName gives.
bool IsLeftoverCopyName(std::string_view name);

// Removes the regular files with leftover copy names directly in `directory`, which an
// interrupted run may have left; nothing else. Failures are ignored. A copy gets its name by a
// rename or a link of its temporary file, never by a second write, so no whole copy depends on
// a leftover: each is a copy that never got its name, or a second name of one that did. The
// caller holds the lock of the target directory, so none belongs to a run still under way.
void RemoveLeftoverCopies(const std::string& directory);

// Asks the system to start reading the beginning of the file at `path` (its first 64 MiB) into
// memory, so that a copy of it a moment later need not wait for the disk. Only a hint: failures
// are ignored.
void StartReading(const std::string& path);

// Puts the entries of the directory `path` on the disk (fsync); a message that names the
// directory (kadrum::Exception) when that fails.
void SyncDirectory(const std::string& path);

}  // namespace kadrum
