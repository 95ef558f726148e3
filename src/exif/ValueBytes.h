#pragma once

#include <cstdint>

#include "exif/ByteBlock.h"
#include "exif/ByteWindow.h"

namespace kadrum {

// How many of a value's `length` bytes from the 1-based `position` on lie inside `window`;
// 0 for a position outside it.
inline std::uint64_t valueLength(const ByteWindow& window, std::int64_t position,
                                 std::uint64_t length) noexcept {
    return position < 1 ? 0 : window.lengthInside(static_cast<std::uint64_t>(position - 1), length);
}

// Up to `length` bytes of `window` from the 1-based `position` on, cut at its end; empty for a
// position outside it.
inline ByteBlock cutValue(const ByteWindow& window, std::int64_t position, std::uint64_t length) {
    return position < 1 ? ByteBlock()
                        : window.sliceClamped(static_cast<std::uint64_t>(position - 1), length);
}

}  // namespace kadrum
