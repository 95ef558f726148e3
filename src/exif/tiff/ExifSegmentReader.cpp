#include "exif/tiff/ExifSegmentReader.h"

#include <algorithm>
#include <array>

#include "exif/ImgData.h"
#include "exif/bytes/ByteOrder.h"
#include "exif/tiff/DirectoryWalker.h"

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

void ExifSegmentReader::read() {
    TimgData& reader = m_reader;
    if (!reader.ExifSection) {
        return;
    }
    if (!reader.ExifInfo) {
        reader.ExifInfo = std::make_unique<TImageInfo>(reader, reader.BuildCode);
    }
    const tSection& section = reader.Sections[*reader.ExifSection];
    using namespace std::string_view_literals;
    const std::span<const std::uint8_t> block = section.Data.bytes();
    if (!bytesSpellAt(block, 2, "Exif\0"sv)) {
        reader.StatusText = statusIncorrectExifHeader;
        return;
    }
    if (bytesSpellAt(block, 8, "II")) {
        reader.BigEndian = false;
    } else if (bytesSpellAt(block, 8, "MM")) {
        reader.BigEndian = true;
    } else {
        reader.StatusText = statusInvalidAlignment;
        return;
    }
    TImageInfo& info = *reader.ExifInfo;
    info.TraceText.clear();
    info.DataBlock = reader.DataBlock;
    info.BigEndian = reader.BigEndian;
    const auto offset = static_cast<std::int32_t>(
        reader.DataBlock.read32(firstDirectoryOffsetPosition, reader.byteOrder()));
    const std::int64_t firstDirectory =
        offset == 0 ? defaultFirstDirectory : tiffHeaderPosition + offset;
    DirectoryWalker(info).walk(firstDirectory, tiffHeaderPosition, section.Size - headerLength,
                               DirectoryKind::main);
    info.Compute35mmEquivalent();
}

}  // namespace kadrum
