/*
 * Holds the IPTC dataset definitions. A constant row table is turned once into TTagEntry values,
 * which IptcTags hands out as a span and IptcDefinitionIndex searches by name. TIPTCdata uses them
 * to name decoded datasets and to build new entries, so the row order fixes the indexes that
 * lookups return.
 */
#include <cstdint>
#include <utility>
#include <vector>

#include "exif/iptc/IptcTags.h"
#include "exif/tags/TagTables.h"

namespace kadrum {

namespace {

// One dataset definition: record and dataset number, short name, description and greatest text
// length.
struct IptcRow {
    std::uint16_t record;
    std::uint16_t dataset;
    const char* name;
    const char* description;
    // Copied into TTagEntry::Size; readDataset gives datasets without a row 64 instead.
    std::int32_t maxLength;
};

// clang-format off
constexpr IptcRow iptcRows[] = {
    {2, 0, "SKIP", "Record Version", 64},
    {2, 3, "ObjectType", "Object Type Ref", 67},
    {2, 4, "ObjectAttr", "Object Attribute Ref", 67},
    {2, 5, "ObjectName", "Object name", 64},
    {2, 7, "EditStatus", "Edit Status", 64},
    {2, 8, "EditorialUpdate", "Editorial Update", 2},
    {2, 10, "Urgency", "Urgency", 1},
    {2, 12, "SubRef", "Subject Reference", 236},
    {2, 15, "Category", "Category", 3},
    {2, 20, "SuppCategory", "Supplemental category", 32},
    {2, 22, "FixtureID", "Fixture ID", 32},
    {2, 25, "Keywords", "Keywords", 64},
    {2, 26, "ContentLocCode", "Content Location Code", 3},
    {2, 27, "ContentLocName", "Content Location Name", 64},
    {2, 30, "ReleaseDate", "Release Date", 8},
    {2, 35, "ReleaseTime", "Release Time", 11},
    {2, 37, "ExpireDate", "Expiration Date", 8},
    {2, 38, "ExpireTime", "Expiration Time", 11},
    {2, 40, "SpecialInstru", "Special Instructions", 256},
    {2, 42, "ActionAdvised", "Action Advised", 2},
    {2, 45, "RefService", "Reference Service", 10},
    {2, 47, "RefDate", "Reference Date", 8},
    {2, 50, "RefNumber", "Reference Number", 8},
    {2, 55, "DateCreated", "Date created", 8},
    {2, 60, "TimeCreated", "Time created", 11},
    {2, 62, "DigitizeDate", "Digital Creation Date", 8},
    {2, 63, "DigitizeTime", "Digital Creation Time", 11},
    {2, 65, "OriginatingProgram", "Originating Program", 32},
    {2, 70, "ProgramVersion", "Program version", 10},
    {2, 75, "ObjectCycle", "Object Cycle", 1},
    {2, 80, "ByLine", "ByLine", 32},
    {2, 85, "ByLineTitle", "ByLine Title", 32},
    {2, 90, "City", "City", 32},
    {2, 92, "SubLocation", "Sublocation", 32},
    {2, 95, "State", "Province/State", 32},
    {2, 100, "LocationCode", "Country/Primary Location Code", 3},
    {2, 101, "LocationName", "Country/Primary Location Name", 64},
    {2, 103, "TransmissionRef", "Original Transmission Reference", 32},
    {2, 105, "ImageHeadline", "Image headline", 256},
    {2, 110, "ImageCredit", "Image credit", 32},
    {2, 115, "Source", "Source", 32},
    {2, 116, "Copyright", "Copyright Notice", 128},
    {2, 118, "Contact", "Contact", 128},
    {2, 120, "ImageCaption", "Image caption", 2000},
    {2, 122, "ImageCaptionWriter", "Image caption writer", 32},
    {2, 130, "ImageType", "Image type", 2},
    {2, 131, "Orientation", "Image Orientation", 1},
    {2, 135, "LangID", "Language ID", 3},
    {8, 10, "Subfile", "Subfile", 2},
};
// clang-format on

std::vector<TTagEntry> iptcTable() {
    // Rows are copied in order, so index i of the table is row i of iptcRows.
    std::vector<TTagEntry> table;
    for (const IptcRow& row : iptcRows) {
        TTagEntry entry;
        entry.RecordNumber = row.record;
        entry.Tag = row.dataset;
        // A name of "SKIP", as for 2:0, makes readDataset build a custom entry instead of taking
        // this row.
        entry.Name = row.name;
        entry.Description = row.description;
        entry.Size = row.maxLength;
        table.push_back(std::move(entry));
    }
    return table;
}

}  // namespace

std::span<const TTagEntry> IptcTags() {
    // The static vector is built once, on the first call, with thread-safe initialization; the
    // span stays valid for the rest of the program.
    static const std::vector<TTagEntry> table = iptcTable();
    return table;
}

// Gives the index of the first row whose name matches under sameNameIgnoringCase, or -1; SetTag
// and WriteTag rely on -1 to refuse unknown names.
int IptcDefinitionIndex(std::string_view name) {
    const std::span<const TTagEntry> table = IptcTags();
    for (std::size_t i = 0; i < table.size(); ++i) {
        if (sameNameIgnoringCase(table[i].Name, name)) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

}  // namespace kadrum
