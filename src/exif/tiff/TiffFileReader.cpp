#include "exif/tiff/TiffFileReader.h"

#include <array>
#include <cstdint>
#include <exception>
#include <span>

#include "exif/bytes/ByteOrder.h"
#include "exif/bytes/ByteReader.h"
#include "exif/bytes/ByteSource.h"
#include "exif/tiff/ImageInfo.h"

namespace kadrum {

namespace {

// A TIFF-family file: "II" or "MM", 42, the offset of the first directory, all counted from the
// file's first byte. The window starts behind this 8-byte header, so TIFF offset o lies at
// window position o - 8.
constexpr std::size_t tiffHeaderLength = 8;
constexpr std::int64_t tiffOffsetBase = -8;

}  // namespace

std::optional<TiffFile> TiffFileReader::open(
    const std::shared_ptr<const ByteSource>& source) const {
    std::array<std::uint8_t, tiffHeaderLength> header{};
    const std::size_t headerRead = source->readAt(0, header);
    const std::span<const std::uint8_t> read = std::span(header).first(headerRead);
    const bool bigEndian = bytesSpellAt(read, 0, "MM");
    if (!bigEndian && !bytesSpellAt(read, 0, "II")) {
        return std::nullopt;
    }
    // Without the offset of its first directory the file has no directory to walk.
    if (headerRead < tiffHeaderLength) {
        return std::nullopt;
    }
    // The whole file is in reach (first directories and values often lie behind the image
    // data); only what the walk reads is read. A summary reads a few values, each where it
    // lies, and pages around them would be most of what it reads.
    TiffFile file;
    file.window = ByteWindow(source, tiffHeaderLength,
                             m_parts.summaryOnly ? WindowReads::asked : WindowReads::pages);
    file.bigEndian = bigEndian;
    // The first directory is where the header says.
    file.firstDirectory =
        std::int64_t{ByteReader(header, byteOrderOf(bigEndian)).read32(4)} + tiffOffsetBase;
    return file;
}

bool TiffFileReader::walk(const TiffFile& file, TImageInfo& info) const {
    info.DataBlock = file.window;
    info.BigEndian = file.bigEndian;
    try {
        DirectoryWalker(info, m_readMakerNote)
            .walk(file.firstDirectory, tiffOffsetBase,
                  static_cast<std::int64_t>(file.window.size()), DirectoryKind::main);
        info.Compute35mmEquivalent();
    } catch (const std::exception& failure) {
        info.NoteFailure(failure);
        return false;
    }
    return true;
}

}  // namespace kadrum
