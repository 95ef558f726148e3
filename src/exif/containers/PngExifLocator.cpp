/*
 * Walks PNG chunks from behind the 8-byte signature, reading each 8-byte header and jumping over
 * the data and check sum, until an `eXIf` chunk turns up. withoutExifHeader then drops a leading
 * "Exif\0\0" so the range starts at the TIFF header.
 */
#include "exif/containers/PngExifLocator.h"

#include <algorithm>
#include <array>

#include "exif/bytes/ByteOrder.h"
#include "exif/bytes/ByteSource.h"
#include "exif/bytes/FieldCursor.h"

namespace kadrum {

namespace {

// The signature itself is not checked; reading starts behind it.
constexpr std::uint64_t signatureLength = 8;
// Length and type before the data, the check sum behind it.
constexpr std::uint64_t chunkHeaderLength = 8;
constexpr std::uint64_t chunkCheckLength = 4;

}  // namespace

ByteRange withoutExifHeader(const ByteSource& source, ByteRange block) {
    using namespace std::string_view_literals;
    constexpr std::string_view exifHeader = "Exif\0\0"sv;
    std::array<std::uint8_t, exifHeader.size()> start{};
    // Blocks shorter than the 6 header bytes, or with other first bytes, come back unchanged.
    if (block.length >= start.size() && source.readAt(block.offset, start) == start.size() &&
        bytesSpell(start, exifHeader)) {
        return ByteRange{block.offset + start.size(), block.length - start.size()};
    }
    return block;
}

std::optional<ByteRange> PngExifLocator::locate() const {
    std::uint64_t at = signatureLength;
    std::array<std::uint8_t, chunkHeaderLength> header{};
    for (std::size_t chunk = 0; chunk < maxPngChunks; ++chunk) {
        if (m_source.readAt(at, header) != header.size()) {
            return std::nullopt;
        }
        FieldCursor fields(header);
        const std::uint64_t length = *fields.number(4);
        const auto type = fields.bytes(4);
        const std::uint64_t dataStart = at + chunkHeaderLength;
        if (bytesSpell(*type, "IEND") || dataStart > m_source.size()) {
            return std::nullopt;
        }
        if (bytesSpell(*type, "eXIf")) {
            // A length past the file's end is cut at the end.
            const ByteRange data{dataStart, std::min(length, m_source.size() - dataStart)};
            return withoutExifHeader(m_source, data);
        }
        // A chunk at 8 with length 13 has data at 16, so the next chunk starts at 16 + 13 + 4 =
        // 33.
        at = dataStart + length + chunkCheckLength;
    }
    return std::nullopt;
}

}  // namespace kadrum
