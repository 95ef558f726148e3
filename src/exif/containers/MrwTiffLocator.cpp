/*
 * Finds the TIFF block of an MRW file by walking its header blocks from byte 8, each with an
 * 8-byte name and length. The walk ends at a "\0TTW" block, the end of the header area or after
 * maxMrwBlocks blocks.
 */
#include "exif/containers/MrwTiffLocator.h"

#include <algorithm>
#include <array>

#include "exif/bytes/ByteOrder.h"
#include "exif/bytes/ByteSource.h"
#include "exif/bytes/FieldCursor.h"

namespace kadrum {

namespace {

constexpr std::uint64_t blockHeaderLength = 8;

}  // namespace

std::optional<ByteRange> MrwTiffLocator::locate() const {
    using namespace std::string_view_literals;
    std::array<std::uint8_t, blockHeaderLength> header{};
    if (m_source.readAt(0, header) != header.size()) {
        return std::nullopt;
    }
    FieldCursor fields(header);
    if (!bytesSpell(*fields.bytes(4), "\0MRM"sv)) {
        return std::nullopt;
    }
    // The header blocks end where the image data begins.
    const std::uint64_t end = std::min(blockHeaderLength + *fields.number(4), m_source.size());
    std::uint64_t at = blockHeaderLength;
    for (std::size_t block = 0; block < maxMrwBlocks && at + blockHeaderLength <= end; ++block) {
        if (m_source.readAt(at, header) != header.size()) {
            return std::nullopt;
        }
        FieldCursor blockFields(header);
        const auto name = blockFields.bytes(4);
        const std::uint64_t length = *blockFields.number(4);
        const std::uint64_t contentStart = at + blockHeaderLength;
        // A block reaching past that end stops the search with none rather than being skipped.
        if (length > end - contentStart) {
            return std::nullopt;
        }
        if (bytesSpell(*name, "\0TTW"sv)) {
            return ByteRange{contentStart, length};
        }
        // A block at 8 with length 20 has content from 16 to 36, so the next header starts at 36.
        at = contentStart + length;
    }
    return std::nullopt;
}

}  // namespace kadrum
