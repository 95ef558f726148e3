#pragma once

#include <string>
#include <string_view>

namespace kadrum {

enum class FileKind { other, jpeg, tiff };

// The extension of the name part of `path` (after its last '/'), from its last '.' on, dot
// included, with ASCII letters lower-cased; empty when the name part has no dot.
std::string lowerCaseExtension(std::string_view path);

// Which reader handles the file: ".jpg", ".jpeg", ".jpe" are JPEG; ".tif", ".tiff", ".nef"
// are TIFF-family files; anything else is not read.
FileKind fileKindOf(std::string_view path);

}  // namespace kadrum
