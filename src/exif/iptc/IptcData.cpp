#include "exif/iptc/IptcData.h"

#include <algorithm>
#include <array>
#include <stdexcept>

#include "exif/bytes/ByteOrder.h"
#include "exif/bytes/ByteReader.h"
#include "exif/tags/TagTables.h"
#include "exif/text/TextBytes.h"

namespace kadrum {

namespace {

constexpr std::string_view photoshopSignature = "Photoshop 3.0";
constexpr std::uint8_t tagMarker = 0x1C;
constexpr std::uint16_t customSize = 64;

bool isRepeatable(std::uint16_t dataset) noexcept {
    return dataset == 20 || dataset == 25;
}

// 0-based index of the signature in the data, or none.
std::size_t signatureIndex(std::span<const std::uint8_t> data) {
    const auto found =
        std::search(data.begin(), data.end(), photoshopSignature.begin(), photoshopSignature.end(),
                    [](std::uint8_t byte, char c) { return byte == static_cast<std::uint8_t>(c); });
    return found == data.end() ? std::string_view::npos
                               : static_cast<std::size_t>(found - data.begin());
}

// Whether an envelope dataset 1:90 (coded character set) in [from, to) holds the escape
// ESC % G, which declares the texts of the record UTF-8.
bool declaresUtf8(const ByteReader& data, std::size_t from, std::size_t to) {
    constexpr std::string_view utf8Escape = "\x1B%G";
    for (std::size_t i = from; i < to && data.contains(i, 5); ++i) {
        if (data.read8(i) == tagMarker && data.read8(i + 1) == 1 && data.read8(i + 2) == 90) {
            return bytesSpell(data.sliceClamped(i + 5, data.read16(i + 3)), utf8Escape);
        }
    }
    return false;
}

// One dataset at the 0-based `pos` (its record number; the tag marker lies in front of it),
// which it moves on past the dataset and the next tag marker.
TTagEntry readDataset(const ByteReader& data, std::size_t& pos, bool utf8Texts) {
    const std::uint8_t record = data.read8(pos);
    const std::uint8_t dataset = data.read8(pos + 1);
    const std::size_t length = data.read16(pos + 2);  // the reader is big-endian
    pos += 4;
    // A length that runs past the segment gives a shorter text.
    const std::span<const std::uint8_t> bytes = data.sliceClamped(pos, length);
    pos += length + 1;

    TTagEntry entry;
    if (record != 2 && record != 8) {
        return entry;  // Tag 0: not kept
    }
    const std::span<const TTagEntry> table = IptcTags();
    const auto row = std::ranges::find_if(table, [&](const TTagEntry& candidate) {
        return candidate.RecordNumber == record && candidate.Tag == dataset;
    });
    if (row != table.end() && row->Name != "SKIP") {
        entry = *row;
    } else {
        entry.Name = entry.Keep("Custom_" + std::to_string(dataset));
        entry.Description = entry.Name;
        entry.Tag = dataset;
        entry.RecordNumber = record;
        entry.Size = customSize;
    }
    entry.Text = utf8Texts ? textFromUtf8(bytes) : textFromBytes(bytes);
    return entry;
}

}  // namespace

int TIPTCdata::IndexOfTag(std::string_view name) const {
    for (std::size_t i = 0; i < TagList.size(); ++i) {
        if (sameNameIgnoringCase(TagList[i].Name, name)) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

void TIPTCdata::RemoveTag(std::string_view name) {
    const int index = IndexOfTag(name);
    if (index >= 0) {
        TagList.erase(TagList.begin() + index);
    }
}

int TIPTCdata::SetTag(std::string_view name, const std::string& value) {
    const int index = IndexOfTag(name);
    if (index >= 0) {
        if (!value.empty()) {
            TagList[static_cast<std::size_t>(index)].Text = value;
        }
        return index;
    }
    const int row = IptcDefinitionIndex(name);
    if (row < 0) {
        return -1;
    }
    TTagEntry entry = IptcTags()[static_cast<std::size_t>(row)];
    entry.Text = value;
    return AddTag(entry);
}

int TIPTCdata::AppendTag(std::string_view name, const std::string& value) {
    const int index = IndexOfTag(name);
    if (index < 0) {
        return SetTag(name, value);
    }
    if (!value.empty()) {
        TagList[static_cast<std::size_t>(index)].Text += "," + value;
    }
    return index;
}

int TIPTCdata::WriteTag(std::string_view name, const std::string& value) {
    const int row = IptcDefinitionIndex(name);
    if (row < 0) {
        return -1;
    }
    const TTagEntry& definition = IptcTags()[static_cast<std::size_t>(row)];
    if (definition.RecordNumber == 2 && isRepeatable(definition.Tag)) {
        return AppendTag(name, value);
    }
    return SetTag(name, value);
}

std::string TIPTCdata::TagValue(std::string_view name, const std::string& defaultText) const {
    const int index = IndexOfTag(name);
    return index < 0 ? defaultText : TagList[static_cast<std::size_t>(index)].Text;
}

void TIPTCdata::ParseIptc(std::span<const std::uint8_t> data) {
    Reset();
    const ByteReader reader(data, ByteOrder::bigEndian);
    // The datasets follow the image-resource header; without the signature the whole segment
    // is scanned.
    const std::size_t signature = signatureIndex(data);
    std::size_t scanFrom = signature == std::string_view::npos
                               ? photoshopSignature.size() - 1
                               : signature + photoshopSignature.size();
    // The first tag marker followed by record 2 or 8.
    std::size_t first = std::max(data.size(), scanFrom);
    for (std::size_t i = scanFrom; i + 1 < data.size(); ++i) {
        if (data[i] == tagMarker && (data[i + 1] == 2 || data[i + 1] == 8)) {
            first = i;
            break;
        }
    }
    // Without a declared character set each text is read as its bytes show.
    const bool utf8Texts = declaresUtf8(reader, scanFrom, first);
    std::size_t pos = first + 1;
    // Positions 1-based in pos + 1: a dataset header needs pos + 1 < size - 2.
    while (pos + 3 < data.size()) {
        TTagEntry entry = readDataset(reader, pos, utf8Texts);
        if (isRepeatable(entry.Tag)) {
            AppendTag(entry.Name, entry.Text);
        } else {
            AddTag(entry);
        }
    }
}

int TIPTCdata::AddTag(const TTagEntry& entry) {
    if (entry.Tag != 0) {
        TagList.push_back(entry);
    }
    return TagCount() - 1;
}

TTagEntry TIPTCdata::TagAt(int index) const {
    if (index < 0 || index >= TagCount()) {
        throw std::out_of_range("No IPTC entry " + std::to_string(index));
    }
    return TagList[static_cast<std::size_t>(index)];
}

}  // namespace kadrum
