#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace kadrum {

class TimgData;

// Where a listed tag comes from.
inline constexpr std::string_view tagSourceExif = "exif";
inline constexpr std::string_view tagSourceMakerNote = "makernote";
inline constexpr std::string_view tagSourceIptc = "iptc";
inline constexpr std::string_view tagSourceQuickTime = "quicktime";  // a clip's creation time

// One tag of a read file, as a metadata view or a command line lists it.
struct TagListing {
    std::string name;
    std::string description;
    std::string value;   // the value text (empty when the reader was made without texts)
    std::string source;  // one of the tagSource texts

    bool operator==(const TagListing&) const = default;
};

// The tags of the file that `reader` has read, in the order met: the EXIF and maker-note tags of
// its tag list (a reader made with BuildTagList or BuildEverything), then its IPTC datasets.
// The IPTC segment is decoded here when nobody has decoded it yet.
//
//     TimgData reader(BuildEverything);
//     if (reader.ProcessFile(path)) { for (const TagListing& tag : ListTags(reader)) { ... } }
std::vector<TagListing> ListTags(TimgData& reader);

}  // namespace kadrum
