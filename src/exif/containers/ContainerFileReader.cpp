#include "exif/containers/ContainerFileReader.h"

#include <exception>

#include "exif/ImgData.h"
#include "exif/containers/ClipCreationTime.h"
#include "exif/containers/Cr3Metadata.h"
#include "exif/containers/HeifExifLocator.h"
#include "exif/containers/IsoBoxReader.h"
#include "exif/containers/MrwTiffLocator.h"
#include "exif/containers/PngExifLocator.h"
#include "exif/containers/RafJpegLocator.h"
#include "exif/containers/WebpExifLocator.h"
#include "exif/tiff/TiffFileReader.h"

namespace kadrum {

namespace {

std::shared_ptr<const ByteSource> sliceOf(const std::shared_ptr<const ByteSource>& source,
                                          const ByteRange& range) {
    return std::make_shared<const SliceByteSource>(source, range.offset, range.length);
}

}  // namespace

bool ContainerFileReader::read(FileKind kind, const std::shared_ptr<const ByteSource>& source) {
    switch (kind) {
        case FileKind::isoMedia:
            return readIsoMedia(source);
        case FileKind::raf:
            return readJpegIn(source, RafJpegLocator(*source).locate());
        case FileKind::mrw:
            return readTiffIn(source, MrwTiffLocator(*source).locate());
        case FileKind::png:
            return readTiffIn(source, PngExifLocator(*source).locate());
        case FileKind::webp:
            return readTiffIn(source, WebpExifLocator(*source).locate());
        case FileKind::other:
        case FileKind::jpeg:
        case FileKind::tiff:
            break;
    }
    return false;
}

bool ContainerFileReader::readIsoMedia(const std::shared_ptr<const ByteSource>& source) {
    const std::vector<IsoBox> top = IsoBoxReader(*source).topLevel();
    // HEIC, HEIF, AVIF: the image's items are listed in a top-level `meta`.
    if (const std::optional<IsoBox> meta = IsoBoxReader::first(top, "meta")) {
        if (const std::optional<ByteRange> exif = HeifExifLocator(*source).locate(*meta)) {
            return readTiffIn(source, exif);
        }
    }
    const std::optional<IsoBox> moov = IsoBoxReader::first(top, "moov");
    if (!moov) {
        return false;
    }
    if (const std::optional<Cr3Metadata> cr3 = Cr3MetadataLocator(*source).locate(*moov)) {
        if (cr3->firstDirectory || cr3->exifDirectory) {
            return readCr3(source, *cr3);
        }
    }
    if (const std::optional<ClipCreationTime> time = ClipCreationTimeReader(*source).read(*moov)) {
        return takeClipTime(*time);
    }
    return false;
}

bool ContainerFileReader::readCr3(const std::shared_ptr<const ByteSource>& source,
                                  const Cr3Metadata& metadata) {
    // Both directories go into one image information: the camera comes from the first, and the
    // date text is the last date met, the EXIF directory's when it has one. The maker note
    // (CMT3) counts its offsets from its own header, which the maker-note walk does not take.
    bool read = metadata.firstDirectory && readTiffIn(source, metadata.firstDirectory);
    if (metadata.exifDirectory) {
        try {
            read = TiffFileReader(m_reader).readFurther(sliceOf(source, *metadata.exifDirectory)) ||
                   read;
        } catch (const std::exception& failure) {
            m_reader.NoteFailure(failure);
        }
    }
    return read;
}

bool ContainerFileReader::readTiffIn(const std::shared_ptr<const ByteSource>& source,
                                     const std::optional<ByteRange>& range) {
    return range && m_reader.ReadTiffFile(sliceOf(source, *range));
}

bool ContainerFileReader::readJpegIn(const std::shared_ptr<const ByteSource>& source,
                                     const std::optional<ByteRange>& range) {
    return range && m_reader.ReadJpegFile(*sliceOf(source, *range));
}

bool ContainerFileReader::takeClipTime(const ClipCreationTime& time) {
    TimgData& reader = m_reader;
    // The clip's time stands where an EXIF block's date text does.
    reader.SectionCount = 1;
    reader.ExifSection = 0;
    reader.Sections[0].Data = {};
    reader.ExifInfo = std::make_unique<TImageInfo>(reader, reader.BuildCode);
    TImageInfo& info = *reader.ExifInfo;
    info.ExifDateText = time.dateText;
    const BuildParts parts = buildPartsOf(reader.BuildCode);
    if (parts.tagList) {
        TTagEntry entry;
        entry.Source = TagSource::quickTime;
        entry.Format = formatAscii;
        entry.Name = time.tagName;
        entry.Description = time.tagDescription;
        if (parts.texts) {
            entry.Text = time.dateText;
        }
        info.TagList.push_back(std::move(entry));
    }
    return true;
}

}  // namespace kadrum
