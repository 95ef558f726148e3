#include "exif/ImgData.h"

#include <array>
#include <cstdint>
#include <exception>

#include "exif/ByteSource.h"
#include "exif/ByteWindow.h"

namespace kadrum {

namespace {

// A TIFF-family file: "II" or "MM", 42, the offset of the first directory, all counted from the
// file's first byte. The block starts behind this 8-byte header, so TIFF offset o lies at block
// position o - 7.
constexpr std::size_t tiffHeaderLength = 8;
constexpr std::int64_t tiffOffsetBase = -7;

// Clears TiffFormat however the read ends, an open failure included.
class TiffFormatScope {
  public:
    explicit TiffFormatScope(bool& flag) noexcept : m_flag(flag) { m_flag = true; }
    ~TiffFormatScope() { m_flag = false; }
    TiffFormatScope(const TiffFormatScope&) = delete;
    TiffFormatScope& operator=(const TiffFormatScope&) = delete;

  private:
    bool& m_flag;
};

}  // namespace

bool TimgData::ReadTiffFile(const std::shared_ptr<const ByteSource>& source) {
    const TiffFormatScope scope(TiffFormat);
    try {
        return ReadTiffSections(source);
    } catch (const std::exception&) {
        return false;
    }
}

bool TimgData::ReadTiffSections(const std::shared_ptr<const ByteSource>& source) {
    std::array<std::uint8_t, tiffHeaderLength> header{};
    const std::size_t headerRead = source->readAt(0, header);
    const bool known =
        headerRead >= 2 && header[0] == header[1] && (header[0] == 'I' || header[0] == 'M');
    if (!known) {
        return false;
    }
    const bool bigEndian = header[0] == 'M';
    // Without the offset of its first directory the file has no directory to walk.
    if (headerRead < tiffHeaderLength) {
        return false;
    }

    // The whole file is in reach (first directories and values often lie behind the image
    // data); only what the walk reads is read.
    const ByteWindow block(source, tiffHeaderLength);
    SectionCount = 1;
    ExifSection = 0;
    // The block is the file, not a copy in the section; nothing of an earlier file stays.
    Sections[0].Data = {};
    ExifInfo = std::make_unique<TImageInfo>(*this, BuildCode);
    ExifInfo->TiffFormat = true;
    ExifInfo->TraceText.clear();
    ExifInfo->DataBlock = block;
    DataBlock = block;
    ExifInfo->BigEndian = bigEndian;

    // The first directory is where the header says.
    const ByteReader headerReader(header,
                                  bigEndian ? ByteOrder::bigEndian : ByteOrder::littleEndian);
    const std::int64_t firstDirectory = std::int64_t{headerReader.read32(4)} + tiffOffsetBase;
    ExifInfo->WalkDirectory(firstDirectory, tiffOffsetBase, static_cast<std::int64_t>(block.size()),
                            DirectoryKind::main);
    ExifInfo->Compute35mmEquivalent();
    return true;
}

}  // namespace kadrum
