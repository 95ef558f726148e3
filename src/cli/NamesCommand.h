#pragma once

#include <cstdio>

#include "cli/PhotoListOptions.h"

namespace kadrum {

// How the names command writes a row. Linux file names may hold tabs and newlines, which only
// the last two keep apart.
enum class NamesFormat {
    Lines,         // source<TAB>target<LF>
    NulSeparated,  // source<NUL>target<NUL>, as "find -print0" writes paths
    Json,          // {"source":"...","target":"..."}<LF>; bytes not valid UTF-8 become \ufffd
};

// Prints the source and the target name of every row of the list the options build, and with a
// backup directory its name there as a third field ("backup" in JSON); touches nothing.
int RunNamesCommand(const PhotoListOptions& options, NamesFormat format, std::FILE* out,
                    std::FILE* err);

}  // namespace kadrum
