/*
 * Flattens a reader's tag entries into owned strings: first the entries of its EXIF tag list with
 * their source, then its IPTC entries. IPTC is decoded on demand, which is why the reader is taken
 * by non-const reference.
 */
#include "exif/TagListing.h"

#include "exif/ImgData.h"

namespace kadrum {

namespace {

// Every source other than maker note and QuickTime, exif included, is listed as exif.
std::string_view sourceText(TagSource source) noexcept {
    switch (source) {
        case TagSource::makerNote:
            return tagSourceMakerNote;
        case TagSource::quickTime:
            return tagSourceQuickTime;
        case TagSource::exif:
            break;
    }
    return tagSourceExif;
}

}  // namespace

std::vector<TagListing> ListTags(TimgData& reader) {
    std::vector<TagListing> tags;
    if (reader.ExifInfo) {
        for (const TTagEntry& entry : reader.ExifInfo->TagList) {
            tags.push_back({std::string(entry.Name), std::string(entry.Description), entry.Text,
                            std::string(sourceText(entry.Source))});
        }
    }
    if (reader.IptcInfo) {
        // The segment is decoded only when the IPTC info has no data yet, so repeated listings do
        // not decode it twice.
        if (!reader.IptcInfo->HasData() && reader.IptcSection) {
            reader.IptcInfo->ParseIptc(reader.Sections[*reader.IptcSection].Data.bytes());
        }
        for (const TTagEntry& entry : reader.IptcInfo->TagList) {
            tags.push_back({std::string(entry.Name), std::string(entry.Description), entry.Text,
                            std::string(tagSourceIptc)});
        }
    }
    return tags;
}

}  // namespace kadrum
