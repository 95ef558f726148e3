#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace kadrum {

// The reader a file goes to. isoMedia: files of ISO base media boxes (HEIC, HEIF, AVIF, CR3 and
// QuickTime or MP4 clips); raf: Fujifilm raw; mrw: Minolta raw.
enum class FileKind { other, jpeg, tiff, isoMedia, raf, mrw, png, webp };

// What a file is to the photographer: the groups of the add dialog's filters and of the add's
// summary. byProduct: what cameras write beside the shots (thumbnails, proxies, catalogues), which
// Kadrum knows of but does not take.
enum class MediaKind { photo, raw, heif, video, byProduct };

// An extension Kadrum knows, dot included, lower-case: the reader it goes to and what it is.
struct ExtensionKind {
    std::string_view extension;
    FileKind kind;
    MediaKind media;
};

// Every extension Kadrum knows, JPEG first, then the TIFF family, the containers and the
// by-products. A new kind of file is one more row of this table.
std::span<const ExtensionKind> knownExtensions() noexcept;

// The row of the file's extension (case ignored); null when Kadrum does not know it.
const ExtensionKind* knownExtensionOf(std::string_view path);

// The extension of the name part of `path` (after its last '/'), from its last '.' on, dot
// included, with ASCII letters lower-cased; empty when the name part has no dot.
std::string lowerCaseExtension(std::string_view path);

// Which reader handles the file by its extension: ".jpg", ".jpeg", ".jpe" are JPEG; ".tif",
// ".tiff" and the raw formats built on TIFF (".nef", ".cr2", ".dng", ...) are TIFF-family
// files; the container formats go to their own readers; anything else is not read.
FileKind fileKindOf(std::string_view path);

// The bytes a file starts with decide its kind, whatever the name says. Bytes that tell nothing
// leave it to the extension.
FileKind fileKindOf(std::span<const std::uint8_t> firstBytes, std::string_view path);
// The same with the kind the name gives already known.
FileKind fileKindOf(std::span<const std::uint8_t> firstBytes, FileKind kindByName);

// How many first bytes the kind test looks at ("FUJIFILMCCD-RAW" is the longest mark).
inline constexpr std::size_t fileKindBytes = 16;

}  // namespace kadrum
