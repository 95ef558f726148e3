#pragma once

#include <cstddef>

namespace kadrum {

// Bounds on the work a hostile block can cause; real files stay far below them.
inline constexpr std::size_t maxDirectoryDepth = 32;
inline constexpr std::size_t maxEntriesPerBlock = 8192;
inline constexpr std::size_t maxRawBytesKept = std::size_t{16} << 20;
inline constexpr std::size_t maxTraceLength = std::size_t{4} << 20;
// How much of one value its text is made from. A JPEG segment is never longer, so only the
// values of TIFF-family files, which reach the whole file, can be longer.
inline constexpr std::size_t maxValueTextBytes = std::size_t{64} << 10;

}  // namespace kadrum
