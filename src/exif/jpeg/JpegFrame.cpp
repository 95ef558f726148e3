/*
 * Reads a JPEG stream's marker segments, from its start-of-image marker up to the first frame
 * header, and takes the picture's width and height from that header. On the way it notes where the
 * TIFF header of the first EXIF APP1 segment lies. A StreamReader keeps every read inside the
 * stream and throws ReadPastEnd past its end; readJpegFrame turns that throw into no result, so a
 * truncated stream gives none. Fill bytes and stand-alone markers are stepped over, other segments
 * are skipped by their stored length, and the walk stops after maxSegmentsBeforeFrame steps.
 */
#include "exif/jpeg/JpegFrame.h"

#include <cstddef>

#include "exif/bytes/WalkLimits.h"

namespace kadrum {

namespace {

// Each marker is the byte after a 0xFF; read16 gives that 0xFF in its high byte and the marker in
// its low one.
constexpr std::uint8_t markerStartOfImage = 0xD8;
constexpr std::uint8_t markerEndOfImage = 0xD9;
constexpr std::uint8_t markerStartOfScan = 0xDA;
constexpr std::uint8_t markerApp1 = 0xE1;

bool isFrameMarker(std::uint8_t marker) {
    // C4 (Huffman tables), C8 (reserved) and CC (arithmetic conditioning) share the range.
    return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
}

// Any other frame marker gives no frame, so only these three reach the width and height reads.
bool isDecodableFrame(std::uint8_t marker) {
    return marker == 0xC0 || marker == 0xC1 || marker == 0xC2;
}

// These markers have no length field, so the scan steps over just their two bytes.
bool standsAlone(std::uint8_t marker) {
    return marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7);
}

// Reads inside one stream: positions count from its start, and nothing past its end is read.
class StreamReader {
  public:
    StreamReader(const ByteWindow& window, std::uint64_t start, std::uint64_t length) noexcept
        : m_window(window), m_start(start), m_length(length) {}

    // Testing count against the length first keeps m_length - count from wrapping; with length 10
    // and count 2, pos 8 is inside and pos 9 is not.
    bool has(std::uint64_t pos, std::uint64_t count) const noexcept {
        return count <= m_length && pos <= m_length - count;
    }
    std::uint16_t read16(std::uint64_t pos) const {
        if (!has(pos, 2)) {
            throw ReadPastEnd("Read past the end of a JPEG stream");
        }
        return m_window.read16(checkedAdd(m_start, pos), ByteOrder::bigEndian);
    }
    std::uint32_t read32(std::uint64_t pos) const {
        if (!has(pos, 4)) {
            throw ReadPastEnd("Read past the end of a JPEG stream");
        }
        return m_window.read32(checkedAdd(m_start, pos), ByteOrder::bigEndian);
    }
    std::uint64_t windowPosition(std::uint64_t pos) const { return checkedAdd(m_start, pos); }

  private:
    const ByteWindow& m_window;
    std::uint64_t m_start;
    std::uint64_t m_length;
};

// Needs at least 16 bytes: the two length bytes, the six-byte header and an eight-byte TIFF
// header. The length test comes first, so shorter segments are never read.
bool isExifHeader(const StreamReader& stream, std::uint64_t payload, std::uint16_t segmentLength) {
    // "Exif" and two zero bytes, then the TIFF header.
    return segmentLength >= 2 + 6 + 8 && stream.read32(payload) == 0x45786966 &&
           stream.read16(payload + 4) == 0;
}

std::optional<JpegFrame> scanToFrame(const StreamReader& stream) {
    // A stream shorter than two bytes throws here and also ends as no frame.
    if (stream.read16(0) != (0xFF00 | markerStartOfImage)) {
        return std::nullopt;
    }
    JpegFrame frame;
    std::uint64_t pos = 2;
    // Fill bytes and stand-alone markers each use one step, as segments do.
    for (std::size_t segments = 0; segments < maxSegmentsBeforeFrame; ++segments) {
        const std::uint16_t word = stream.read16(pos);
        if ((word >> 8) != 0xFF) {
            return std::nullopt;
        }
        const auto marker = static_cast<std::uint8_t>(word & 0xFF);
        // Moving one byte makes the next word start at the following 0xFF.
        if (marker == 0xFF) {  // a fill byte before the marker
            pos += 1;
            continue;
        }
        if (standsAlone(marker)) {
            pos += 2;
            continue;
        }
        if (marker == markerStartOfScan || marker == markerEndOfImage ||
            marker == markerStartOfImage) {
            return std::nullopt;  // image data, or the end, before any frame header
        }
        const std::uint16_t segmentLength = stream.read16(pos + 2);
        if (segmentLength < 2) {
            return std::nullopt;
        }
        // The payload follows the two marker bytes and the two length bytes.
        const std::uint64_t payload = pos + 4;
        if (isFrameMarker(marker)) {
            // Precision, then the height and the width.
            if (!isDecodableFrame(marker) || segmentLength < 8) {
                return std::nullopt;
            }
            // Skips the one-byte precision.
            frame.height = stream.read16(payload + 1);
            frame.width = stream.read16(payload + 3);
            if (frame.width == 0 || frame.height == 0) {
                return std::nullopt;
            }
            return frame;
        }
        // Only the first APP1 with the EXIF header is noted; later ones are only stepped over.
        if (marker == markerApp1 && !frame.exifTiffPosition &&
            isExifHeader(stream, payload, segmentLength)) {
            // Adding 6 skips "Exif" and its two zero bytes.
            frame.exifTiffPosition = stream.windowPosition(payload + 6);
        }
        // The stored length counts its own two bytes, so only the marker's two are added: a
        // segment at 2 with length 16 puts the next marker at 20.
        pos += 2 + std::uint64_t{segmentLength};
    }
    return std::nullopt;
}

}  // namespace

std::optional<JpegFrame> readJpegFrame(const ByteWindow& window, std::uint64_t start,
                                       std::uint64_t length) {
    // Only ReadPastEnd becomes no frame; any other exception leaves this function.
    try {
        return scanToFrame(StreamReader(window, start, length));
    } catch (const ReadPastEnd&) {
        return std::nullopt;
    }
}

}  // namespace kadrum
