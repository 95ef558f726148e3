/*
 * Walks TIFF-style directories of 12-byte entries and fills TImageInfo from them. WalkDirectory
 * reads the entry count and hands each entry with a non-zero size to walkEntry. walkEntry locates
 * the value, optionally builds its text, stores the known fields, and recurses into linked
 * sub-directories through walkSubDirectory. Shared member state bounds the whole walk: m_walking
 * holds the starts of the directories now being walked, m_entriesWalked counts entries across all
 * levels, and m_rawBytesKept limits how many raw bytes the tag list holds.
 */
#include "exif/ImageInfo.h"

#include <algorithm>
#include <exception>
#include <utility>

#include "exif/ImgData.h"
#include "exif/MakerNotes.h"
#include "exif/TagTables.h"
#include "exif/TagValueText.h"
#include "exif/TextBytes.h"
#include "exif/ValueBytes.h"
#include "exif/WalkLimits.h"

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

bool buildsTexts(int buildCode) noexcept {
    return buildCode == BuildTexts || buildCode == BuildEverything;
}

bool buildsTagList(int buildCode) noexcept {
    return buildCode == BuildTagList || buildCode == BuildEverything;
}

std::string quoted(std::span<const std::uint8_t> bytes) {
    return "\"" + textFromBytes(untilZero(bytes)) + "\"";
}

// The first 8 bytes and the byte after the counted length are dropped. For example, byteCount 20
// with 20 raw bytes keeps bytes 8 to 18. Leading and trailing bytes up to ' ' are then stripped,
// zero bytes included. A byteCount of 9 or less gives an empty text.
std::string trimmedComment(std::span<const std::uint8_t> raw, std::uint64_t byteCount) {
    if (byteCount <= commentPrefixLength + 1 || raw.size() <= commentPrefixLength) {
        return {};
    }
    const std::size_t length = static_cast<std::size_t>(std::min<std::uint64_t>(
        byteCount - commentPrefixLength - 1, raw.size() - commentPrefixLength));
    std::span<const std::uint8_t> comment = raw.subspan(commentPrefixLength, length);
    while (!comment.empty() && comment.front() <= ' ') {
        comment = comment.subspan(1);
    }
    while (!comment.empty() && comment.back() <= ' ') {
        comment = comment.first(comment.size() - 1);
    }
    return textFromBytes(comment);
}

// Keeps a directory start on the list of those being walked for the time of its walk.
class WalkingScope {
  public:
    WalkingScope(std::vector<std::int64_t>& walking, std::int64_t start) : m_walking(walking) {
        m_walking.push_back(start);
    }
    ~WalkingScope() { m_walking.pop_back(); }
    WalkingScope(const WalkingScope&) = delete;
    WalkingScope& operator=(const WalkingScope&) = delete;

  private:
    std::vector<std::int64_t>& m_walking;
};

}  // namespace

// One directory entry: 2 bytes tag, 2 bytes format, 4 bytes item count, 4 bytes value or
// value offset.
struct TImageInfo::Entry {
    std::int64_t position;  // of the entry's first byte
    unsigned tag;
    unsigned format;
    std::uint64_t byteCount;
};

ByteWindow TImageInfo::valueBlock() const noexcept {
    // A TIFF-family file's block is the file itself, which no section holds.
    if (!TiffFormat && Owner.ExifSection && *Owner.ExifSection < Owner.Sections.size()) {
        return Owner.Sections[*Owner.ExifSection].Data;
    }
    return DataBlock;
}

// A window that is already in memory returns everything. A maker note is capped at
// maxRawBytesKept. A value the tag list can still keep whole within the remaining raw budget is
// read whole. Anything else is read only as far as its text needs.
std::uint64_t TImageInfo::valueBytesToRead(const ByteWindow& window, std::uint64_t available,
                                           bool makerNote) const noexcept {
    if (window.inMemory()) {
        return available;  // nothing to read
    }
    if (makerNote) {
        return std::min<std::uint64_t>(available, maxRawBytesKept);
    }
    if (buildsTagList(BuildCode) && available <= maxRawBytesKept - m_rawBytesKept) {
        return available;  // the tag list keeps the whole value
    }
    return std::min<std::uint64_t>(available, maxValueTextBytes);
}

void TImageInfo::WalkDirectory(std::int64_t dirStart, std::int64_t offsetBase,
                               std::int64_t blockLength, DirectoryKind kind) {
    const WalkingScope walking(m_walking, dirStart);
    const std::int64_t count = Read16(dirStart);
    // The directory's own start does not enter this test.
    if (2 + 12 * count > offsetBase + blockLength) {
        Owner.StatusText = statusIllegallySizedDirectory;
        return;
    }
    for (std::int64_t i = 0; i < count; ++i) {
        // The counter is shared by every nesting level, so once it reaches the limit every
        // directory still open stops as well.
        if (m_entriesWalked >= maxEntriesPerBlock) {
            return;
        }
        ++m_entriesWalked;
        const std::int64_t position = dirStart + 2 + 12 * i;
        const unsigned tag = Read16(position);
        unsigned format = Read16(position + 2);
        // A pointer tag stored with the directory format is read as a long, which gives it a size
        // and lets its offset be read as a number.
        if (format == formatIfd && pointsToSubDirectory(tag)) {
            format = formatLong;
        }
        const auto number = static_cast<std::uint32_t>(Read32(position + 4));
        // The product is taken in 64 bits, so a count near 2^32 times an 8-byte format cannot
        // wrap.
        const std::uint64_t byteCount = std::uint64_t{number} * formatSize(format);
        if (byteCount == 0) {
            continue;  // also every format outside 1 to 12
        }
        walkEntry({position, tag, format, byteCount}, dirStart, offsetBase, blockLength, kind);
    }
}

void TImageInfo::walkEntry(const Entry& entry, std::int64_t dirStart, std::int64_t offsetBase,
                           std::int64_t blockLength, DirectoryKind kind) {
    // A value of at most 4 bytes sits in the entry itself. For an entry at 100 it is at 108. A
    // longer value is at the offset stored there plus offsetBase.
    const std::int64_t valuePos =
        entry.byteCount > 4 ? Read32(entry.position + 8) + offsetBase : entry.position + 8;
    const ByteWindow values = valueBlock();
    const std::uint64_t available = valueLength(values, valuePos, entry.byteCount);
    const ByteBlock raw =
        cutValue(values, valuePos, valueBytesToRead(values, available, entry.tag == tagMakerNote));
    const TTagEntry definition = TagDefinition(entry.tag, kind);

    std::string text;
    if (buildsTexts(BuildCode)) {
        const std::span<const std::uint8_t> textBytes =
            raw.bytes().first(std::min(raw.size(), maxValueTextBytes));
        if (entry.format == formatAscii) {
            // An ASCII value ends at its first zero byte and is at most its count long.
            text = textFromBytes(untilZero(textBytes));
        } else if (entry.format == formatUndefined) {
            text = quoted(textBytes);
        } else {
            text = NumberText(raw, entry.format, definition.CodeList, definition.FormatText,
                              BigEndian);
        }
        // Only a known definition (Tag != 0) with a translator reworks the text. Every other text
        // is passed through PrintableText.
        if (definition.Tag != 0 && definition.Translate != nullptr) {
            text = definition.Translate(text, m_translation);
        } else {
            text = PrintableText(text);
        }
        if (entry.tag == tagUserComment) {
            CommentText = trimmedComment(textBytes, entry.byteCount);
            text = CommentText;
            CommentPos = valuePos;
            // The 9 subtracted bytes match the 8 prefix bytes and the final byte that
            // trimmedComment leaves out.
            CommentSize = static_cast<std::int64_t>(entry.byteCount) - 9;
        }
        appendTrace(TraceText, "\r\n" + definition.Description + " = " + text);
    }

    switch (entry.tag) {
        case tagImageWidth:
        case tagExifImageWidth:
            WidthPos = entry.position + 8;
            Width = roundHalfEven(NumberValue(raw, entry.format, BigEndian));
            break;
        case tagImageLength:
        case tagExifImageLength:
            HeightPos = entry.position + 8;
            Height = roundHalfEven(NumberValue(raw, entry.format, BigEndian));
            break;
        case tagMake:
            CameraMake = firstCharacters(text, makeLength);
            break;
        case tagModel:
            CameraModel = firstCharacters(text, modelLength);
            break;
        case tagDateTime:
            ModifyDatePos = valuePos;
            // DateTime and DateTimeOriginal both write ExifDateText, so whichever entry is walked
            // later wins. Width and Height likewise take the last of their two tags.
            ExifDateText = firstCharacters(text, dateTextLength);
            break;
        case tagDateTimeOriginal:
            ShotDatePos = valuePos;
            ExifDateText = firstCharacters(text, dateTextLength);
            break;
        case tagDateTimeDigitized:
            DigitizedDatePos = valuePos;
            break;
        case tagExifVersion:
            ExifVersion = textFromBytes(raw.bytes().first(std::min(raw.size(), exifVersionLength)));
            break;
        case tagFlash:
            FlashValue = roundHalfEven(NumberValue(raw, entry.format, BigEndian));
            break;
        case tagMakerNote:
            handOverMakerNote(raw, valuePos);
            break;
        case tagSubIfds:
        case tagExifOffset:
        case tagInteroperabilityOffset: {
            // Read32 can throw on an offset outside the block. That ends this directory's walk,
            // and when this directory was itself reached through walkSubDirectory, the catch there
            // stops the failure from going further up.
            const std::int64_t subStart = Read32(valuePos) + offsetBase;
            if (subStart != dirStart) {
                walkSubDirectory(subStart, offsetBase, blockLength, DirectoryKind::main);
            }
            break;
        }
        case tagGpsInfo:
            // The GPS directory is walked with its own kind, so TagDefinition looks up its entries
            // in the GPS set of definitions.
            walkSubDirectory(Read32(valuePos) + offsetBase, offsetBase, blockLength,
                             DirectoryKind::gps);
            break;
        default:
            break;
    }

    if (buildsTagList(BuildCode)) {
        TTagEntry decoded = definition;
        decoded.Text = text;
        // The position is narrowed to 32 bits for the tag list.
        decoded.RawPos = static_cast<std::int32_t>(valuePos);
        decoded.Format = static_cast<std::uint16_t>(entry.format);
        try {
            addWithinBudget(std::move(decoded), raw, available);
        } catch (const std::exception&) {
            // a tag that cannot be kept does not end the walk
        }
    }
}

void TImageInfo::walkSubDirectory(std::int64_t subStart, std::int64_t offsetBase,
                                  std::int64_t blockLength, DirectoryKind kind) {
    // A pointer back into a directory being walked would never end.
    const bool cycle = std::find(m_walking.begin(), m_walking.end(), subStart) != m_walking.end();
    // Depth counts the directories on m_walking, including the one whose entry points here.
    if (cycle || m_walking.size() >= maxDirectoryDepth || m_entriesWalked >= maxEntriesPerBlock) {
        return;
    }
    try {
        WalkDirectory(subStart, offsetBase, blockLength, kind);
    } catch (const std::exception&) {
        // A broken sub-directory ends its own walk only.
    }
}

void TImageInfo::handOverMakerNote(std::span<const std::uint8_t> raw, std::int64_t valuePos) {
    // A maker note that claims a whole large file is kept only as far as a tag list may hold.
    const std::span<const std::uint8_t> kept = raw.first(std::min(raw.size(), maxRawBytesKept));
    // The copy is cut to the same cap as the raw read, so MakerNote never exceeds maxRawBytesKept.
    MakerNote.assign(kept.begin(), kept.end());
    MakerNotePos = valuePos;
    // The reader is given this object and can read from it; its result is kept in MakerNoteRead.
    TmsInfo reader(TiffFormat, *this);
    MakerNoteRead = reader.ReadMakerNote(*this);
}

}  // namespace kadrum
