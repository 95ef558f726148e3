#include "exif/jpeg/JpegSectionScanner.h"

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

#include "exif/bytes/ByteOrder.h"
#include "exif/bytes/ByteSource.h"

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
// first. `segment` starts with its two length bytes.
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

bool JpegSectionScanner::end(bool foundMetaData) noexcept {
    m_ended = true;
    m_foundMetaData = foundMetaData;
    return false;
}

bool JpegSectionScanner::scanToNextExif() {
    if (m_ended) {
        return false;
    }
    if (!m_started) {
        m_started = true;
        if (m_file.readByte() != 0xFF || m_file.readByte() != markerStartOfImage) {
            return end(false);
        }
    }
    JpegSections& found = m_found;
    while (found.count < static_cast<int>(maxJpegSections)) {
        // The end of the file, wherever it comes, ends the scan.
        const std::optional<std::uint8_t> marker = readMarker(m_file);
        const std::optional<std::uint8_t> high = marker ? m_file.readByte() : std::nullopt;
        const std::optional<std::uint8_t> low = high ? m_file.readByte() : std::nullopt;
        if (!low) {
            break;
        }
        // The stored length counts its own two bytes.
        const int length = static_cast<int>(
            loadUnsigned(std::array<std::uint8_t, 2>{*high, *low}, ByteOrder::bigEndian));
        if (length < 2) {
            return end(false);
        }
        ++found.count;
        tSection& section = found.sections[static_cast<std::size_t>(found.count - 1)];
        section.Marker = *marker;
        section.Size = length;
        // The segment from its length bytes on; one that the file cuts short keeps only the
        // bytes that are there.
        section.Data =
            m_file.takeBlockFrom(m_file.position() - 2, static_cast<std::size_t>(length));
        if (section.Data.size() < static_cast<std::size_t>(length)) {
            continue;
        }
        if (found.count == lastSegmentWithoutMetaData && !found.hasMetaData()) {
            break;
        }
        const std::size_t index = static_cast<std::size_t>(found.count - 1);
        if (*marker == markerEndOfImage || *marker == markerStartOfScan) {
            break;  // the compressed image data is never read
        }
        switch (*marker) {
            case markerApp0:
                found.jfif = index;
                break;
            case markerApp1: {
                // An APP1 of another kind (XMP, say) stands in as the EXIF section only until
                // one with the EXIF header comes.
                const bool replaces = found.exif && holdsExif(section.Data.bytes()) &&
                                      !holdsExif(found.sections[*found.exif].Data.bytes());
                if (found.count <= lastSegmentWithoutMetaData && (!found.exif || replaces)) {
                    found.exif = index;
                    return true;
                }
                --found.count;  // dropped: its entry takes the next segment
                break;
            }
            case markerApp13:
                if (!found.iptc) {
                    found.iptc = index;
                }
                break;
            case markerComment:
                found.comment = index;
                break;
            default:
                break;
        }
    }
    return end(found.hasMetaData());
}

}  // namespace kadrum
