#pragma once

#include <cstddef>
#include <cstdint>

namespace kadrum {

// Bounds on the work a hostile file can cause; real files stay far below them. Every walk of
// directories, boxes, chunks or segments takes its bounds from here.

// TIFF directories, for the metadata walk and the preview scan alike.

// Directories one walk of one byte source enters: raw files hold a handful.
inline constexpr std::size_t maxDirectoriesPerWalk = 64;
// How deep sub-directories nest before the walk stops going down; real files nest 3 deep.
inline constexpr std::size_t maxDirectoryDepth = 32;
// Entries one metadata walk looks at, maker notes included, however its directories are linked.
inline constexpr std::size_t maxEntriesPerBlock = 8192;
// A directory claiming more entries than this is no directory to the preview scan.
inline constexpr std::uint16_t maxEntriesPerDirectory = 4096;
// Sub-directory offsets the preview scan takes from one SubIFDs entry; raw files have a few.
inline constexpr std::uint32_t maxSubDirectoryPointers = 32;
// Directories waiting to be scanned for previews; a flood of pointers is cut here.
inline constexpr std::size_t maxPendingDirectories = 256;
// Tag-list room made ahead for one directory; a larger count grows the list as it is filled, so
// that a broken count claims no memory ahead.
inline constexpr std::uint64_t maxReservedEntries = 256;

// Values and texts.

// Value bytes the tag list keeps in all, and the most of a maker note copied for its walk.
inline constexpr std::size_t maxRawBytesKept = std::size_t{16} << 20;
// Length of one trace text; a longer trace says nothing more to a reader.
inline constexpr std::size_t maxTraceLength = std::size_t{4} << 20;
// How much of one value its text is made from. A JPEG segment is never longer, so only the
// values of TIFF-family files, which reach the whole file, can be longer.
inline constexpr std::size_t maxValueTextBytes = std::size_t{64} << 10;

// Containers and streams.

// JPEG segments kept of one file; the metadata segments come first, far fewer than this.
inline constexpr std::size_t maxJpegSections = 20;
// Markers passed on the way to a JPEG frame header; a stream with more is not a picture.
inline constexpr std::size_t maxSegmentsBeforeFrame = 1024;
// Boxes listed under one parent box; real files have tens.
inline constexpr std::size_t maxBoxesPerParent = 4096;
// Bytes of one box's content read into memory (item tables, key lists, headers).
inline constexpr std::size_t maxBoxContentRead = std::size_t{1} << 20;
// Bytes of a clip's date value read: a date with its offset is 25 characters, and fractions of
// seconds may come between.
inline constexpr std::size_t maxDateValueBytes = 64;
// PNG chunks passed on the way to the EXIF chunk; image data comes in many chunks.
inline constexpr std::size_t maxPngChunks = std::size_t{1} << 16;
// WebP chunks passed on the way to the EXIF chunk; a file has a handful.
inline constexpr std::size_t maxWebpChunks = 1024;
// MRW blocks passed on the way to the TIFF block; a file has a handful.
inline constexpr std::size_t maxMrwBlocks = 64;
// Bytes of an embedded preview stream; a larger stream is not a preview and is not read.
inline constexpr std::uint64_t maxEmbeddedPreviewBytes = std::uint64_t{64} << 20;

}  // namespace kadrum
