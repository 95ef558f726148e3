#pragma once

#include <cstdio>

#include "cli/PhotoListOptions.h"

namespace kadrum {

// The copy run over the list the options build. Without `clear` a conflict is refused and
// nothing changes on disk; with it the target directory is emptied into the Trash first, after a
// question on the terminal (`confirmed`: --yes, no question; without a terminal --yes is
// needed). Ctrl+C stops the run as "Отмена" does, a second one ends the program at once without
// leaving a partial copy. Prints the next start number on `out` after a complete run, and how
// far the run got on `err` after a stop or a failure. With `json`, `out` takes the progress as
// JSON lines (RunProgress) and at the end, in place of the bare number, one object:
// {"next_start_number":"301","destinations":[{"directory":"...","files":300,"verified":true}]}
// ("next_start_number" null when the run gives none).
int RunCopyCommand(const PhotoListOptions& options, bool clear, bool confirmed, bool json,
                   std::FILE* out, std::FILE* err);

}  // namespace kadrum
