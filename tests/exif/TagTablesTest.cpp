/*
 * Checks the fixed tag tables: the main table's size and closing Unknown row, the GPS table
 * indexed by tag number, lookups by tag and directory kind through TagDefinition, and lookups by
 * name through DefinitionIndex.
 */
#include "exif/tags/TagTables.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace kadrum {
namespace {

TEST(TagTables, SizesAndTheUnknownRow) {
    // 251 rows in the main table and 31 in the GPS table; the last main row is the Unknown one,
    // with tag 0.
    ASSERT_EQ(mainTagTable().size(), 251u);
    ASSERT_EQ(gpsTagTable().size(), 31u);
    const TTagEntry& unknown = mainTagTable().back();
    EXPECT_EQ(unknown.Tag, 0);
    EXPECT_EQ(unknown.Name, "Unknown");
    std::set<unsigned> tags;
    // Only the first mainTagRowCount rows are required to have distinct tags and a description;
    // the rows after them are not checked.
    for (const TTagEntry& row : mainTagTable().first(mainTagRowCount)) {
        EXPECT_TRUE(tags.insert(row.Tag).second) << row.Name;
        EXPECT_FALSE(row.Description.empty()) << row.Name;
    }
    for (std::size_t i = 0; i < gpsTagTable().size(); ++i) {
        // The GPS row at index i has tag i, so that table can be indexed directly by tag.
        EXPECT_EQ(gpsTagTable()[i].Tag, i);
    }
}

TEST(TagTables, RowsAsWritten) {
    const struct {
        unsigned tag;
        DirectoryKind kind;
        const char* name;
        const char* description;
    } cases[] = {
        {0x0122, DirectoryKind::main, "GrayReponseUnit", "Gray Reponse Unit"},
        {0xA405, DirectoryKind::main, "FocalLengthin35mmFilm", "Focal Length in 35mm Film"},
        {0x83BB, DirectoryKind::main, "IPTC/NAA", "IPTC/NAA"},
        {0x8827, DirectoryKind::main, "ISOSpeedRatings", "ISOSpeed Ratings"},
        {0x9003, DirectoryKind::main, "DateTimeOriginal", "Date Time Original"},
        {0x0017, DirectoryKind::gps, "GPSDestBearingkRef", "GPSDest Bearingk Ref"},
        {0x001E, DirectoryKind::gps, "GPSDifferential", "GPSDifferential"},
        {0x0000, DirectoryKind::gps, "GPSVersionID", "GPSVersion ID"},
        {0x9003, DirectoryKind::gps, "Unknown", "Unknown"},
        {0xFFFF, DirectoryKind::main, "Unknown", "Unknown"},
        {0x0000, DirectoryKind::main, "Unknown", "Unknown"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const TTagEntry row = TagDefinition(c.tag, c.kind);
        EXPECT_EQ(row.Name, c.name);
        EXPECT_EQ(row.Description, c.description);
    }
    // CodeList holds "code:text" pairs split by commas, FormatText is a printf pattern, and
    // Translate is set for tags whose values need their own translation.
    EXPECT_EQ(TagDefinition(0x0112, DirectoryKind::main).CodeList,
              "1:Normal,3:Rotated 180°,6:CounterClockwise 90°,8:Clockwise 90°");
    EXPECT_EQ(TagDefinition(0x829D, DirectoryKind::main).FormatText, "F%0.1f");
    EXPECT_NE(TagDefinition(0x9209, DirectoryKind::main).Translate, nullptr);
    EXPECT_NE(TagDefinition(0x0002, DirectoryKind::gps).Translate, nullptr);
}

TEST(TagTables, DefinitionIndex) {
    // Name matching ignores case: this name differs from the row's "FocalLengthin35mmFilm" only in
    // one letter's case, and an all-lowercase name finds row 0.
    const int index = DefinitionIndex("FocalLengthIn35mmFilm");
    ASSERT_GE(index, 0);
    EXPECT_EQ(mainTagTable()[static_cast<std::size_t>(index)].Tag, 0xA405);
    // The first of two rows with one name.
    EXPECT_EQ(
        mainTagTable()[static_cast<std::size_t>(DefinitionIndex("FocalPlaneXResolution"))].Tag,
        0x920E);
    EXPECT_EQ(DefinitionIndex("interoperabilityindex"), 0);
    // The Unknown row is never found by name, and GPS names are not searched, so both give -1.
    EXPECT_EQ(DefinitionIndex("Unknown"), -1);
    EXPECT_EQ(DefinitionIndex("GPSLatitude"), -1);
}

}  // namespace
}  // namespace kadrum
