/*
 * Finds the largest embedded JPEG preview in a TIFF-structured file or a RAF file. A TIFF header
 * at byte 0 sends the file to scanTiffPreviews, while a RAF signature gives the one JPEG spot
 * stored at byte 84. Each spot that fits the window and the size cap is parsed by readJpegFrame,
 * and the candidate with the most pixels is kept. Its bytes are then cut out again, and the
 * orientation is taken from the scan or, failing that, from the Exif data inside the chosen JPEG.
 */
#include "exif/EmbeddedPreview.h"

#include <algorithm>
#include <string_view>
#include <vector>

#include "exif/ByteWindow.h"
#include "exif/FileByteSource.h"
#include "exif/JpegFrame.h"
#include "exif/TiffPreviewScan.h"

namespace kadrum {

namespace {

// A RAF file names itself in its first bytes and gives the offset and the length of its JPEG,
// big-endian, at byte 84.
constexpr std::string_view rafSignature = "FUJIFILMCCD-RAW";
constexpr std::uint64_t rafJpegPointer = 84;

bool isRaf(const ByteWindow& window) {
    // A file shorter than the signature gives fewer bytes, and the unequal lengths make the
    // comparison false.
    const ByteBlock start = window.sliceClamped(0, rafSignature.size());
    return std::ranges::equal(start, rafSignature, [](std::uint8_t byte, char letter) {
        return byte == static_cast<std::uint8_t>(letter);
    });
}

std::vector<PreviewSpot> rafSpots(const ByteWindow& window) {
    try {
        return {{window.read32(rafJpegPointer, ByteOrder::bigEndian),
                 window.read32(rafJpegPointer + 4, ByteOrder::bigEndian)}};
    } catch (const ReadPastEnd&) {
        // A file too short to hold both numbers offers no spot.
        return {};
    }
}

struct Candidate {
    PreviewSpot spot;
    JpegFrame frame;

    std::uint64_t pixels() const {
        return std::uint64_t{frame.width} * std::uint64_t{frame.height};
    }
    bool largerThan(const Candidate& other) const {
        // More pixels win, so 1920 x 1080 beats 160 x 120. When pixel counts tie, the longer JPEG
        // wins, and a full tie keeps the earlier spot.
        return pixels() != other.pixels() ? pixels() > other.pixels()
                                          : spot.length > other.spot.length;
    }
};

std::optional<Candidate> largestReadable(const ByteWindow& window,
                                         const std::vector<PreviewSpot>& spots) {
    std::optional<Candidate> best;
    for (const PreviewSpot& spot : spots) {
        if (spot.length == 0 || spot.length > maxEmbeddedPreviewBytes ||
            window.lengthInside(spot.position, spot.length) != spot.length) {
            continue;
        }
        const std::optional<JpegFrame> frame = readJpegFrame(window, spot.position, spot.length);
        if (!frame) {
            continue;
        }
        const Candidate candidate{spot, *frame};
        if (!best || candidate.largerThan(*best)) {
            best = candidate;
        }
    }
    return best;
}

}  // namespace

std::optional<EmbeddedPreview> findEmbeddedPreview(
    const std::shared_ptr<const ByteSource>& source) {
    const ByteWindow window(source, 0);
    TiffPreviewScan scan;
    if (isTiffHeaderAt(window, 0)) {
        scan = scanTiffPreviews(window, 0);
    } else if (isRaf(window)) {
        scan.spots = rafSpots(window);
    }
    const std::optional<Candidate> best = largestReadable(window, scan.spots);
    if (!best) {
        return std::nullopt;
    }
    EmbeddedPreview preview;
    preview.jpeg = window.sliceClamped(best->spot.position, best->spot.length);
    // The bytes are read a second time here, so their count is checked again.
    if (preview.jpeg.size() != best->spot.length) {
        return std::nullopt;  // the file shrank since it was opened
    }
    preview.width = best->frame.width;
    preview.height = best->frame.height;
    std::optional<std::uint16_t> orientation = scan.orientation;
    if (!orientation && best->frame.exifTiffPosition) {
        orientation = scanTiffPreviews(window, *best->frame.exifTiffPosition, true).orientation;
    }
    // With no orientation found anywhere, 1 is used.
    preview.orientation = orientation.value_or(1);
    return preview;
}

std::optional<EmbeddedPreview> findEmbeddedPreview(const std::string& path) {
    return findEmbeddedPreview(std::make_shared<const FileByteSource>(path));
}

}  // namespace kadrum
