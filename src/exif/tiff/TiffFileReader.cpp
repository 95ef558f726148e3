#include "exif/tiff/TiffFileReader.h"

#include <array>
#include <cstdint>

#include "exif/ImgData.h"
#include "exif/bytes/ByteOrder.h"
#include "exif/bytes/ByteSource.h"
#include "exif/bytes/ByteWindow.h"
#include "exif/tiff/DirectoryWalker.h"

namespace kadrum {

namespace {

// A TIFF-family file: "II" or "MM", 42, the offset of the first directory, all counted from the
// file's first byte. The window starts behind this 8-byte header, so TIFF offset o lies at
// window position o - 8.
constexpr std::size_t tiffHeaderLength = 8;
constexpr std::int64_t tiffOffsetBase = -8;

}  // namespace

bool TiffFileReader::read(const std::shared_ptr<const ByteSource>& source) {
    return walk(source, true);
}

bool TiffFileReader::readFurther(const std::shared_ptr<const ByteSource>& source) {
    return walk(source, !m_reader.ExifInfo);
}

bool TiffFileReader::walk(const std::shared_ptr<const ByteSource>& source, bool first) {
    std::array<std::uint8_t, tiffHeaderLength> header{};
    const std::size_t headerRead = source->readAt(0, header);
    const std::span<const std::uint8_t> read = std::span(header).first(headerRead);
    const bool bigEndian = bytesSpellAt(read, 0, "MM");
    if (!bigEndian && !bytesSpellAt(read, 0, "II")) {
        return false;
    }
    // Without the offset of its first directory the file has no directory to walk.
    if (headerRead < tiffHeaderLength) {
        return false;
    }

    // The whole file is in reach (first directories and values often lie behind the image
    // data); only what the walk reads is read. A summary reads a few values, each where it
    // lies, and pages around them would be most of what it reads.
    const ByteWindow window(
        source, tiffHeaderLength,
        buildPartsOf(m_reader.BuildCode).summaryOnly ? WindowReads::asked : WindowReads::pages);
    TimgData& reader = m_reader;
    if (first) {
        reader.SectionCount = 1;
        reader.ExifSection = 0;
        // The window is the file, not a copy in the section; nothing of an earlier file stays.
        reader.Sections[0].Data = {};
        reader.ExifInfo = std::make_unique<TImageInfo>(reader, reader.BuildCode);
        reader.ExifInfo->TiffFormat = true;
        reader.ExifInfo->TraceText.clear();
    }
    TImageInfo& info = *reader.ExifInfo;
    info.DataBlock = window;
    reader.DataBlock = window;
    info.BigEndian = bigEndian;

    // The first directory is where the header says.
    const ByteReader headerReader(header, byteOrderOf(bigEndian));
    const std::int64_t firstDirectory = std::int64_t{headerReader.read32(4)} + tiffOffsetBase;
    DirectoryWalker(info).walk(firstDirectory, tiffOffsetBase,
                               static_cast<std::int64_t>(window.size()), DirectoryKind::main);
    info.Compute35mmEquivalent();
    return true;
}

}  // namespace kadrum
