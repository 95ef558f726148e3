#pragma once

#include <cstdint>
#include <optional>

#include "exif/bytes/SliceByteSource.h"
#include "exif/containers/IsoBoxReader.h"

namespace kadrum {

class ByteSource;

// Finds the EXIF block of a HEIC, HEIF or AVIF file: the `meta` box lists its items in `iinf`
// and where their bytes lie in `iloc`; the item of type "Exif" starts with a 4-byte offset to
// its TIFF header.
class HeifExifLocator {
  public:
    explicit HeifExifLocator(const ByteSource& source) noexcept : m_source(source) {}

    // The TIFF structure of the Exif item inside `meta`; none when there is no such item or its
    // place is broken.
    std::optional<ByteRange> locate(const IsoBox& meta) const;

  private:
    std::optional<std::uint32_t> exifItemId(const IsoBox& iinf) const;
    // Where the bytes of an item lie (its first extent).
    std::optional<ByteRange> itemPlace(const IsoBox& iloc, const std::optional<IsoBox>& idat,
                                       std::uint32_t itemId) const;

    const ByteSource& m_source;
};

}  // namespace kadrum
