#include "exif/jpeg/JpegSectionScanner.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <exception>
#include <optional>
#include <span>
#include <utility>

#include "exif/ImgData.h"
#include "exif/bytes/ByteOrder.h"
#include "exif/bytes/ByteSource.h"
#include "exif/bytes/SourceCursor.h"

namespace kadrum {

namespace {

enum Markers : int {
    markerStartOfImage = 0xD8,
    markerEndOfImage = 0xD9,
    markerStartOfScan = 0xDA,
    markerApp0 = 0xE0,
    markerApp1 = 0xE1,
    markerApp13 = 0xED,
    markerComment = 0xFE,
};

// The scan gives up after this many segments when none before it held metadata.
constexpr int lastSegmentWithoutMetaData = 5;

// An APP1 segment holds EXIF data only behind this header; XMP and other APP1 segments may come
// first.
// `segment` starts with its two length bytes.
bool holdsExif(std::span<const std::uint8_t> segment) {
    using namespace std::string_view_literals;
    return bytesSpellAt(segment, 2, "Exif\0\0"sv);
}

// The next byte that is not a 0xFF fill byte; none at the end of the file.
std::optional<std::uint8_t> readMarker(SourceCursor& file) {
    std::optional<std::uint8_t> byte = file.readByte();
    while (byte && *byte == 0xFF) {
        byte = file.readByte();
    }
    return byte;
}

}  // namespace

bool JpegSectionScanner::scan(const ByteSource& source) {
    TimgData& reader = m_reader;
    SourceCursor file(source);
    if (file.readByte() != 0xFF || file.readByte() != markerStartOfImage) {
        return false;
    }
    reader.SectionCount = 0;
    while (reader.SectionCount < static_cast<int>(maxJpegSections)) {
        // The end of the file, wherever it comes, ends the scan.
        const std::optional<std::uint8_t> marker = readMarker(file);
        const std::optional<std::uint8_t> high = marker ? file.readByte() : std::nullopt;
        const std::optional<std::uint8_t> low = high ? file.readByte() : std::nullopt;
        if (!low) {
            break;
        }
        // The stored length counts its own two bytes.
        const int length = static_cast<int>(
            loadUnsigned(std::array<std::uint8_t, 2>{*high, *low}, ByteOrder::bigEndian));
        if (length < 2) {
            return false;
        }
        ++reader.SectionCount;
        tSection& section = reader.Sections[static_cast<std::size_t>(reader.SectionCount - 1)];
        section.Marker = *marker;
        section.Size = length;
        // The segment from its length bytes on; one that the file cuts short keeps only the
        // bytes that are there.
        section.Data = file.takeBlockFrom(file.position() - 2, static_cast<std::size_t>(length));
        if (section.Data.size() < static_cast<std::size_t>(length)) {
            continue;
        }
        if (reader.SectionCount == lastSegmentWithoutMetaData && !reader.HasMetaData()) {
            break;
        }
        const std::size_t index = static_cast<std::size_t>(reader.SectionCount - 1);
        if (*marker == markerEndOfImage || *marker == markerStartOfScan) {
            break;  // the compressed image data is never read
        }
        switch (*marker) {
            case markerApp0:
                reader.JfifSection = index;
                break;
            case markerApp1: {
                // An APP1 of another kind (XMP, say) stands in as the EXIF section only until
                // one with the EXIF header comes.
                const bool replaces = reader.ExifSection && holdsExif(section.Data.bytes()) &&
                                      !holdsExif(reader.Sections[*reader.ExifSection].Data.bytes());
                if (reader.SectionCount <= lastSegmentWithoutMetaData &&
                    (!reader.ExifSection || replaces)) {
                    reader.ExifSection = index;
                    reader.ExifInfo = std::make_unique<TImageInfo>(reader, reader.BuildCode);
                    reader.DataBlock = section.Data;  // shared, not copied
                    reader.StatusText = statusNotExifFile;
                    reader.ProcessExif();
                } else {
                    --reader.SectionCount;  // dropped: its entry takes the next segment
                }
                break;
            }
            case markerApp13:
                if (!reader.IptcSection) {
                    reader.IptcSection = index;
                    reader.IptcInfo = std::make_unique<TIPTCdata>(reader);
                }
                break;
            case markerComment:
                reader.CommentSection = index;
                break;
            default:
                break;
        }
    }
    return reader.HasMetaData();
}

}  // namespace kadrum
