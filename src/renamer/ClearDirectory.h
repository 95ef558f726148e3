#pragma once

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

}  // namespace kadrum
