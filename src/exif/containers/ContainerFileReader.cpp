/*
 * Sends each file kind to the locator of its container and collects the result in a
 * ContainerMetadata. RAF sets `jpeg`, and MRW, PNG and WebP set `tiff`. JPEG, TIFF and other files
 * get an empty result. ISO media is tried in order: an EXIF item under a top-level `meta`, then
 * Canon CR3 directories in `moov`, then the clip's creation time. Whatever is found first ends the
 * search, so a file gets either EXIF ranges or a clip time.
 */
#include "exif/containers/ContainerFileReader.h"

#include <vector>

#include "exif/containers/Cr3Metadata.h"
#include "exif/containers/HeifExifLocator.h"
#include "exif/containers/IsoBoxReader.h"
#include "exif/containers/MrwTiffLocator.h"
#include "exif/containers/PngExifLocator.h"
#include "exif/containers/RafJpegLocator.h"
#include "exif/containers/WebpExifLocator.h"

namespace kadrum {

ContainerMetadata ContainerFileReader::locate(FileKind kind) const {
    ContainerMetadata found;
    switch (kind) {
        case FileKind::isoMedia:
            // Returns directly because ISO media builds its own result.
            return locateInIsoMedia();
        case FileKind::raf:
            found.jpeg = RafJpegLocator(m_source).locate();
            break;
        case FileKind::mrw:
            found.tiff = MrwTiffLocator(m_source).locate();
            break;
        case FileKind::png:
            found.tiff = PngExifLocator(m_source).locate();
            break;
        case FileKind::webp:
            found.tiff = WebpExifLocator(m_source).locate();
            break;
        case FileKind::other:
        case FileKind::jpeg:
        case FileKind::tiff:
            // These kinds are read without a container, so nothing is located.
            break;
    }
    return found;
}

ContainerMetadata ContainerFileReader::locateInIsoMedia() const {
    ContainerMetadata found;
    const std::vector<IsoBox> top = IsoBoxReader(m_source).topLevel();
    // HEIC, HEIF, AVIF: the image's items are listed in a top-level `meta`.
    if (const std::optional<IsoBox> meta = IsoBoxReader::first(top, "meta")) {
        // A `meta` without an EXIF item does not end the search; `moov` is tried next.
        if (const std::optional<ByteRange> exif = HeifExifLocator(m_source).locate(*meta)) {
            found.tiff = exif;
            return found;
        }
    }
    const std::optional<IsoBox> moov = IsoBoxReader::first(top, "moov");
    if (!moov) {
        return found;
    }
    // The CR3 maker note (CMT3) counts its offsets from its own header, which the maker-note
    // walk does not take.
    if (const std::optional<Cr3Metadata> cr3 = Cr3MetadataLocator(m_source).locate(*moov)) {
        // A Canon box with neither directory counts as no Canon box, and the clip time is tried
        // next.
        if (cr3->firstDirectory || cr3->exifDirectory) {
            // Either field may be empty on its own; the other is still passed on.
            found.tiff = cr3->firstDirectory;
            found.furtherTiff = cr3->exifDirectory;
            return found;
        }
    }
    // May still be none when the clip has no readable date.
    found.clipTime = ClipCreationTimeReader(m_source).read(*moov);
    return found;
}

}  // namespace kadrum
