#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "exif/bytes/ByteBlock.h"
#include "exif/bytes/WalkLimits.h"

namespace kadrum {

class ByteSource;

using FourCC = std::array<std::uint8_t, 4>;
using ExtendedType = std::array<std::uint8_t, 16>;

// One box of an ISO base media file, by offsets in its source.
struct IsoBox {
    FourCC type{};
    std::optional<ExtendedType> extendedType;  // the 16 bytes of a `uuid` box
    std::uint64_t start = 0;                   // the first byte of its header
    std::uint64_t contentStart = 0;            // behind the header
    std::uint64_t end = 0;                     // behind the last byte

    bool is(std::string_view fourCC) const noexcept;
    std::uint64_t contentSize() const noexcept { return end - contentStart; }
};

// Finds boxes of an ISO base media source by their headers only, and only along the known paths
// to the boxes that hold metadata (moov/meta/ilst/<key>/data the deepest), so nesting never
// leads the reader deeper: a 32-bit size, or 1 and a
// 64-bit size behind the type, or 0 for "to the end of the parent"; a `uuid` box's extended
// type follows. A box never reaches past its parent: a header that is broken or says so ends
// the list of its siblings.
class IsoBoxReader {
  public:
    explicit IsoBoxReader(const ByteSource& source) noexcept : m_source(source) {}

    // The boxes from `begin` to `end`, in order, at most maxBoxesPerParent of them.
    std::vector<IsoBox> children(std::uint64_t begin, std::uint64_t end) const;
    // The boxes inside `parent` from `skip` bytes into its content on (4 for the version and
    // flags of a full box).
    std::vector<IsoBox> children(const IsoBox& parent, std::uint64_t skip = 0) const;
    // The top-level boxes of the source.
    std::vector<IsoBox> topLevel() const;

    // The first box of that type in a list.
    static std::optional<IsoBox> first(const std::vector<IsoBox>& boxes, std::string_view type);

    // Up to maxBoxContentRead bytes of the content from `skip` on (fewer at its end).
    ByteBlock content(const IsoBox& box, std::uint64_t skip = 0) const;

  private:
    std::optional<IsoBox> boxAt(std::uint64_t start, std::uint64_t parentEnd) const;

    const ByteSource& m_source;
};

// The version byte of a full box; none when the box is too short to have one.
std::optional<std::uint8_t> fullBoxVersion(const ByteSource& source, const IsoBox& box);

}  // namespace kadrum
