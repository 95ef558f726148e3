#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace kadrum {

// Deletes `directory` with every entry in it, hidden ones included, and the directory itself.
// Symbolic links are removed as links; nothing outside the directory is touched. Refuses an
// empty, one-separator or shorter-than-4-character text ("Can't clear directory "<dir>""), and
// a directory that holds any of `sourceFiles` (the photos the run is about to copy), before
// anything is deleted. Throws the system error when an entry cannot be removed; what was
// deleted before stays deleted.
void ClearDirectory(const std::string& directory, const std::vector<std::string>& sourceFiles);

struct ClearCount {
    std::size_t files = 0;        // every entry that is no directory: links, devices, pipes too
    std::size_t directories = 0;  // below `directory`, which is not counted itself
    bool operator==(const ClearCount&) const = default;
};

// What ClearDirectory would delete in `directory`, walked as it walks: hidden entries counted,
// links counted as files and not followed. A link given as `directory` is one file; a missing
// directory, or one that cannot be listed, counts what could be seen.
ClearCount CountEntriesToClear(const std::string& directory);

}  // namespace kadrum
