/*
 * Walks the little-endian chunks of a WebP RIFF file from byte 12 up to the end that the RIFF
 * length gives. It returns the first "EXIF" chunk's data, with any "Exif\0\0" taken off by
 * withoutExifHeader. Only chunk headers are read on the way.
 */
#include "exif/containers/WebpExifLocator.h"

#include <algorithm>
#include <array>

#include "exif/bytes/ByteOrder.h"
#include "exif/bytes/ByteSource.h"
#include "exif/bytes/FieldCursor.h"
#include "exif/containers/PngExifLocator.h"

namespace kadrum {

namespace {

// "RIFF", the length of what follows it, "WEBP".
constexpr std::uint64_t riffHeaderLength = 12;
constexpr std::uint64_t chunkHeaderLength = 8;

}  // namespace

std::optional<ByteRange> WebpExifLocator::locate() const {
    std::array<std::uint8_t, riffHeaderLength> riff{};
    if (m_source.readAt(0, riff) != riff.size()) {
        return std::nullopt;
    }
    FieldCursor riffFields(riff, ByteOrder::littleEndian);
    riffFields.skip(4);
    // The RIFF length counts from behind itself.
    const std::uint64_t end = std::min(8 + *riffFields.number(4), m_source.size());
    std::uint64_t at = riffHeaderLength;
    std::array<std::uint8_t, chunkHeaderLength> header{};
    for (std::size_t chunk = 0; chunk < maxWebpChunks && at + chunkHeaderLength <= end; ++chunk) {
        if (m_source.readAt(at, header) != header.size()) {
            return std::nullopt;
        }
        FieldCursor fields(header, ByteOrder::littleEndian);
        const auto name = fields.bytes(4);
        const std::uint64_t length = *fields.number(4);
        const std::uint64_t dataStart = at + chunkHeaderLength;
        if (bytesSpell(*name, "EXIF")) {
            // The data is cut at that end; dataStart never passes it, since the loop needs a whole
            // header before it.
            return withoutExifHeader(m_source,
                                     ByteRange{dataStart, std::min(length, end - dataStart)});
        }
        // Odd lengths take a padding byte: length 5 with data at 20 puts the next chunk at 26.
        at = dataStart + length + (length & 1);
    }
    return std::nullopt;
}

}  // namespace kadrum
