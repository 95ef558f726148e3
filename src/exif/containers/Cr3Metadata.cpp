/*
 * Searches `moov`'s direct children for the first `uuid` box whose extended type equals
 * canonMetadataBox. It reports the content ranges of that box's CMT1, CMT2 and CMT3 children, and
 * a missing child leaves its field empty.
 */
#include "exif/containers/Cr3Metadata.h"

#include "exif/bytes/ByteSource.h"

namespace kadrum {

namespace {

constexpr ExtendedType canonMetadataBox = {0x85, 0xc0, 0xb6, 0x87, 0x82, 0x0f, 0x11, 0xe0,
                                           0x81, 0x11, 0xf4, 0xce, 0x46, 0x2b, 0x6a, 0x48};

// Gives the box's content after its header, or none for no box.
std::optional<ByteRange> contentOf(const std::optional<IsoBox>& box) {
    if (!box) {
        return std::nullopt;
    }
    return ByteRange{box->contentStart, box->contentSize()};
}

}  // namespace

std::optional<Cr3Metadata> Cr3MetadataLocator::locate(const IsoBox& moov) const {
    const IsoBoxReader boxes(m_source);
    for (const IsoBox& box : boxes.children(moov)) {
        // Only the first matching box counts, even when it holds none of the three parts.
        if (!box.is("uuid") || box.extendedType != canonMetadataBox) {
            continue;
        }
        const std::vector<IsoBox> parts = boxes.children(box);
        return Cr3Metadata{contentOf(IsoBoxReader::first(parts, "CMT1")),
                           contentOf(IsoBoxReader::first(parts, "CMT2")),
                           contentOf(IsoBoxReader::first(parts, "CMT3"))};
    }
    return std::nullopt;
}

}  // namespace kadrum
