#pragma once

#include <cstdio>

#include "cli/PhotoListOptions.h"

namespace kadrum {

// The copy run over the list the options build. Without `clear` a conflict is refused and
// nothing changes on disk; with it the target directory is cleared first. Ctrl+C stops the run
// as "Отмена" does. Prints the next start number on `out` after a complete run.
int RunCopyCommand(const PhotoListOptions& options, bool clear, std::FILE* out, std::FILE* err);

}  // namespace kadrum
