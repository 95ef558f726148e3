/*
 * Reads the embedded JPEG's offset and length from the 8 bytes at byte 84 of a RAF file, in one
 * read with no walk.
 */
#include "exif/containers/RafJpegLocator.h"

#include <algorithm>
#include <array>

#include "exif/bytes/ByteSource.h"
#include "exif/bytes/FieldCursor.h"

namespace kadrum {

namespace {

constexpr std::uint64_t jpegPlacePosition = 84;

}  // namespace

std::optional<ByteRange> RafJpegLocator::locate() const {
    std::array<std::uint8_t, 8> place{};
    if (m_source.readAt(jpegPlacePosition, place) != place.size()) {
        return std::nullopt;
    }
    FieldCursor fields(place);
    const std::uint64_t offset = *fields.number(4);
    const std::uint64_t length = *fields.number(4);
    // The offset must lie behind those 8 bytes, at 92 or later, and inside the file; the length is
    // then cut at the file's end.
    if (offset < jpegPlacePosition + place.size() || offset >= m_source.size()) {
        return std::nullopt;
    }
    return ByteRange{offset, std::min(length, m_source.size() - offset)};
}

}  // namespace kadrum
