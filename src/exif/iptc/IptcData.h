#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "exif/iptc/IptcTags.h"
#include "exif/tags/TagEntry.h"

namespace kadrum {

// The IPTC records of an APP13 segment: its IIM datasets as a list of named entries, looked up
// and edited by name. The reader (TimgData) makes one for the first APP13 segment of a JPEG
// file; it decodes nothing until asked (ParseIptc).
class TIPTCdata {
  public:
    TIPTCdata() = default;
    virtual ~TIPTCdata() = default;

    TIPTCdata(const TIPTCdata&) = delete;
    TIPTCdata& operator=(const TIPTCdata&) = delete;

    // The first entry with this name, letter case ignored; -1 if none.
    virtual int IndexOfTag(std::string_view name) const;
    // Removes that entry; nothing when there is none.
    virtual void RemoveTag(std::string_view name);
    // A non-empty value replaces the text of the entry of that name; without an entry, one is
    // made from the IptcTags row of that name. Gives the entry's index; -1 for an unknown name.
    virtual int SetTag(std::string_view name, const std::string& value);
    // As SetTag, but a non-empty value is appended to an existing text after a ",".
    virtual int AppendTag(std::string_view name, const std::string& value);
    // AppendTag for the repeatable datasets (supplemental categories, keywords), SetTag for the
    // others; -1 for a name that IptcTags has no row for.
    virtual int WriteTag(std::string_view name, const std::string& value);
    // The text of the entry of that name, or `defaultText` when there is none.
    virtual std::string TagValue(std::string_view name, const std::string& defaultText) const;
    // Decodes the datasets of an APP13 segment as a section keeps it (length bytes first).
    void ParseIptc(std::span<const std::uint8_t> data);

    // Appends a copy of the entry unless its Tag is 0; gives the index of the last entry.
    int AddTag(const TTagEntry& entry);
    // A copy of the entry at `index` (0 to TagCount() - 1); std::out_of_range otherwise.
    TTagEntry TagAt(int index) const;
    void Reset() noexcept { TagList.clear(); }
    bool HasData() const noexcept { return !TagList.empty(); }
    int TagCount() const noexcept { return static_cast<int>(TagList.size()); }

    std::vector<TTagEntry> TagList;
};

}  // namespace kadrum
