/*
 * Scans TIFF directories for embedded JPEG previews. scanTiffPreviews checks the header, reads the
 * byte order and first directory offset, then runs a TiffPreviewScanner. The scanner keeps a queue
 * of directory offsets and visits them breadth-first. For each directory it gathers
 * DirectoryFacts, turns them into preview spots in take, queues sub-directories, and through
 * follow queues the next directory in the chain. VisitedDirectories blocks revisits and caps the
 * walk, and queue and pointer limits bound memory. Read failures end only the part of the walk
 * they hit.
 */
#include "exif/preview/TiffPreviewScan.h"

#include <cstddef>
#include <deque>

#include "exif/bytes/WalkLimits.h"
#include "exif/tags/TagEntry.h"
#include "exif/tiff/VisitedDirectories.h"

namespace kadrum {

namespace {

constexpr std::uint16_t tagJpgFromRaw = 0x002E;  // a whole JPEG stream as one value (RW2)
constexpr std::uint16_t tagCompression = 0x0103;
constexpr std::uint16_t tagStripOffsets = 0x0111;
constexpr std::uint16_t tagOrientation = 0x0112;
constexpr std::uint16_t tagStripByteCounts = 0x0117;
constexpr std::uint16_t tagSubIfds = 0x014A;
constexpr std::uint16_t tagJpegOffset = 0x0201;
constexpr std::uint16_t tagJpegLength = 0x0202;
constexpr std::uint16_t tagExifIfd = 0x8769;

// Standard TIFF compression values: 6 is old-style JPEG, 7 is JPEG.
constexpr std::uint16_t compressionOldJpeg = 6;
constexpr std::uint16_t compressionJpeg = 7;

// What one directory holds of interest.
struct DirectoryFacts {
    // Offsets in these fields count from the TIFF header, not from the file start.
    std::optional<std::uint32_t> jpegOffset;
    std::optional<std::uint32_t> jpegLength;
    std::optional<std::uint32_t> compression;
    std::optional<std::uint32_t> stripOffset;
    std::optional<std::uint32_t> stripLength;
    std::optional<std::uint32_t> orientation;
    std::optional<PreviewSpot> jpgFromRaw;
    std::vector<std::uint32_t> subDirectories;
};

class TiffPreviewScanner {
  public:
    TiffPreviewScanner(const ByteWindow& window, std::uint64_t tiffStart, ByteOrder order)
        : m_window(window), m_tiffStart(tiffStart), m_order(order) {}

    // Orientation is taken only from the first directory visited. VisitedDirectories is keyed by
    // absolute position, so two offsets reaching the same place are read once.
    TiffPreviewScan scan(std::uint32_t firstDirectory, bool firstDirectoryOnly) {
        m_pending.push_back(firstDirectory);
        bool first = true;
        while (!m_pending.empty() && !m_visited.full()) {
            const std::uint32_t offset = m_pending.front();
            m_pending.pop_front();
            if (!m_visited.enter(static_cast<std::int64_t>(position(offset)))) {
                continue;
            }
            const std::optional<DirectoryFacts> facts = readDirectory(offset);
            if (facts) {
                take(*facts, first);
            }
            // Stopping here, before follow, also means sub-directories queued by take are never
            // visited.
            if (first && firstDirectoryOnly) {
                break;
            }
            first = false;
            follow(offset);
        }
        return std::move(m_result);
    }

  private:
    std::uint64_t position(std::uint64_t offset) const { return checkedAdd(m_tiffStart, offset); }
    std::uint16_t read16(std::uint64_t offset) const {
        return m_window.read16(position(offset), m_order);
    }
    std::uint32_t read32(std::uint64_t offset) const {
        return m_window.read32(position(offset), m_order);
    }

    // A SHORT or LONG value of one item, which stands in the entry itself.
    std::optional<std::uint32_t> single(std::uint64_t entry) const {
        const std::uint16_t format = read16(entry + 2);
        if (read32(entry + 4) != 1) {
            return std::nullopt;
        }
        if (format == formatShort) {
            return read16(entry + 8);
        }
        if (format == formatLong || format == formatIfd) {
            return read32(entry + 8);
        }
        return std::nullopt;
    }

    // A single pointer sits inline at entry + 8. With more than one, entry + 8 holds the offset of
    // an array of pointers. For count 3, reads come from that offset plus 0, 4 and 8. At most
    // maxSubDirectoryPointers are taken.
    std::vector<std::uint32_t> pointers(std::uint64_t entry) const {
        const std::uint16_t format = read16(entry + 2);
        const std::uint32_t count = read32(entry + 4);
        std::vector<std::uint32_t> offsets;
        if ((format != formatLong && format != formatIfd) || count == 0) {
            return offsets;
        }
        const std::uint32_t taken =
            count < maxSubDirectoryPointers ? count : maxSubDirectoryPointers;
        const std::uint64_t values = count == 1 ? entry + 8 : read32(entry + 8);
        for (std::uint32_t i = 0; i < taken; ++i) {
            offsets.push_back(read32(values + 4 * std::uint64_t{i}));
        }
        return offsets;
    }

    // A repeated tag overwrites what an earlier entry stored.
    void readEntry(std::uint64_t entry, DirectoryFacts& facts) const {
        switch (read16(entry)) {
            case tagJpegOffset:
                facts.jpegOffset = single(entry);
                break;
            case tagJpegLength:
                facts.jpegLength = single(entry);
                break;
            case tagCompression:
                facts.compression = single(entry);
                break;
            case tagStripOffsets:
                facts.stripOffset = single(entry);
                break;
            case tagStripByteCounts:
                facts.stripLength = single(entry);
                break;
            case tagOrientation:
                facts.orientation = single(entry);
                break;
            case tagSubIfds:
            case tagExifIfd: {
                const std::vector<std::uint32_t> found = pointers(entry);
                facts.subDirectories.insert(facts.subDirectories.end(), found.begin(), found.end());
                break;
            }
            case tagJpgFromRaw: {
                const std::uint32_t count = read32(entry + 4);
                // With more than four bytes, the data cannot fit in the entry, so entry + 8 is its
                // offset and count is its length in bytes.
                if (read16(entry + 2) == formatUndefined && count > 4) {
                    facts.jpgFromRaw = PreviewSpot{position(read32(entry + 8)), count};
                }
                break;
            }
            default:
                break;
        }
    }

    // None when the directory cannot be read whole.
    std::optional<DirectoryFacts> readDirectory(std::uint32_t offset) const {
        try {
            const std::uint16_t count = read16(offset);
            if (count > maxEntriesPerDirectory) {
                return std::nullopt;
            }
            DirectoryFacts facts;
            for (std::uint16_t i = 0; i < count; ++i) {
                // Entries follow the 2-byte count at 12-byte strides, so entry i sits at offset +
                // 2 + 12·i.
                readEntry(std::uint64_t{offset} + 2 + 12 * std::uint64_t{i}, facts);
            }
            return facts;
        } catch (const ReadPastEnd&) {
            return std::nullopt;
        }
    }

    // One directory can add up to three spots: a JPEG interchange pair, a JPEG-compressed strip
    // and a JpgFromRaw value. Orientations outside 1 to 8 are ignored.
    void take(const DirectoryFacts& facts, bool first) {
        if (facts.jpegOffset && facts.jpegLength) {
            m_result.spots.push_back({position(*facts.jpegOffset), *facts.jpegLength});
        }
        const bool jpegStrip =
            facts.compression == compressionOldJpeg || facts.compression == compressionJpeg;
        // Only a strip described by a single offset and length is taken, since single() rejects
        // counts above one.
        if (jpegStrip && facts.stripOffset && facts.stripLength) {
            m_result.spots.push_back({position(*facts.stripOffset), *facts.stripLength});
        }
        if (facts.jpgFromRaw) {
            m_result.spots.push_back(*facts.jpgFromRaw);
        }
        if (first && facts.orientation && *facts.orientation >= 1 && *facts.orientation <= 8) {
            m_result.orientation = static_cast<std::uint16_t>(*facts.orientation);
        }
        for (const std::uint32_t offset : facts.subDirectories) {
            enqueue(offset);
        }
    }

    void enqueue(std::uint32_t offset) {
        // Offsets past maxPendingDirectories are dropped silently.
        if (m_pending.size() < maxPendingDirectories) {
            m_pending.push_back(offset);
        }
    }

    // The next directory of the chain, behind the entries.
    void follow(std::uint32_t offset) {
        // The next-directory offset follows the last entry. With 10 entries it sits at offset +
        // 122. Zero ends the chain. This is read even when readDirectory failed, and failures here
        // are caught.
        try {
            const std::uint16_t count = read16(offset);
            if (count > maxEntriesPerDirectory) {
                return;
            }
            const std::uint32_t next =
                read32(std::uint64_t{offset} + 2 + 12 * std::uint64_t{count});
            if (next != 0) {
                enqueue(next);
            }
        } catch (const ReadPastEnd&) {
            // a damaged directory leads to no more previews; a preview is no reason to fail
        }
    }

    const ByteWindow& m_window;
    std::uint64_t m_tiffStart;
    ByteOrder m_order;
    std::deque<std::uint32_t> m_pending;
    VisitedDirectories m_visited;
    TiffPreviewScan m_result;
};

std::optional<ByteOrder> byteOrderAt(const ByteWindow& window, std::uint64_t position) {
    // "II" and "MM" are the same byte twice, so reading big-endian matches either order.
    const std::uint16_t mark = window.read16(position, ByteOrder::bigEndian);
    if (mark == 0x4949) {
        return ByteOrder::littleEndian;
    }
    if (mark == 0x4D4D) {
        return ByteOrder::bigEndian;
    }
    return std::nullopt;
}

}  // namespace

bool isTiffHeaderAt(const ByteWindow& window, std::uint64_t position) {
    try {
        const std::optional<ByteOrder> order = byteOrderAt(window, position);
        if (!order) {
            return false;
        }
        // 42; "RO", "RS" and "OR" (Olympus); "U" and a zero (Panasonic), each in its own order.
        const std::uint16_t magic = window.read16(checkedAdd(position, std::uint64_t{2}), *order);
        return magic == 42 || magic == 0x4F52 || magic == 0x5352 || magic == 0x0055;
    } catch (const ReadPastEnd&) {
        return false;
    }
}

TiffPreviewScan scanTiffPreviews(const ByteWindow& window, std::uint64_t tiffStart,
                                 bool firstDirectoryOnly) {
    // The header check comes first, so byteOrderAt below always yields a value. A read past the
    // end while reading the first offset or starting the scan gives an empty result.
    if (!isTiffHeaderAt(window, tiffStart)) {
        return {};
    }
    try {
        const ByteOrder order = *byteOrderAt(window, tiffStart);
        const std::uint32_t firstDirectory =
            window.read32(checkedAdd(tiffStart, std::uint64_t{4}), order);
        return TiffPreviewScanner(window, tiffStart, order)
            .scan(firstDirectory, firstDirectoryOnly);
    } catch (const ReadPastEnd&) {
        return {};
    }
}

}  // namespace kadrum
