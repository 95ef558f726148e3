/*
 * Finds the best JPEG preview in a raw file. The file's first bytes pick one of three locators:
 * the TIFF directory scan, the RAF header locator or the CR3 box scan. Each locator yields
 * candidate spots and possibly an orientation. largestReadable keeps the candidate with a
 * decodable frame and the most pixels. That stream is then copied out, and its orientation is
 * taken from the raw's first directory or, failing that, from the preview's own EXIF block.
 */
#include "exif/preview/EmbeddedPreview.h"

#include <algorithm>
#include <vector>

#include "exif/bytes/ByteWindow.h"
#include "exif/bytes/FileByteSource.h"
#include "exif/containers/FileKind.h"
#include "exif/containers/RafJpegLocator.h"
#include "exif/jpeg/JpegFrame.h"
#include "exif/preview/Cr3Preview.h"
#include "exif/preview/TiffPreviewScan.h"

namespace kadrum {

namespace {

struct Candidate {
    PreviewSpot spot;
    JpegFrame frame;

    std::uint64_t pixels() const {
        return std::uint64_t{frame.width} * std::uint64_t{frame.height};
    }
    // Equal pixel counts fall back to byte length. Since the comparison is strict, the earliest of
    // fully equal candidates wins.
    bool largerThan(const Candidate& other) const {
        return pixels() != other.pixels() ? pixels() > other.pixels()
                                          : spot.length > other.spot.length;
    }
};

std::optional<Candidate> largestReadable(const ByteWindow& window,
                                         const std::vector<PreviewSpot>& spots) {
    std::optional<Candidate> best;
    for (const PreviewSpot& spot : spots) {
        // Empty or oversized spots, and spots not lying wholly in the window, are skipped before
        // any JPEG parsing.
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
    const ByteBlock firstBytes = window.sliceClamped(0, fileKindBytes);
    TiffPreviewScan scan;
    // Any kind other than the three listed leaves scan empty, so the function returns none.
    switch (fileKindOf(firstBytes, FileKind::other)) {
        case FileKind::tiff:
            scan = scanTiffPreviews(window, 0);
            break;
        case FileKind::raf:
            if (const std::optional<ByteRange> jpeg = RafJpegLocator(*source).locate()) {
                scan.spots.push_back({jpeg->offset, jpeg->length});
            }
            break;
        case FileKind::isoMedia:
            scan = scanCr3Previews(*source, window);
            break;
        default:
            break;
    }
    const std::optional<Candidate> best = largestReadable(window, scan.spots);
    if (!best) {
        return std::nullopt;
    }
    EmbeddedPreview preview;
    preview.jpeg = window.sliceClamped(best->spot.position, best->spot.length);
    // The copy is clamped, so a short copy means the bytes are no longer all there.
    if (preview.jpeg.size() != best->spot.length) {
        return std::nullopt;  // the file shrank since it was opened
    }
    preview.width = best->frame.width;
    preview.height = best->frame.height;
    std::optional<std::uint16_t> orientation = scan.orientation;
    // The preview's own EXIF block is scanned only when the raw gave no orientation, and only its
    // first directory is read.
    if (!orientation && best->frame.exifTiffPosition) {
        orientation = scanTiffPreviews(window, *best->frame.exifTiffPosition, true).orientation;
    }
    preview.orientation = orientation.value_or(1);
    return preview;
}

std::optional<EmbeddedPreview> findEmbeddedPreview(const std::string& path) {
    return findEmbeddedPreview(std::make_shared<const FileByteSource>(path));
}

}  // namespace kadrum
