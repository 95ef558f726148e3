/*
 * Reads ISO base media box headers from a ByteSource. boxAt decodes one header bounded by its
 * parent, and children walks siblings end to end through boxAt. first picks a box by type, content
 * reads a capped part of a box's content, and fullBoxVersion reads the version byte of a full box.
 * Boxes are plain offsets, so nothing beyond headers is read until content is called.
 */
#include "exif/containers/IsoBoxReader.h"

#include <algorithm>

#include "exif/bytes/ByteOrder.h"
#include "exif/bytes/ByteReader.h"
#include "exif/bytes/ByteSource.h"

namespace kadrum {

bool IsoBox::is(std::string_view fourCC) const noexcept {
    return bytesSpell(type, fourCC);
}

std::optional<IsoBox> IsoBoxReader::boxAt(std::uint64_t start, std::uint64_t parentEnd) const {
    // Most headers are 8 bytes: the rest is read only for a 64-bit size or a `uuid` type.
    std::array<std::uint8_t, 32> header{};
    std::size_t got = m_source.readAt(start, std::span<std::uint8_t>(header).first(8));
    if (got == 8) {
        const bool longSize = loadUnsigned(std::span(header).first(4), ByteOrder::bigEndian) == 1;
        const bool uuid = bytesSpellAt(header, 4, "uuid");
        const std::size_t rest = (longSize ? 8U : 0U) + (uuid ? 16U : 0U);
        if (rest > 0) {
            got += m_source.readAt(start + 8, std::span<std::uint8_t>(header).subspan(8, rest));
        }
    }
    // Only the bytes actually read are visible, so a header cut short by the source's end fails
    // the checks below.
    const ByteReader bytes(std::span<const std::uint8_t>(header).first(got), ByteOrder::bigEndian);
    if (!bytes.contains(0, 8)) {
        return std::nullopt;
    }
    IsoBox box;
    box.start = start;
    std::ranges::copy(bytes.slice(4, 4), box.type.begin());
    std::uint64_t headerLength = 8;
    std::uint64_t size = bytes.read32(0);
    if (size == 1) {
        if (!bytes.contains(8, 8)) {
            return std::nullopt;
        }
        size = loadUnsigned(bytes.slice(8, 8), ByteOrder::bigEndian);
        headerLength = 16;
    } else if (size == 0) {
        // Size 0 runs to the parent's end: a box at 100 in a parent ending at 200 gets size 100.
        size = parentEnd - start;
    }
    if (box.is("uuid")) {
        if (!bytes.contains(headerLength, 16)) {
            return std::nullopt;
        }
        ExtendedType extended{};
        std::ranges::copy(bytes.slice(static_cast<std::size_t>(headerLength), 16),
                          extended.begin());
        box.extendedType = extended;
        headerLength += 16;
    }
    // The size must cover the header it declares and stay inside the parent; otherwise the box is
    // rejected and children stops there.
    if (size < headerLength || size > parentEnd - start) {
        return std::nullopt;
    }
    box.contentStart = start + headerLength;
    box.end = start + size;
    return box;
}

std::vector<IsoBox> IsoBoxReader::children(std::uint64_t begin, std::uint64_t end) const {
    std::vector<IsoBox> boxes;
    std::uint64_t at = begin;
    // maxBoxesPerParent bounds the walk; each step moves on by at least 8 bytes, since a size
    // below the header's length is rejected.
    while (at < end && boxes.size() < maxBoxesPerParent) {
        const std::optional<IsoBox> box = boxAt(at, end);
        if (!box) {
            break;
        }
        boxes.push_back(*box);
        at = box->end;
    }
    return boxes;
}

std::vector<IsoBox> IsoBoxReader::children(const IsoBox& parent, std::uint64_t skip) const {
    // A skip past the content gives no children.
    if (skip > parent.contentSize()) {
        return {};
    }
    return children(parent.contentStart + skip, parent.end);
}

std::vector<IsoBox> IsoBoxReader::topLevel() const {
    return children(0, m_source.size());
}

std::optional<IsoBox> IsoBoxReader::first(const std::vector<IsoBox>& boxes, std::string_view type) {
    const auto found = std::ranges::find_if(boxes, [type](const IsoBox& b) { return b.is(type); });
    return found == boxes.end() ? std::nullopt : std::optional<IsoBox>(*found);
}

ByteBlock IsoBoxReader::content(const IsoBox& box, std::uint64_t skip) const {
    // A skip at or past the content's end gives an empty block.
    if (skip >= box.contentSize()) {
        return {};
    }
    const std::uint64_t length =
        std::min<std::uint64_t>(box.contentSize() - skip, maxBoxContentRead);
    return m_source.blockAt(box.contentStart + skip, static_cast<std::size_t>(length));
}

std::optional<std::uint8_t> fullBoxVersion(const ByteSource& source, const IsoBox& box) {
    std::array<std::uint8_t, 1> version{};
    // A full box needs 4 content bytes, the version and 3 flag bytes; only the version is
    // returned.
    if (box.contentSize() < 4 || source.readAt(box.contentStart, version) != 1) {
        return std::nullopt;
    }
    return version[0];
}

}  // namespace kadrum
