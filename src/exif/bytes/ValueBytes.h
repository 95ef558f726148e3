#pragma once

#include <cstdint>

#include "exif/bytes/ByteBlock.h"
#include "exif/bytes/ByteWindow.h"

namespace kadrum {

// How many of a value's `length` bytes from `position` on lie inside `window`; 0 for a
// position outside it (offsets from a file may put one in front of the window).
inline std::uint64_t valueLength(const ByteWindow& window, std::int64_t position,
                                 std::uint64_t length) noexcept {
    return position < 0 ? 0 : window.lengthInside(static_cast<std::uint64_t>(position), length);
}

// Up to `length` bytes of `window` from `position` on, cut at its end; empty for a position
// outside it.
inline ByteBlock cutValue(const ByteWindow& window, std::int64_t position, std::uint64_t length) {
    return position < 0 ? ByteBlock()
                        : window.sliceClamped(static_cast<std::uint64_t>(position), length);
}

}  // namespace kadrum
