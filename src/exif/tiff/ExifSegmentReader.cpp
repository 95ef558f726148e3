#include "exif/tiff/ExifSegmentReader.h"

#include <algorithm>
#include <array>

#include "exif/ImgData.h"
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

bool bytesAre(const ByteReader& block, std::size_t pos, std::span<const std::uint8_t> expected) {
    return block.contains(pos, expected.size()) &&
           std::ranges::equal(block.slice(pos, expected.size()), expected);
}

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
    const ByteReader block(section.Data);
    static constexpr std::array<std::uint8_t, 5> exifHeader = {'E', 'x', 'i', 'f', 0};
    if (!bytesAre(block, 2, exifHeader)) {
        reader.StatusText = statusIncorrectExifHeader;
        return;
    }
    static constexpr std::array<std::uint8_t, 2> intel = {'I', 'I'};
    static constexpr std::array<std::uint8_t, 2> motorola = {'M', 'M'};
    if (bytesAre(block, 8, intel)) {
        reader.BigEndian = false;
    } else if (bytesAre(block, 8, motorola)) {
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
