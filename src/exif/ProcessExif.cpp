/*
 * Checks the EXIF segment's header and byte order, then walks its directories into ExifInfo.
 * Offsets into the block are 0-based, so "Exif" at offset 2 and the byte order at offset 8 are
 * positions 3 and 9 of the layout above. ExifInfo is made on the first call and reused after that.
 * Each call clears its trace and hands it the current DataBlock and byte order before the walk.
 * Compute35mmEquivalent runs only after the whole directory walk.
 */
#include "exif/ImgData.h"

#include <algorithm>
#include <array>

namespace kadrum {

namespace {

// An EXIF segment, from its length field on (positions 1-based):
//   1-2   segment length
//   3-8   "Exif" 0 0
//   9-10  byte order "II" or "MM"
//   11-12 42
//   13-16 offset of the first directory, counted from position 9
constexpr std::int64_t tiffHeaderPosition = 9;
constexpr std::int64_t firstDirectoryOffsetPosition = 13;
// Used when the header's offset is 0: the directory right behind the 8-byte TIFF header, 9 + 8.
constexpr std::int64_t defaultFirstDirectory = 17;

// False when the block is too short, so a truncated segment fails the match instead of reading
// past its end.
bool bytesAre(const ByteReader& block, std::size_t pos, std::span<const std::uint8_t> expected) {
    return block.contains(pos, expected.size()) &&
           std::ranges::equal(block.slice(pos, expected.size()), expected);
}

}  // namespace

void TimgData::ProcessExif() {
    if (!ExifSection) {
        return;
    }
    if (!ExifInfo) {
        ExifInfo = std::make_unique<TImageInfo>(*this, BuildCode);
    }
    const tSection& section = Sections[*ExifSection];
    const ByteReader block(section.Data);
    static constexpr std::array<std::uint8_t, 5> exifHeader = {'E', 'x', 'i', 'f', 0};
    // A segment without "Exif" and a zero byte is rejected before the byte order is looked at, and
    // ExifInfo keeps its earlier tags.
    if (!bytesAre(block, 2, exifHeader)) {
        StatusText = statusIncorrectExifHeader;
        return;
    }
    static constexpr std::array<std::uint8_t, 2> intel = {'I', 'I'};
    static constexpr std::array<std::uint8_t, 2> motorola = {'M', 'M'};
    if (bytesAre(block, 8, intel)) {
        BigEndian = false;
    } else if (bytesAre(block, 8, motorola)) {
        BigEndian = true;
    } else {
        StatusText = statusInvalidAlignment;
        return;
    }
    ExifInfo->TraceText.clear();
    ExifInfo->DataBlock = DataBlock;
    ExifInfo->BigEndian = BigEndian;
    // Read32 reads the 4-byte offset field at position 13. Example: an offset of 8 gives 9 + 8 =
    // 17, the same directory as the default.
    const std::int64_t offset = Read32(firstDirectoryOffsetPosition);
    const std::int64_t firstDirectory =
        offset == 0 ? defaultFirstDirectory : tiffHeaderPosition + offset;
    ExifInfo->WalkDirectory(firstDirectory, tiffHeaderPosition, section.Size - 6,
                            DirectoryKind::main);
    ExifInfo->Compute35mmEquivalent();
}

}  // namespace kadrum
