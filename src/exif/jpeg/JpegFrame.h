#pragma once

#include <cstdint>
#include <optional>

#include "exif/bytes/ByteWindow.h"

namespace kadrum {

// What a JPEG stream says about its picture before its image data.
struct JpegFrame {
    std::uint16_t width = 0;
    std::uint16_t height = 0;
    // The window position of the TIFF header of the stream's EXIF segment, when it has one.
    std::optional<std::uint64_t> exifTiffPosition;
};

// Reads the marker segments of the JPEG stream of `length` bytes at `start` in `window` up to
// its frame header. Gives the frame only for the Huffman-coded baseline, extended and
// progressive kinds, which every common decoder reads; the lossless frames of raw image data
// give none. Nothing is read outside the stream; a broken stream gives none.
std::optional<JpegFrame> readJpegFrame(const ByteWindow& window, std::uint64_t start,
                                       std::uint64_t length);

}  // namespace kadrum
