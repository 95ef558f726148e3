#pragma once

#include <cstdint>
#include <vector>

#include "../common/TempDir.h"

namespace kadrum::testing {

// The tests' shared temporary directory, under the name these tests know it by.
using TempDir = test::TempDir;

// The start of a JPEG file: start of image, then an APP0 "JFIF" segment.
inline std::vector<std::uint8_t> jpegBytes() {
    return {0xFF, 0xD8, 0xFF, 0xE0, 0x00, 0x07, 'J', 'F', 'I', 'F', 0x00, 0xFF, 0xD9};
}

// A little-endian TIFF header with an empty first directory.
inline std::vector<std::uint8_t> tiffBytes() {
    return {'I', 'I', 42, 0, 8, 0, 0, 0, 0, 0, 0, 0, 0, 0};
}

}  // namespace kadrum::testing
