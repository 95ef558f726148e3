#pragma once

#include <string>
#include <vector>

#include "photolist/FileMasks.h"

namespace kadrum {

// A file mask for every extension whose files the reader takes a shot time from ("*.jpg", ...,
// "*.cr3", "*.heic", "*.mov", ...), in the reader's order.
std::vector<std::string> ReadableFileMasks();

// The masks above as a mask list, in their order.
FileMaskList ReadableFileMaskList();

}  // namespace kadrum
