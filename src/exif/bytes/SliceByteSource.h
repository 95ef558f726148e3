#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>

#include "exif/bytes/ByteSource.h"

namespace kadrum {

// A part of a source by its offset and length.
struct ByteRange {
    std::uint64_t offset = 0;
    std::uint64_t length = 0;

    bool operator==(const ByteRange&) const = default;
};

// A part of another source, `length` bytes from `offset` on, as a source of its own: a TIFF or
// JPEG inside a container is read in place, never copied whole. The part is cut at the end of
// the source; reads past the part's end give fewer bytes, as at the end of a file.
class SliceByteSource final : public ByteSource {
  public:
    SliceByteSource(std::shared_ptr<const ByteSource> source, std::uint64_t offset,
                    std::uint64_t length) noexcept;

    std::uint64_t size() const noexcept override { return m_size; }
    std::size_t readAt(std::uint64_t offset, std::span<std::uint8_t> into) const override;
    ByteBlock blockAt(std::uint64_t offset, std::size_t length) const override;
    bool sharesBlocks() const noexcept override { return m_source && m_source->sharesBlocks(); }

  private:
    // How many of `length` bytes from `offset` on lie inside the part.
    std::size_t lengthInside(std::uint64_t offset, std::size_t length) const noexcept;

    std::shared_ptr<const ByteSource> m_source;
    std::uint64_t m_offset = 0;
    std::uint64_t m_size = 0;
};

}  // namespace kadrum
