/*
 * Checks how TIPTCdata turns the IIM datasets of a JPEG APP13 segment into named entries, and how
 * those entries are read, changed and removed by name. The helpers build the bytes. dataset makes
 * one dataset, app13 wraps the datasets in one image resource behind an optional signature, and
 * sectionData gives the form a reader section keeps. ParseIptc takes that form.
 * TimgData::ReadIptcFile reads a file and decodes its segment into IptcInfo.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "TempDir.h"
#include "TiffBuilder.h"
#include "exif/ImgData.h"
#include "exif/iptc/IptcData.h"

namespace kadrum {
namespace {

using testing::jpegFile;
using testing::segment;
using testing::TempDir;

using Bytes = std::vector<std::uint8_t>;

// Each dataset is 0x1C, the record number, the dataset number, a big-endian two-byte length and
// the data. For example, dataset(2, 5, "Sunset") gives 1C 02 05 00 06 followed by six letters.
Bytes dataset(std::uint8_t record, std::uint8_t number, const std::string& data) {
    Bytes bytes;
    bytes.reserve(5 + data.size());
    for (const std::uint8_t head :
         {std::uint8_t{0x1C}, record, number, static_cast<std::uint8_t>(data.size() >> 8),
          static_cast<std::uint8_t>(data.size() & 0xFF)}) {
        bytes.push_back(head);
    }
    for (const char c : data) {
        bytes.push_back(static_cast<std::uint8_t>(c));
    }
    return bytes;
}

// An APP13 payload: the signature, one image resource holding the datasets.
Bytes app13(const std::vector<Bytes>& datasets, bool withSignature = true) {
    Bytes payload;
    if (withSignature) {
        const std::string signature("Photoshop 3.0\0", 14);
        payload.assign(signature.begin(), signature.end());
    }
    Bytes iim;
    for (const Bytes& d : datasets) {
        iim.insert(iim.end(), d.begin(), d.end());
    }
    // Only the last of the four size bytes is set, so the datasets together must stay under 256
    // bytes for the size to match.
    const Bytes resource = {'8', 'B', 'I', 'M', 0x04, 0x04,
                            0,   0,   0,   0,   0,    static_cast<std::uint8_t>(iim.size())};
    payload.insert(payload.end(), resource.begin(), resource.end());
    payload.insert(payload.end(), iim.begin(), iim.end());
    return payload;
}

// The segment as a section keeps it: length bytes first.
Bytes sectionData(const Bytes& payload) {
    const Bytes whole = segment(0xED, payload);
    // The first two bytes that segment() puts in front are dropped.
    return Bytes(whole.begin() + 2, whole.end());
}

// Dataset 2:0 gets no entry, and the two 2:25 datasets become one Keywords entry, so these six
// datasets give three entries.
const std::vector<Bytes> sunset = {
    dataset(1, 90, "\x1B%G"),  // envelope record, before the first record 2
    dataset(2, 0, std::string("\0\x04", 2)),
    dataset(2, 5, "Sunset"),
    dataset(2, 25, "sea"),
    dataset(2, 25, "sky"),
    dataset(2, 90, "Riga"),
};

std::vector<std::string> entries(const TIPTCdata& iptc) {
    std::vector<std::string> list;
    for (int i = 0; i < iptc.TagCount(); ++i) {
        const TTagEntry entry = iptc.TagAt(i);
        list.push_back(std::string(entry.Name) + "=" + entry.Text);
    }
    return list;
}

TEST(Iptc, TableHasItsRows) {
    // The table has 49 rows, from the SKIP row to the record 8 Subfile row. IptcDefinitionIndex
    // finds a row by name without regard to case and gives -1 when nothing matches.
    ASSERT_EQ(IptcTags().size(), 49U);
    EXPECT_EQ(IptcTags().front().Name, "SKIP");
    EXPECT_EQ(IptcTags().back().Name, "Subfile");
    EXPECT_EQ(IptcTags().back().RecordNumber, 8);
    EXPECT_EQ(IptcTags()[IptcDefinitionIndex("imagecaption")].Size, 2000);
    EXPECT_EQ(IptcDefinitionIndex("Nothing"), -1);
}

TEST(Iptc, DatasetsBecomeNamedEntries) {
    TIPTCdata iptc;
    iptc.ParseIptc(sectionData(app13(sunset)));
    EXPECT_EQ(entries(iptc),
              (std::vector<std::string>{"ObjectName=Sunset", "Keywords=sea,sky", "City=Riga"}));
    EXPECT_EQ(iptc.TagAt(0).RecordNumber, 2);
    EXPECT_EQ(iptc.TagAt(0).Tag, 5);
    EXPECT_EQ(iptc.TagAt(0).Description, "Object name");
    EXPECT_EQ(iptc.TagAt(0).Size, 64);
    EXPECT_TRUE(iptc.HasData());
    // The three entries take indexes 0 to 2, so index 3 throws.
    EXPECT_THROW(iptc.TagAt(3), std::out_of_range);
}

// The envelope's coded character set (1:90) ESC % G makes the texts UTF-8; without it each
// text is read in the code page its words show.
TEST(Iptc, TextsFollowTheirCodedCharacterSet) {
    const std::string utf8Escape = "\x1B%G";
    const struct {
        const char* what;
        std::string characterSet;  // empty: no dataset 1:90
        std::string city;
        std::string expected;
    } cases[] = {
        {"undeclared Latin-1", "", "Ren\xE8", "Renè"},
        {"undeclared Windows-1251", "", "\xCF\xF0\xE8\xE2\xE5\xF2 \xEC\xE8\xF0", "Привет мир"},
        {"undeclared UTF-8", "", "Привет", "Привет"},
        {"declared UTF-8", utf8Escape, "Привет", "Привет"},
        {"declared UTF-8, a stray byte", utf8Escape, "Caf\xE9", "Caf\uFFFD"},
        {"another character set", "\x1B-A", "Ren\xE8", "Renè"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<Bytes> datasets;
        if (!c.characterSet.empty()) {
            datasets.push_back(dataset(1, 90, c.characterSet));
        }
        datasets.push_back(dataset(2, 90, c.city));
        TIPTCdata iptc;
        iptc.ParseIptc(sectionData(app13(datasets)));
        // With UTF-8 declared, the invalid byte 0xE9 becomes U+FFFD instead of being read as
        // Latin-1. An escape other than ESC % G is treated like no declaration.
        EXPECT_EQ(iptc.TagValue("City", "none"), c.expected);
    }
}

TEST(Iptc, UnknownDatasetsAreCustom) {
    TIPTCdata iptc;
    // Dataset 2:200 has no row, so its name and description become Custom_200, with size 64.
    // Dataset 8:10 takes its name from the record 8 row.
    iptc.ParseIptc(sectionData(app13({dataset(2, 200, "x"), dataset(8, 10, "ab")})));
    EXPECT_EQ(entries(iptc), (std::vector<std::string>{"Custom_200=x", "Subfile=ab"}));
    EXPECT_EQ(iptc.TagAt(0).Description, "Custom_200");
    EXPECT_EQ(iptc.TagAt(0).Size, 64);
    EXPECT_EQ(iptc.TagAt(0).Tag, 200);
}

struct BoundsCase {
    const char* name;
    Bytes data;
    std::vector<std::string> expected;
};

// Bytes in front of `tail` so that the scan without signature, which starts at byte 13,
// reaches it.
Bytes withFiller(const Bytes& tail) {
    Bytes bytes(12, 0);
    bytes.insert(bytes.end(), tail.begin(), tail.end());
    return bytes;
}

TEST(Iptc, DatasetLengthsStayInsideTheSegment) {
    Bytes longer = sectionData(app13({dataset(2, 5, "Sunset")}));
    // Cutting three bytes leaves "Sun" of the six letters the header claims, and the entry keeps
    // just those.
    longer.resize(longer.size() - 3);  // the last dataset claims more than there is
    Bytes huge = sectionData(app13({dataset(2, 90, "Riga")}));
    // The length's high byte sits six bytes from the end, before the low byte 04 and the four
    // letters. The text is cut at the segment's end and is still Riga.
    huge[huge.size() - 6] = 0xFF;  // length 0xFF04
    // An empty buffer, or one holding only the two length bytes, gives no entries. When only four
    // of the five header bytes fit, no dataset is read. With all five header bytes and no data,
    // the entry has an empty text.
    const BoundsCase cases[] = {
        {"cut dataset", longer, {"ObjectName=Sun"}},
        {"length beyond the segment", huge, {"City=Riga"}},
        {"no signature",
         sectionData(app13({dataset(2, 5, "Sunset")}, false)),
         {"ObjectName=Sunset"}},
        {"empty", {}, {}},
        {"length bytes only", {0, 2}, {}},
        {"dataset header cut short", withFiller({0x1C, 2, 5, 0}), {}},
        {"dataset without data", withFiller({0x1C, 2, 5, 0, 9}), {"ObjectName="}},
    };
    for (const BoundsCase& c : cases) {
        SCOPED_TRACE(c.name);
        TIPTCdata iptc;
        iptc.ParseIptc(c.data);
        EXPECT_EQ(entries(iptc), c.expected);
    }
}

TEST(Iptc, LookUpAndEditByName) {
    TIPTCdata iptc;
    iptc.ParseIptc(sectionData(app13(sunset)));
    // TagValue matches names without regard to case and returns the given default when no entry
    // has the name.
    EXPECT_EQ(iptc.TagValue("keywords", "-"), "sea,sky");
    EXPECT_EQ(iptc.TagValue("ByLine", "-"), "-");

    // Here the result is the position City holds among the three entries. Keywords, at position 1,
    // gets the new value appended after a comma instead of replaced.
    EXPECT_EQ(iptc.WriteTag("City", "Tallinn"), 2);
    EXPECT_EQ(iptc.TagValue("City", ""), "Tallinn");
    EXPECT_EQ(iptc.WriteTag("Keywords", "sun"), 1);
    EXPECT_EQ(iptc.TagValue("Keywords", ""), "sea,sky,sun");
    EXPECT_EQ(iptc.WriteTag("NoSuchName", "x"), -1);
    EXPECT_EQ(iptc.SetTag("NoSuchName", "x"), -1);
    EXPECT_EQ(iptc.AppendTag("NoSuchName", "x"), -1);
    EXPECT_EQ(iptc.TagCount(), 3);

    // Removal also ignores case, so the second call finds nothing and changes nothing.
    iptc.RemoveTag("objectname");
    iptc.RemoveTag("ObjectName");
    EXPECT_EQ(entries(iptc), (std::vector<std::string>{"Keywords=sea,sky,sun", "City=Tallinn"}));
    EXPECT_EQ(iptc.SetTag("City", ""), 1);  // an empty value leaves the text
    EXPECT_EQ(iptc.TagValue("City", ""), "Tallinn");
}

TEST(Iptc, WriteTagTwice) {
    TIPTCdata iptc;
    EXPECT_EQ(iptc.WriteTag("City", "Riga"), 0);
    // A second write of City replaces its text. A second write of Keywords, under another case,
    // appends to it.
    EXPECT_EQ(iptc.WriteTag("City", "Tallinn"), 0);
    EXPECT_EQ(iptc.WriteTag("Keywords", "a"), 1);
    EXPECT_EQ(iptc.WriteTag("keywords", "b"), 1);
    EXPECT_EQ(entries(iptc), (std::vector<std::string>{"City=Tallinn", "Keywords=a,b"}));
    EXPECT_EQ(iptc.SetTag("SKIP", "x"), 1);  // the record version row has no dataset to keep
    EXPECT_EQ(iptc.TagCount(), 2);
}

TEST(Iptc, ReadIptcFileDecodesTheSegmentOfTheFileItReads) {
    const TempDir dir;
    const std::string first = dir.write("a.jpg", jpegFile({segment(0xED, app13(sunset))}));
    const std::string second =
        dir.write("b.jpg", jpegFile({segment(0xED, app13({dataset(2, 90, "Tallinn")}))}));
    TimgData reader(BuildEverything);
    ASSERT_TRUE(reader.ProcessFile(first));
    ASSERT_NE(reader.IptcInfo, nullptr);
    EXPECT_FALSE(reader.IptcInfo->HasData());  // nothing decodes until asked

    EXPECT_TRUE(reader.ReadIptcFile(second));  // the records of the first file go
    ASSERT_NE(reader.IptcInfo, nullptr);
    EXPECT_EQ(reader.IptcInfo->TagValue("City", ""), "Tallinn");
    EXPECT_EQ(reader.IptcInfo->TagValue("ObjectName", "none"), "none");
    EXPECT_EQ(reader.SourceFile, second);

    // A file that cannot be read leaves no IptcInfo at all, rather than an empty one.
    EXPECT_FALSE(reader.ReadIptcFile(dir.path("absent.jpg")));
    EXPECT_EQ(reader.IptcInfo, nullptr);
}

TEST(Iptc, ReadIptcFileWithoutAnIptcSegment) {
    const TempDir dir;
    const std::string path = dir.write("a.jpg", jpegFile({segment(0xED, app13(sunset))}));
    TimgData reader(BuildEverything);
    EXPECT_TRUE(reader.ReadIptcFile(path));
    EXPECT_EQ(reader.IptcInfo->TagValue("ObjectName", ""), "Sunset");
    // For a file with only a comment segment (0xFE), ReadIptcFile returns false and drops
    // IptcInfo, while the comment section is still found at index 0.
    EXPECT_FALSE(reader.ReadIptcFile(dir.write("c.jpg", jpegFile({segment(0xFE, {'h', 'i'})}))));
    EXPECT_EQ(reader.IptcInfo, nullptr);
    EXPECT_EQ(reader.CommentSection, 0u);
}

}  // namespace
}  // namespace kadrum
