#pragma once

#include <cstdint>
#include <span>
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

// The bytes a file starts with decide its kind: a JPEG start-of-image marker, or a TIFF header
// in either byte order, whatever the name says. Other bytes leave it to the extension.
FileKind fileKindOf(std::span<const std::uint8_t> firstBytes, std::string_view path);
// The same with the kind the name gives already known.
FileKind fileKindOf(std::span<const std::uint8_t> firstBytes, FileKind kindByName);

// How many first bytes the kind test looks at.
inline constexpr std::size_t fileKindBytes = 4;

}  // namespace kadrum
