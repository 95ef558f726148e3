#pragma once

#include <optional>

#include "exif/bytes/SliceByteSource.h"
#include "exif/containers/IsoBoxReader.h"

namespace kadrum {

class ByteSource;

// Where a Canon CR3 file keeps its EXIF data: a `uuid` box inside `moov` holds `CMT1` (the first
// directory), `CMT2` (the EXIF directory) and `CMT3` (the maker note), each a TIFF structure
// with its own header.
struct Cr3Metadata {
    std::optional<ByteRange> firstDirectory;
    std::optional<ByteRange> exifDirectory;
    std::optional<ByteRange> makerNote;
};

class Cr3MetadataLocator {
  public:
    explicit Cr3MetadataLocator(const ByteSource& source) noexcept : m_source(source) {}

    // None when `moov` has no Canon metadata box.
    std::optional<Cr3Metadata> locate(const IsoBox& moov) const;

  private:
    const ByteSource& m_source;
};

}  // namespace kadrum
