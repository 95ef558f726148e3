#include "exif/tiff/DirectoryWalker.h"

#include <algorithm>
#include <array>
#include <exception>
#include <limits>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "exif/bytes/ByteOrder.h"
#include "exif/bytes/ByteReader.h"
#include "exif/bytes/ValueBytes.h"
#include "exif/bytes/WalkLimits.h"
#include "exif/tags/TagTables.h"
#include "exif/tags/TagValueText.h"
#include "exif/text/TextBytes.h"
#include "exif/tiff/ImageInfo.h"

namespace kadrum {

namespace {

constexpr std::size_t dateTextLength = 20;
constexpr std::size_t makeLength = 32;
constexpr std::size_t modelLength = 40;
constexpr std::size_t exifVersionLength = 6;
constexpr std::size_t commentPrefixLength = 8;  // the comment's character-code prefix

enum Tags : unsigned {
    tagImageWidth = 0x0100,
    tagImageLength = 0x0101,
    tagMake = 0x010F,
    tagModel = 0x0110,
    tagDateTime = 0x0132,
    tagSubIfds = 0x014A,
    tagExifOffset = 0x8769,
    tagGpsInfo = 0x8825,
    tagExifVersion = 0x9000,
    tagDateTimeOriginal = 0x9003,
    tagDateTimeDigitized = 0x9004,
    tagFlash = 0x9209,
    tagMakerNote = 0x927C,
    tagUserComment = 0x9286,
    tagExifImageWidth = 0xA002,
    tagExifImageLength = 0xA003,
    tagInteroperabilityOffset = 0xA005,
};

bool pointsToSubDirectory(unsigned tag) noexcept {
    return tag == tagSubIfds || tag == tagExifOffset || tag == tagInteroperabilityOffset ||
           tag == tagGpsInfo;
}

// The tags whose texts make the summary: the date and the camera.
bool holdsSummary(unsigned tag) noexcept {
    return tag == tagMake || tag == tagModel || tag == tagDateTime || tag == tagDateTimeOriginal;
}

std::string quoted(std::span<const std::uint8_t> bytes, std::size_t maxCharacters) {
    return "\"" + textFromBytes(untilZero(bytes), maxCharacters) + "\"";
}

constexpr std::string_view unicodeCode{"UNICODE\0", commentPrefixLength};

// UTF-16 code units up to the first zero unit; an odd last byte belongs to none.
std::u16string utf16UntilZero(std::span<const std::uint8_t> bytes, bool bigEndian) {
    const ByteReader reader(bytes, byteOrderOf(bigEndian));
    std::u16string units;
    for (std::size_t pos = 0; reader.contains(pos, 2); pos += 2) {
        const char16_t unit = reader.read16(pos);
        if (unit == 0) {
            break;
        }
        units.push_back(unit);
    }
    return units;
}

// The comment after its character-code prefix, as that code says: UNICODE is UTF-16 in the
// block's byte order; ASCII and every other code are single bytes, read as any stored text
// (cameras put 8-bit letters under ASCII too). The comment ends at its first zero and loses
// its leading and trailing blanks.
std::string commentText(std::span<const std::uint8_t> raw, std::uint64_t byteCount,
                        bool bigEndian) {
    const std::size_t length =
        static_cast<std::size_t>(std::min<std::uint64_t>(byteCount, raw.size()));
    if (length <= commentPrefixLength) {
        return {};
    }
    const std::span<const std::uint8_t> code = raw.first(commentPrefixLength);
    const std::span<const std::uint8_t> comment =
        raw.subspan(commentPrefixLength, length - commentPrefixLength);
    if (bytesSpell(code, unicodeCode)) {
        return std::string(trimBlanks(textFromUtf16(utf16UntilZero(comment, bigEndian))));
    }
    return std::string(trimBlanks(textFromBytes(untilZero(comment))));
}

// Counts a directory as being walked for the time of its walk.
class DepthScope {
  public:
    explicit DepthScope(std::size_t& depth) noexcept : m_depth(depth) { ++m_depth; }
    ~DepthScope() { --m_depth; }
    DepthScope(const DepthScope&) = delete;
    DepthScope& operator=(const DepthScope&) = delete;

  private:
    std::size_t& m_depth;
};

// The 1-based position the image information's fields and tag entries state.
std::int64_t statedPosition(std::int64_t pos) noexcept {
    return pos + 1;
}

}  // namespace

std::uint64_t valueBytesToRead(const ByteWindow& window, std::uint64_t available, bool keepsTagList,
                               std::uint64_t keptBudget, bool makerNote) noexcept {
    if (window.inMemory()) {
        return available;  // nothing to read
    }
    if (makerNote) {
        return std::min<std::uint64_t>(available, maxRawBytesKept);
    }
    if (keepsTagList && available <= keptBudget) {
        return available;  // the tag list keeps the whole value
    }
    return std::min<std::uint64_t>(available, maxValueTextBytes);
}

// One directory entry: 2 bytes tag, 2 bytes format, 4 bytes item count, 4 bytes value or
// value offset.
struct DirectoryWalker::Entry {
    std::int64_t position;  // of the entry's first byte
    unsigned tag;
    unsigned format;
    std::uint64_t byteCount;
};

std::uint16_t DirectoryWalker::read16(std::int64_t pos) const {
    return m_info.DataBlock.read16(windowPosition(pos, 2), m_info.byteOrder());
}

std::uint32_t DirectoryWalker::read32(std::int64_t pos) const {
    return m_info.DataBlock.read32(windowPosition(pos, 4), m_info.byteOrder());
}

void DirectoryWalker::reserveTags(std::int64_t dirStart, std::int64_t count) {
    // Entries are large, and a list grown one doubling at a time moves them again and again;
    // the directory's count bounds what it adds, and so do the entries its block can hold. A
    // count beyond any real directory's is left to the doublings, so that a broken one claims
    // no memory ahead.
    std::vector<TTagEntry>& tags = m_info.TagList;
    const std::uint64_t entriesInside =
        m_info.DataBlock.lengthInside(static_cast<std::uint64_t>(dirStart) + 2,
                                      std::numeric_limits<std::uint64_t>::max()) /
        12;
    const auto adds = static_cast<std::size_t>(
        std::min({static_cast<std::uint64_t>(count), entriesInside, maxReservedEntries}));
    if (adds > tags.capacity() - tags.size()) {
        tags.reserve(std::max(tags.size() + adds, 2 * tags.capacity()));
    }
}

void DirectoryWalker::walk(std::int64_t dirStart, std::int64_t offsetBase, std::int64_t blockLength,
                           DirectoryKind kind) {
    // Positions count in this walk's source; those of an earlier source say nothing here.
    m_info.forgetDirectories();
    m_info.enterDirectory(dirStart);
    if (std::optional<ReadPastEnd> failure = walkEntries(dirStart, offsetBase, blockLength, kind)) {
        throw std::move(*failure);
    }
}

std::optional<ReadPastEnd> entryReadFailure(const ByteWindow& window, std::int64_t position) {
    if (position >= 0 && window.lengthInside(static_cast<std::uint64_t>(position), 8) == 8) {
        return std::nullopt;  // the usual case: all three inside
    }
    for (const auto& [at, length] : {std::pair<std::int64_t, std::size_t>{position, 2},
                                     {position + 2, 2},
                                     {position + 4, 4}}) {
        if (std::optional<ReadPastEnd> failure = window.failureOfRead(at, length)) {
            return failure;
        }
    }
    return std::nullopt;
}

std::optional<ReadPastEnd> DirectoryWalker::walkEntries(std::int64_t dirStart,
                                                        std::int64_t offsetBase,
                                                        std::int64_t blockLength,
                                                        DirectoryKind kind) {
    const DepthScope walking(m_depth);
    if (std::optional<ReadPastEnd> failure = m_info.DataBlock.failureOfRead(dirStart, 2)) {
        return failure;
    }
    const std::int64_t count = read16(dirStart);
    // The directory's own start does not enter this test; the limit counts the offset base as
    // the position of a block that starts at 1.
    if (2 + 12 * count > offsetBase + 1 + blockLength) {
        m_info.StatusText = statusIllegallySizedDirectory;
        return std::nullopt;
    }
    if (m_info.Parts().tagList) {
        reserveTags(dirStart, count);
    }
    // The table in one read, not an entry at a time, where the window reads only what is asked.
    const auto entriesLeft = static_cast<std::int64_t>(m_info.entriesLeft());
    m_info.DataBlock.keep(static_cast<std::uint64_t>(dirStart) + 2,
                          static_cast<std::uint64_t>(12 * std::min(count, entriesLeft)));
    for (std::int64_t i = 0; i < count; ++i) {
        if (!m_info.takeEntry()) {
            return std::nullopt;
        }
        const std::int64_t position = dirStart + 2 + 12 * i;
        if (std::optional<ReadPastEnd> failure = entryReadFailure(m_info.DataBlock, position)) {
            return failure;
        }
        const unsigned tag = read16(position);
        unsigned format = read16(position + 2);
        if (format == formatIfd && pointsToSubDirectory(tag)) {
            format = formatLong;
        }
        const std::uint32_t number = read32(position + 4);
        const std::uint64_t byteCount = std::uint64_t{number} * formatSize(format);
        if (byteCount == 0) {
            continue;  // also every format outside 1 to 12
        }
        walkEntry({position, tag, format, byteCount}, offsetBase, blockLength, kind);
    }
    return std::nullopt;
}

void DirectoryWalker::walkEntry(const Entry& entry, std::int64_t offsetBase,
                                std::int64_t blockLength, DirectoryKind kind) {
    const BuildParts parts = m_info.Parts();
    const bool summaryOnly = parts.summaryOnly;
    const bool summaryTag = holdsSummary(entry.tag);
    if (summaryOnly && !summaryTag && !pointsToSubDirectory(entry.tag)) {
        return;  // the summary needs neither the value nor what it leads to (a maker note)
    }
    const std::int64_t valuePos =
        entry.byteCount > 4 ? static_cast<std::int32_t>(read32(entry.position + 8)) + offsetBase
                            : entry.position + 8;
    const ByteWindow& values = m_info.DataBlock;
    const std::uint64_t available = valueLength(values, valuePos, entry.byteCount);
    // A pointer of the summary's walk is read from its entry, not as a value.
    const std::uint64_t toRead =
        summaryOnly && !summaryTag
            ? 0
            : valueBytesToRead(values, available, parts.tagList, m_info.rawBytesLeft(),
                               entry.tag == tagMakerNote);
    const ByteBlock raw = cutValue(values, valuePos, toRead);
    const TTagEntry& definition = TagDefinition(entry.tag, kind);

    std::string text;
    if (parts.texts || (summaryOnly && summaryTag)) {
        const std::span<const std::uint8_t> textBytes =
            raw.bytes().first(std::min(raw.size(), maxValueTextBytes));
        const bool translated = definition.Tag != 0 && definition.Translate != nullptr;
        // A value no translation reads is shown only as far as MakePrintable keeps it.
        const std::size_t shownCharacters = translated ? std::string::npos : printableCharacters;
        if (entry.format == formatAscii) {
            // An ASCII value ends at its first zero byte and is at most its count long.
            text = textFromBytes(untilZero(textBytes), shownCharacters);
        } else if (entry.format == formatUndefined) {
            text = quoted(textBytes, shownCharacters);
        } else {
            text = NumberText(raw, entry.format, definition.CodeList, definition.FormatText,
                              m_info.BigEndian, shownCharacters);
        }
        if (translated) {
            text = definition.Translate(text, m_info.translation());
        } else {
            MakePrintable(text);
        }
        if (entry.tag == tagUserComment) {
            m_info.CommentText = commentText(textBytes, entry.byteCount, m_info.BigEndian);
            text = m_info.CommentText;
            m_info.CommentPos = statedPosition(valuePos);
            m_info.CommentSize = static_cast<std::int64_t>(entry.byteCount) - 9;
        }
        if (!summaryOnly) {
            m_info.appendTrace(m_info.TraceText, {"\r\n", definition.Description, " = ", text});
        }
    }

    switch (entry.tag) {
        case tagImageWidth:
        case tagExifImageWidth:
            m_info.WidthPos = statedPosition(entry.position + 8);
            m_info.Width = roundHalfEven(NumberValue(raw, entry.format, m_info.BigEndian));
            break;
        case tagImageLength:
        case tagExifImageLength:
            m_info.HeightPos = statedPosition(entry.position + 8);
            m_info.Height = roundHalfEven(NumberValue(raw, entry.format, m_info.BigEndian));
            break;
        case tagMake:
            m_info.CameraMake = firstCharacters(text, makeLength);
            break;
        case tagModel:
            m_info.CameraModel = firstCharacters(text, modelLength);
            break;
        case tagDateTime:
            m_info.ModifyDatePos = statedPosition(valuePos);
            m_info.ExifDateText = firstCharacters(text, dateTextLength);
            break;
        case tagDateTimeOriginal:
            m_info.ShotDatePos = statedPosition(valuePos);
            m_info.ExifDateText = firstCharacters(text, dateTextLength);
            break;
        case tagDateTimeDigitized:
            m_info.DigitizedDatePos = statedPosition(valuePos);
            break;
        case tagExifVersion:
            m_info.ExifVersion =
                textFromBytes(raw.bytes().first(std::min(raw.size(), exifVersionLength)));
            break;
        case tagFlash:
            m_info.FlashValue = roundHalfEven(NumberValue(raw, entry.format, m_info.BigEndian));
            break;
        case tagMakerNote:
            handOverMakerNote(raw, valuePos);
            break;
        case tagSubIfds:
        case tagExifOffset:
        case tagInteroperabilityOffset: {
            const std::int64_t subStart = static_cast<std::int32_t>(read32(valuePos)) + offsetBase;
            walkSubDirectory(subStart, offsetBase, blockLength, DirectoryKind::main);
            break;
        }
        case tagGpsInfo:
            walkSubDirectory(static_cast<std::int32_t>(read32(valuePos)) + offsetBase, offsetBase,
                             blockLength, DirectoryKind::gps);
            break;
        default:
            break;
    }

    if (parts.tagList) {
        try {
            if (TTagEntry* decoded = m_info.addWithinBudget(definition, raw, available)) {
                decoded->Text = std::move(text);
                decoded->RawPos = static_cast<std::int32_t>(statedPosition(valuePos));
                decoded->Format = static_cast<std::uint16_t>(entry.format);
            }
        } catch (const std::exception& failure) {
            m_info.NoteFailure(failure);  // a tag that cannot be kept does not end the walk
        }
    }
}

void DirectoryWalker::walkSubDirectory(std::int64_t subStart, std::int64_t offsetBase,
                                       std::int64_t blockLength, DirectoryKind kind) {
    // A directory too deep is left for a shorter way to it, so it is not entered yet; one
    // entered before, on this way or another, is not walked again.
    if (m_depth >= maxDirectoryDepth || m_info.entriesLeft() == 0 ||
        !m_info.enterDirectory(subStart)) {
        return;
    }
    // A broken sub-directory ends its own walk only.
    try {
        if (const std::optional<ReadPastEnd> failure =
                walkEntries(subStart, offsetBase, blockLength, kind)) {
            m_info.NoteFailure(*failure);
        }
    } catch (const std::exception& failure) {
        m_info.NoteFailure(failure);
    }
}

void DirectoryWalker::handOverMakerNote(std::span<const std::uint8_t> raw, std::int64_t valuePos) {
    // A maker note that claims a whole large file is kept only as far as a tag list may hold.
    const std::span<const std::uint8_t> kept = raw.first(std::min(raw.size(), maxRawBytesKept));
    m_info.MakerNote.assign(kept.begin(), kept.end());
    m_info.MakerNotePos = statedPosition(valuePos);
    m_info.MakerNoteRead = m_readMakerNote != nullptr && m_readMakerNote(m_info);
}

}  // namespace kadrum
