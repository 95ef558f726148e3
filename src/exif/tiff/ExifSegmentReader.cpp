#include "exif/tiff/ExifSegmentReader.h"

#include <cstdint>
#include <exception>
#include <span>

#include "exif/bytes/ByteOrder.h"
#include "exif/tiff/ImageInfo.h"

namespace kadrum {

namespace {

// An EXIF segment, from its length field on:
//   0-1   segment length
//   2-7   "Exif" 0 0
//   8-9   byte order "II" or "MM"
//   10-11 42
//   12-15 offset of the first directory, counted from position 8
constexpr std::int64_t tiffHeaderPosition = 8;
constexpr std::uint64_t firstDirectoryOffsetPosition = 12;
constexpr std::int64_t defaultFirstDirectory = 16;
// The directory walk checks entry counts against the segment less its length and EXIF header.
constexpr std::int64_t headerLength = 6;

}  // namespace

ExifSegmentFindings ExifSegmentReader::read(const ByteBlock& segment, int storedLength,
                                            TImageInfo& info) const {
    using namespace std::string_view_literals;
    ExifSegmentFindings found;
    const std::span<const std::uint8_t> bytes = segment.bytes();
    if (!bytesSpellAt(bytes, 2, "Exif\0"sv)) {
        found.status = statusIncorrectExifHeader;
        return found;
    }
    if (bytesSpellAt(bytes, 8, "II")) {
        found.bigEndian = false;
    } else if (bytesSpellAt(bytes, 8, "MM")) {
        found.bigEndian = true;
    } else {
        found.status = statusInvalidAlignment;
        return found;
    }
    info.DataBlock = segment;
    info.BigEndian = *found.bigEndian;
    try {
        const auto offset = static_cast<std::int32_t>(
            info.DataBlock.read32(firstDirectoryOffsetPosition, info.byteOrder()));
        const std::int64_t firstDirectory =
            offset == 0 ? defaultFirstDirectory : tiffHeaderPosition + offset;
        DirectoryWalker(info, m_readMakerNote)
            .walk(firstDirectory, tiffHeaderPosition, storedLength - headerLength,
                  DirectoryKind::main);
        info.Compute35mmEquivalent();
    } catch (const std::exception& failure) {
        info.NoteFailure(failure);
        found.readFailed = true;
    }
    return found;
}

}  // namespace kadrum
