/*
 * Holds what a walk finds in one block and the limits it is held to. The walk takes each entry
 * through takeEntry, keeps values through addWithinBudget and writes trace lines through
 * appendTrace. All three are capped by the walk limits, so a broken file cannot grow the tag list
 * or the trace without bound. Tags are looked up by name, ignoring case. Compute35mmEquivalent
 * works from tags the walk has already listed, so it can only run after the walk.
 */
#include "exif/tiff/ImageInfo.h"

#include <algorithm>
#include <cmath>

#include "exif/bytes/WalkLimits.h"
#include "exif/tags/TagTables.h"
#include "exif/tags/TagValueText.h"
#include "exif/text/PrintfText.h"

namespace kadrum {

namespace {

constexpr std::size_t firstTraceCapacity = 512;

}  // namespace

// Completing the tag tables here means every walk can read them without checking whether they are
// built.
TImageInfo::TImageInfo(int buildCode) : BuildCode(buildCode) {
    // The shared tag tables are completed here at the latest, before any walk reads them.
    mainTagTable();
    gpsTagTable();
}

TImageInfo::~TImageInfo() = default;

int TImageInfo::AddTag(const TTagEntry& entry) {
    if (entry.Tag != 0) {
        TagList.push_back(entry);
    }
    return TagCount() - 1;
}

// Only the latest failure's text is kept in FailureText; every failure is still traced while the
// trace has room.
void TImageInfo::NoteFailure(const std::exception& failure) {
    FailureText = failure.what();
    appendTrace(TraceText, "\r\nRead failure = " + FailureText);
}

// The count stops at maxEntriesPerBlock. From then on every call is refused, and the walker treats
// that as the end of its directory.
bool TImageInfo::takeEntry() noexcept {
    if (m_entriesWalked >= maxEntriesPerBlock) {
        return false;
    }
    ++m_entriesWalked;
    return true;
}

std::size_t TImageInfo::entriesLeft() const noexcept {
    return maxEntriesPerBlock - std::min(m_entriesWalked, maxEntriesPerBlock);
}

std::uint64_t TImageInfo::rawBytesLeft() const noexcept {
    return maxRawBytesKept - std::min(m_rawBytesKept, maxRawBytesKept);
}

TTagEntry* TImageInfo::addWithinBudget(const TTagEntry& definition, const ByteBlock& raw,
                                       std::uint64_t valueSize) {
    // The test subtracts instead of adding, so it cannot overflow, and m_rawBytesKept never passes
    // maxRawBytesKept. A value read only partly (raw shorter than valueSize) is not kept at all.
    if (valueSize > maxRawBytesKept - m_rawBytesKept || raw.size() != valueSize) {
        return nullptr;
    }
    // The bytes count against the budget even when no definition lets the entry be kept.
    m_rawBytesKept += raw.size();
    if (definition.Tag == 0) {
        return nullptr;
    }
    ByteBlock value = raw.lasting();
    TTagEntry& entry = TagList.emplace_back(definition);
    entry.Raw = std::move(value);
    entry.Size = static_cast<std::int32_t>(entry.Raw.size());
    // The pointer holds only until TagList next grows.
    return &entry;
}

void TImageInfo::AddMakerTag(const std::string& name, const std::string& value,
                             std::uint16_t format) {
    if (!Parts().tagList) {
        return;
    }
    TTagEntry entry;
    entry.Name = entry.Keep(name);
    entry.Description = entry.Name;
    entry.Text = value;
    entry.Raw = ByteBlock(std::vector<std::uint8_t>(value.begin(), value.end()));
    entry.Size = static_cast<std::int32_t>(entry.Raw.size());
    entry.Format = format;
    entry.Source = TagSource::makerNote;
    try {
        // AddTag keeps only entries with a tag number.
        if (entry.Raw.size() > maxRawBytesKept - m_rawBytesKept) {
            return;
        }
        m_rawBytesKept += entry.Raw.size();
        TagList.push_back(entry);
    } catch (const std::exception&) {
        // a computed tag that cannot be kept is left out
    }
}

// Searches linearly; the first match wins, and -1 means none.
int TImageInfo::IndexOfTag(std::string_view name) const {
    for (std::size_t i = 0; i < TagList.size(); ++i) {
        if (sameNameIgnoringCase(TagList[i].Name, name)) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

std::string TImageInfo::TagText(std::string_view name) const {
    const int index = IndexOfTag(name);
    return index < 0 ? std::string() : TagList[static_cast<std::size_t>(index)].Text;
}

TTagEntry TImageInfo::TagByName(std::string_view name) const {
    const int index = IndexOfTag(name);
    return index < 0 ? TTagEntry() : TagList[static_cast<std::size_t>(index)];
}

double TImageInfo::TagNumber(std::string_view name) const {
    const int index = IndexOfTag(name);
    if (index < 0) {
        return 0;
    }
    const TTagEntry& entry = TagList[static_cast<std::size_t>(index)];
    // An entry without a tag number gives 0 rather than having its raw bytes read as a number.
    return entry.Tag == 0 ? 0 : NumberValue(entry.Raw, entry.Format, BigEndian);
}

int TImageInfo::TagInteger(std::string_view name) const {
    return roundHalfEven(TagNumber(name));
}

void TImageInfo::appendTrace(std::string& trace, std::string_view lines) {
    // A line that would pass maxTraceLength is dropped whole, while a later, shorter one may still
    // fit; the min covers a trace already over the limit.
    if (lines.size() <= maxTraceLength - std::min(trace.size(), maxTraceLength)) {
        trace += lines;
    }
}

void TImageInfo::appendTrace(std::string& trace, std::initializer_list<std::string_view> pieces) {
    std::size_t length = 0;
    for (const std::string_view piece : pieces) {
        length += piece.size();
    }
    if (length <= maxTraceLength - std::min(trace.size(), maxTraceLength)) {
        if (trace.capacity() < firstTraceCapacity) {
            trace.reserve(firstTraceCapacity);  // a few lines without growing step by step
        }
        for (const std::string_view piece : pieces) {
            trace += piece;
        }
    }
}

namespace {

constexpr double millimetresPerInch = 25.4;
constexpr double millimetresPerCentimetre = 10;
constexpr double fullFrameDiagonal = 43.26661531;  // of the 36 x 24 mm frame

}  // namespace

void TImageInfo::Compute35mmEquivalent() {
    // Most files without a focal length end at the first look-up.
    const double focal = TagNumber("FocalLength");
    // Because names are compared ignoring case, this finds the entry that is later added under
    // "FocalLengthIn35mmFilm".
    if (focal == 0 || IndexOfTag("FocalLengthin35mmFilm") >= 0) {
        return;  // nothing to work from, or the camera wrote its own
    }
    // A focal-plane unit of zero or less, or a missing one, falls back to the image's resolution
    // unit.
    int unit = TagInteger("FocalPlaneResolutionUnit");
    if (unit <= 0) {
        unit = TagInteger("ResolutionUnit");
    }
    const double factor =
        unit == 2 ? millimetresPerInch : (unit == 3 ? millimetresPerCentimetre : 0);
    if (factor == 0) {
        return;
    }
    // The sensor's size in millimetres.
    double width = 0;
    if (const int xResolution = TagInteger("FocalPlaneXResolution"); xResolution > 0) {
        // Example: unit 2 gives 25.4 mm per inch. A width of 3000 at 4000 per inch is 19.05 mm,
        // and a height of 2000 is 12.7 mm. The diagonal is then 22.895 mm, the conversion 1.8898,
        // and a focal length of 10 becomes "18.90".
        width = Width * factor / xResolution;
    }
    double height = 0;
    if (const int yResolution = TagInteger("FocalPlaneYResolution"); yResolution > 0) {
        height = Height * factor / yResolution;
    }
    // A missing resolution on either side leaves that size 0 and ends here.
    if (!(width * height > 0)) {
        return;
    }
    const double conversion = fullFrameDiagonal / std::sqrt(width * width + height * height);
    TTagEntry entry =
        mainTagTable()[static_cast<std::size_t>(DefinitionIndex("FocalLengthIn35mmFilm"))];
    entry.Text = printfNumber("%5.2f", focal * conversion);
    entry.Raw = {};
    entry.FormatText = "%s mm";
    entry.Format = 10;
    // Added through AddTag, so it is kept whatever the build code asks and costs nothing from the
    // raw-byte budget.
    AddTag(entry);
    appendTrace(TraceText, {"\r\n", entry.Description, " = ", entry.Text});
}

}  // namespace kadrum
