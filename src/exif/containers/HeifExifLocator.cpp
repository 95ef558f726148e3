/*
 * Finds the TIFF structure of the Exif item in a HEIF-family `meta` box. locate lists the children
 * of `meta` and asks exifItemId for the id of the first `infe` entry of type "Exif" in `iinf`. It
 * then asks itemPlace for that item's first extent in `iloc`, resolved against the file or the
 * `idat` box by construction method. Last, it skips the 4-byte offset at the item's start and the
 * bytes that offset counts. Each step gives none on a short or inconsistent field.
 */
#include "exif/containers/HeifExifLocator.h"

#include <algorithm>
#include <array>

#include "exif/bytes/ByteOrder.h"
#include "exif/bytes/ByteSource.h"
#include "exif/bytes/FieldCursor.h"

namespace kadrum {

namespace {

// An item entry is short; its name and content type behind the item type are not read.
constexpr std::size_t itemEntryBytes = 64;

}  // namespace

std::optional<ByteRange> HeifExifLocator::locate(const IsoBox& meta) const {
    const IsoBoxReader boxes(m_source);
    // `meta` is a full box, so 4 bytes of version and flags come before its children.
    const std::vector<IsoBox> parts = boxes.children(meta, 4);
    const std::optional<IsoBox> iinf = IsoBoxReader::first(parts, "iinf");
    const std::optional<IsoBox> iloc = IsoBoxReader::first(parts, "iloc");
    if (!iinf || !iloc) {
        return std::nullopt;
    }
    const std::optional<std::uint32_t> itemId = exifItemId(*iinf);
    if (!itemId) {
        return std::nullopt;
    }
    const std::optional<ByteRange> item =
        itemPlace(*iloc, IsoBoxReader::first(parts, "idat"), *itemId);
    // Fewer than 4 bytes cannot hold the leading offset.
    if (!item || item->length < 4) {
        return std::nullopt;
    }
    // The item starts with the offset of the TIFF header counted from behind the offset itself
    // (6 when "Exif\0\0" comes between).
    std::array<std::uint8_t, 4> offsetBytes{};
    if (m_source.readAt(item->offset, offsetBytes) != offsetBytes.size()) {
        return std::nullopt;
    }
    const std::uint64_t tiffOffset = *FieldCursor(offsetBytes).number(4);
    // At least one byte must remain for the TIFF structure: with a length of 100 and an offset of
    // 6, 10 bytes are skipped and 90 remain; an offset of 96 or more gives none.
    if (tiffOffset >= item->length - 4) {
        return std::nullopt;
    }
    const std::uint64_t skipped = 4 + tiffOffset;
    return ByteRange{item->offset + skipped, item->length - skipped};
}

std::optional<std::uint32_t> HeifExifLocator::exifItemId(const IsoBox& iinf) const {
    const IsoBoxReader boxes(m_source);
    const std::optional<std::uint8_t> version = fullBoxVersion(m_source, iinf);
    if (!version) {
        return std::nullopt;
    }
    // Version and flags, then the entry count: 16 bits in version 0, 32 bits after.
    const std::uint64_t countBytes = *version == 0 ? 2 : 4;
    // The entries are taken as long as boxes parse behind version, flags and count; the count
    // itself is not used.
    for (const IsoBox& entry : boxes.children(iinf, 4 + countBytes)) {
        if (!entry.is("infe")) {
            continue;
        }
        // At most itemEntryBytes of each entry are read, which covers the fields up to the item
        // type.
        const ByteBlock content = m_source.blockAt(
            entry.contentStart,
            static_cast<std::size_t>(std::min<std::uint64_t>(entry.contentSize(), itemEntryBytes)));
        FieldCursor fields(content);
        const std::optional<std::uint64_t> entryVersion = fields.number(1);
        // Only versions 2 and 3 name the item's type.
        if (!entryVersion || (*entryVersion != 2 && *entryVersion != 3) || !fields.skip(3)) {
            continue;
        }
        // The item id is 16 bits in version 2 and 32 bits in version 3; a failed read leaves `id`
        // or `type` empty, so the entry is passed over.
        const std::optional<std::uint64_t> id = fields.number(*entryVersion == 2 ? 2 : 4);
        fields.skip(2);  // protection index
        const auto type = fields.bytes(4);
        // The first matching entry wins; later Exif items are not looked at.
        if (id && type && bytesSpell(*type, "Exif")) {
            return static_cast<std::uint32_t>(*id);
        }
    }
    return std::nullopt;
}

std::optional<ByteRange> HeifExifLocator::itemPlace(const IsoBox& iloc,
                                                    const std::optional<IsoBox>& idat,
                                                    std::uint32_t itemId) const {
    // The content is read up to maxBoxContentRead bytes; a longer table ends early when the cursor
    // fails.
    const ByteBlock content = IsoBoxReader(m_source).content(iloc);
    FieldCursor fields(content);
    const std::optional<std::uint64_t> version = fields.number(1);
    fields.skip(3);  // flags
    // Each of these bytes packs two 4-bit sizes: 0x44 gives offsets and lengths of 4 bytes each;
    // the second byte holds the base-offset size and, from version 1 on, the index size.
    const std::optional<std::uint64_t> sizes = fields.number(1);
    const std::optional<std::uint64_t> moreSizes = fields.number(1);
    if (!version || !moreSizes || *version > 2) {
        return std::nullopt;
    }
    const auto offsetSize = static_cast<std::size_t>(*sizes >> 4);
    const auto lengthSize = static_cast<std::size_t>(*sizes & 15);
    const auto baseOffsetSize = static_cast<std::size_t>(*moreSizes >> 4);
    const std::size_t indexSize = *version == 0 ? 0 : static_cast<std::size_t>(*moreSizes & 15);
    // Item ids and the item count are 16 bits before version 2 and 32 bits in version 2.
    const std::size_t idSize = *version < 2 ? 2 : 4;
    const std::optional<std::uint64_t> itemCount = fields.number(idSize);
    // Every item takes bytes of the table, so a count larger than the table ends at its end.
    for (std::uint64_t item = 0; itemCount && item < *itemCount && !fields.failed(); ++item) {
        const std::optional<std::uint64_t> id = fields.number(idSize);
        std::uint64_t method = 0;
        if (*version != 0) {
            // From version 1 on, the low 4 bits of a 16-bit field hold the construction method;
            // version 0 items keep method 0, offsets in the file.
            method = fields.number(2).value_or(0) & 15;
        }
        fields.skip(2);  // data reference index
        const std::optional<std::uint64_t> baseOffset = fields.number(baseOffsetSize);
        const std::optional<std::uint64_t> extentCount = fields.number(2);
        if (!id || !baseOffset || !extentCount) {
            return std::nullopt;
        }
        std::optional<std::uint64_t> offset;
        std::optional<std::uint64_t> length;
        const std::size_t extentBytes = indexSize + offsetSize + lengthSize;
        // Extents of no bytes at all leave nothing to walk through.
        const std::uint64_t extentsToRead =
            extentBytes == 0 ? std::min<std::uint64_t>(*extentCount, 1) : *extentCount;
        // All extents are read even though only the first is kept, so the cursor lands on the next
        // item.
        for (std::uint64_t extent = 0; extent < extentsToRead; ++extent) {
            fields.number(indexSize);
            const std::optional<std::uint64_t> extentOffset = fields.number(offsetSize);
            const std::optional<std::uint64_t> extentLength = fields.number(lengthSize);
            if (!extentOffset || !extentLength) {
                return std::nullopt;
            }
            if (extent == 0) {
                offset = *extentOffset;
                length = *extentLength;
            }
        }
        // The id is compared only after the item's fields are read, which keeps the cursor in step
        // for the items behind it.
        if (*id != itemId) {
            continue;
        }
        // An item with no extents has no place.
        if (!offset) {
            return std::nullopt;
        }
        // Construction method 0: offsets in the file; 1: offsets in the `idat` box.
        std::uint64_t areaStart = 0;
        std::uint64_t areaEnd = m_source.size();
        if (method == 1) {
            if (!idat) {
                return std::nullopt;
            }
            areaStart = idat->contentStart;
            areaEnd = std::min(idat->end, areaEnd);
        } else if (method != 0) {
            return std::nullopt;
        }
        std::uint64_t start = 0;
        // Start is base offset plus extent offset plus area start, each sum checked for overflow;
        // base 0, offset 100 and `idat` content at 500 give 600, which must lie before the area's
        // end.
        if (__builtin_add_overflow(*baseOffset, *offset, &start) ||
            __builtin_add_overflow(start, areaStart, &start) || start >= areaEnd) {
            return std::nullopt;
        }
        // A length of 0 means the rest of the area.
        const std::uint64_t available = areaEnd - start;
        // With the area ending at 700, start 600 leaves 100 available: a length of 0 or 150 gives
        // 100, a length of 40 gives 40.
        return ByteRange{start, *length == 0 ? available : std::min(*length, available)};
    }
    return std::nullopt;
}

}  // namespace kadrum
