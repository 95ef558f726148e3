#pragma once

#include <cstddef>

namespace kadrum {

// Bounds on the work a hostile block can cause; real files stay far below them.
inline constexpr std::size_t maxDirectoryDepth = 32;
inline constexpr std::size_t maxEntriesPerBlock = 8192;
inline constexpr std::size_t maxRawBytesKept = std::size_t{16} << 20;
inline constexpr std::size_t maxTraceLength = std::size_t{4} << 20;

}  // namespace kadrum
