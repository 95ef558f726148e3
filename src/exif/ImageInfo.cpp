/*
 * Keeps the tag entries that a walk of image information finds, in TagList in the order they are
 * added, and answers look-ups on them by name. Every addition draws on one budget of raw bytes,
 * m_rawBytesKept against maxRawBytesKept, so one file cannot grow the list without bound. Traces
 * grow only while they stay under maxTraceLength. Look-ups compare names without regard to case
 * and take the first match.
 */
#include "exif/ImageInfo.h"

#include <algorithm>

#include "exif/TagTables.h"
#include "exif/TagValueText.h"
#include "exif/WalkLimits.h"

namespace kadrum {

TImageInfo::TImageInfo(TimgData& owner, int buildCode) : Owner(owner), BuildCode(buildCode) {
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

void TImageInfo::addWithinBudget(TTagEntry entry, std::span<const std::uint8_t> raw,
                                 std::uint64_t valueSize) {
    // The room is checked as a subtraction, so no sum can overflow. A value that was cut short,
    // with raw shorter than valueSize, is not kept either. Example: with 100 bytes of budget left,
    // a valueSize of 120 adds no entry.
    if (valueSize > maxRawBytesKept - m_rawBytesKept || raw.size() != valueSize) {
        return;
    }
    m_rawBytesKept += raw.size();
    entry.Raw.assign(raw.begin(), raw.end());
    entry.Size = static_cast<std::int32_t>(entry.Raw.size());
    AddTag(entry);
}

void TImageInfo::AddMakerTag(const std::string& name, const std::string& value,
                             std::uint16_t format) {
    // Builds other than 4 and 255 keep no computed maker tag.
    if (BuildCode != 4 && BuildCode != 255) {
        return;
    }
    TTagEntry entry;
    entry.Name = name;
    entry.Description = name;
    entry.Text = value;
    entry.Raw.assign(value.begin(), value.end());
    entry.Size = static_cast<std::int32_t>(entry.Raw.size());
    entry.Format = format;
    entry.Source = 1;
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
    // Entries without a tag number, such as the ones AddMakerTag stores, read as 0 rather than
    // having their text bytes decoded.
    return entry.Tag == 0 ? 0 : NumberValue(entry.Raw, entry.Format, BigEndian);
}

int TImageInfo::TagInteger(std::string_view name) const {
    return roundHalfEven(TagNumber(name));
}

void TImageInfo::appendTrace(std::string& trace, std::string_view lines) {
    // The min keeps the room from wrapping below zero once trace is already past the limit. Lines
    // that would not fit whole are dropped, not cut.
    if (lines.size() <= maxTraceLength - std::min(trace.size(), maxTraceLength)) {
        trace += lines;
    }
}

}  // namespace kadrum
