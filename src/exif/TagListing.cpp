#include "exif/TagListing.h"

#include "exif/ImgData.h"

namespace kadrum {

std::vector<TagListing> ListTags(TimgData& reader) {
    std::vector<TagListing> tags;
    if (reader.ExifInfo) {
        for (const TTagEntry& entry : reader.ExifInfo->TagList) {
            const std::string_view source = entry.Source == 1 ? tagSourceMakerNote
                                            : entry.Source == tagSourceQuickTimeCode
                                                ? tagSourceQuickTime
                                                : tagSourceExif;
            tags.push_back({std::string(entry.Name), std::string(entry.Description), entry.Text,
                            std::string(source)});
        }
    }
    if (reader.IptcInfo) {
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
