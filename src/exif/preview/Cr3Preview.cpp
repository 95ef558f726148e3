#include "exif/preview/Cr3Preview.h"

#include <vector>

#include "exif/bytes/ByteOrder.h"
#include "exif/containers/Cr3Metadata.h"
#include "exif/containers/IsoBoxReader.h"

namespace kadrum {

namespace {

constexpr ExtendedType previewBox = {0xea, 0xf4, 0x2b, 0x5e, 0x1c, 0x98, 0x4b, 0x88,
                                     0xb9, 0xfb, 0xb7, 0xdc, 0x40, 0x6e, 0x4d, 0x16};

constexpr std::array<std::uint8_t, 4> prvwType = {'P', 'R', 'V', 'W'};

// The preview box holds 8 bytes, then the `PRVW` box: its 8-byte header, 4 bytes, four 16-bit
// numbers (1, the width, the height, 1), the 32-bit length of the JPEG, and the JPEG. The
// `PRVW` box's own size is not needed, and writers get it wrong.
std::optional<PreviewSpot> prvwSpot(const ByteWindow& window, const IsoBox& box) {
    const std::uint64_t prvw = checkedAdd(box.contentStart, std::uint64_t{8});
    constexpr std::uint64_t jpegStart = 24;
    if (box.end < prvw || box.end - prvw < jpegStart ||
        window.read32(prvw + 4, ByteOrder::bigEndian) !=
            loadUnsigned(prvwType, ByteOrder::bigEndian)) {
        return std::nullopt;
    }
    return PreviewSpot{prvw + jpegStart, window.read32(prvw + 20, ByteOrder::bigEndian)};
}

}  // namespace

TiffPreviewScan scanCr3Previews(const ByteSource& source, const ByteWindow& window) {
    TiffPreviewScan scan;
    const IsoBoxReader boxes(source);
    const std::vector<IsoBox> top = boxes.topLevel();
    for (const IsoBox& box : top) {
        if (!box.is("uuid") || box.extendedType != previewBox) {
            continue;
        }
        try {
            if (const std::optional<PreviewSpot> spot = prvwSpot(window, box)) {
                scan.spots.push_back(*spot);
            }
        } catch (const ReadPastEnd&) {
            // a damaged preview box holds no preview; a preview is no reason to fail
        }
    }
    if (const std::optional<IsoBox> moov = IsoBoxReader::first(top, "moov")) {
        const std::optional<Cr3Metadata> metadata = Cr3MetadataLocator(source).locate(*moov);
        if (metadata && metadata->firstDirectory) {
            scan.orientation =
                scanTiffPreviews(window, metadata->firstDirectory->offset, true).orientation;
        }
    }
    return scan;
}

}  // namespace kadrum
