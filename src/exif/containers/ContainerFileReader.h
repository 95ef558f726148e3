#pragma once

#include <optional>

#include "exif/bytes/SliceByteSource.h"
#include "exif/containers/ClipCreationTime.h"
#include "exif/containers/FileKind.h"

namespace kadrum {

class ByteSource;
struct Cr3Metadata;
struct IsoBox;

// Where a container file keeps the metadata the reader takes; nothing set when it keeps none.
// The reader reads what is set in place, through a slice of the file's byte source.
struct ContainerMetadata {
    // An EXIF block laid out as a TIFF-family file (HEIF, MRW, PNG, WebP), or the first
    // directory of a Canon CR3 file.
    std::optional<ByteRange> tiff;
    // A Canon CR3 file's EXIF directory, walked into the image information of its first one:
    // the camera comes from the first, and the date text is the last date met.
    std::optional<ByteRange> furtherTiff;
    // A JPEG file inside the container (RAF).
    std::optional<ByteRange> jpeg;
    // A QuickTime or MP4 clip's creation time, which stands where an EXIF date text does.
    std::optional<ClipCreationTime> clipTime;
};

// Finds the metadata of files that carry it inside a container (ISO base media, RAF, MRW, PNG,
// WebP), with one locator per container kind.
class ContainerFileReader {
  public:
    explicit ContainerFileReader(const ByteSource& source) noexcept : m_source(source) {}

    // What the file of this kind keeps, and where; read failures are let out.
    ContainerMetadata locate(FileKind kind) const;

  private:
    ContainerMetadata locateInIsoMedia() const;

    const ByteSource& m_source;
};

}  // namespace kadrum
