#pragma once

#include <cstdio>

#include "cli/PhotoListOptions.h"

namespace kadrum {

// Prints "source<TAB>target name" for every row of the list the options build; touches nothing.
int RunNamesCommand(const PhotoListOptions& options, std::FILE* out, std::FILE* err);

}  // namespace kadrum
