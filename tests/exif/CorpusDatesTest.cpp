// Checks the reader against real camera files: /work/shared/corpus (KADRUM_CORPUS) holds them
// with dates.tsv, the expected result, HasExif and date text of every file.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <iterator>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "CorpusTable.h"
#include "common/Corpus.h"
#include "exif/ImgData.h"
#include "exif/containers/FileKind.h"

namespace kadrum {
namespace {

// One row of dates.tsv, kept as text: result and hasExif hold "1" for true, and kind tells real
// files from hostile ones.
struct CorpusRow {
    std::string path;
    std::string kind;
    std::string result;
    std::string hasExif;
    std::string dateText;
};

// Undoes the table's backslash escapes. Backslash-t becomes a tab, and a backslash before any
// other character keeps that character, so a doubled backslash gives one. A lone backslash at the
// end is kept as it is.
std::string unescaped(const std::string& field) {
    std::string text;
    for (std::size_t i = 0; i < field.size(); ++i) {
        if (field[i] == '\\' && i + 1 < field.size()) {
            ++i;
            text.push_back(field[i] == 't' ? '\t' : field[i]);
        } else {
            text.push_back(field[i]);
        }
    }
    return text;
}

std::vector<CorpusRow> readRows(const std::string& tsvPath) {
    std::vector<CorpusRow> rows;
    for (const std::vector<std::string>& fields : ReadTableRows(tsvPath)) {
        // Rows with fewer than five fields are dropped without notice, and only the date text
        // field is unescaped.
        if (fields.size() >= 5) {
            rows.push_back({fields[0], fields[1], fields[2], fields[3], unescaped(fields[4])});
        }
    }
    return rows;
}

TEST(CorpusDates, FilesGiveTheirDateTexts) {
    const char* corpus = kadrum::testing::CorpusDirectory();
    // The test is skipped rather than failed when no corpus folder is set or its table is absent.
    if (corpus == nullptr || !std::ifstream(std::string(corpus) + "/dates.tsv")) {
        GTEST_SKIP() << "no corpus of camera files (KADRUM_CORPUS)";
    }
    const std::vector<CorpusRow> rows = readRows(std::string(corpus) + "/dates.tsv");
    ASSERT_FALSE(rows.empty());
    int checked = 0;
    int passed = 0;
    for (const CorpusRow& row : rows) {
        SCOPED_TRACE(row.path);
        TimgData reader(BuildEverything);
        const bool result = reader.ProcessFile(std::string(corpus) + "/" + row.path);
        // A failed read counts as no Exif and no date, so the row's expectations are compared
        // against false and empty.
        const bool hasExif = result && reader.HasExif();
        const std::string dateText = hasExif ? reader.ExifInfo->ExifDateText : std::string();
        // Hostile files are read in full before being passed over, and they are not counted in
        // checked.
        if (row.kind == "hostile") {
            continue;  // reading it must only end
        }
        ++checked;
        // A row counts as passed only when all three checks agree. The count is printed as a
        // summary; the EXPECTs decide the test.
        const bool same = result == (row.result == "1") && hasExif == (row.hasExif == "1") &&
                          dateText == row.dateText;
        EXPECT_EQ(result, row.result == "1");
        EXPECT_EQ(hasExif, row.hasExif == "1");
        EXPECT_EQ(dateText, row.dateText);
        passed += same ? 1 : 0;
    }
    std::cout << "corpus: " << passed << " of " << checked << " real rows agree\n";
}

// The first five letters of a make, in capitals, as the maker-note reader tells makes apart.
std::string makeKey(const std::string& make) {
    // substr takes fewer than five characters from a short make, and only ASCII lower-case letters
    // change, so "abcdefgh" gives "ABCDE".
    std::string key = make.substr(0, 5);
    for (char& c : key) {
        c = (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
    }
    return key;
}

TEST(CorpusDates, MakerNotesOfTheKnownMakesDecode) {
    const char* corpus = kadrum::testing::CorpusDirectory();
    if (corpus == nullptr || !std::ifstream(std::string(corpus) + "/dates.tsv")) {
        GTEST_SKIP() << "no corpus of camera files (KADRUM_CORPUS)";
    }
    // A note must be read exactly when its make key is one of these eight; the note of any other
    // make must stay unread.
    const std::set<std::string> known = {"NIKON", "OLYMP", "CASIO", "FUJIF",
                                         "CANON", "SEIKO", "SANYO", "MINOL"};
    std::map<std::string, int> decoded;
    for (const CorpusRow& row : readRows(std::string(corpus) + "/dates.tsv")) {
        // Only real rows that read successfully are checked, and files without a maker note are
        // passed over.
        if (row.kind != "real" || row.result != "1") {
            continue;
        }
        SCOPED_TRACE(row.path);
        TimgData reader(BuildEverything);
        ASSERT_TRUE(reader.ProcessFile(std::string(corpus) + "/" + row.path));
        if (!reader.HasExif() || !reader.ExifInfo || reader.ExifInfo->MakerNote.empty()) {
            continue;
        }
        const std::string key = makeKey(reader.ExifInfo->CameraMake);
        EXPECT_EQ(reader.ExifInfo->MakerNoteRead, known.contains(key));
        if (!reader.ExifInfo->MakerNoteRead) {
            continue;
        }
        // A read note proves itself by giving at least one tag whose source is the maker note.
        const bool anyTag = std::ranges::any_of(reader.ExifInfo->TagList, [](const TTagEntry& e) {
            return e.Source == TagSource::makerNote;
        });
        EXPECT_EQ(reader.StatusText, "<none>");
        // Some notes are of a later layout than their make's table or broken on purpose; each
        // make must still have notes that decode.
        decoded[key] += anyTag ? 1 : 0;
    }
    // decoded[make] creates a zero entry for a make that no note reached, so that make fails the
    // check.
    for (const std::string& make : known) {
        EXPECT_GT(decoded[make], 0) << make;
        std::cout << "maker notes decoded for " << make << ": " << decoded[make] << "\n";
    }
}

// The same bytes read from memory (as the fuzz targets read them) give what the file gives:
// every tag with its value, the traces and the failure, hostile files too.
TEST(CorpusDates, BytesInMemoryReadAsTheirFile) {
    const char* corpus = kadrum::testing::CorpusDirectory();
    if (corpus == nullptr || !std::ifstream(std::string(corpus) + "/dates.tsv")) {
        GTEST_SKIP() << "no corpus of camera files (KADRUM_CORPUS)";
    }
    // Joins each tag's name, text and raw bytes with '=', so that the two lists compare in order
    // as strings.
    const auto tagsOf = [](const TimgData& reader) {
        std::vector<std::string> tags;
        if (reader.ExifInfo) {
            for (const TTagEntry& entry : reader.ExifInfo->TagList) {
                tags.push_back(std::string(entry.Name) + "=" + entry.Text + "=" +
                               std::string(entry.Raw.begin(), entry.Raw.end()));
            }
        }
        return tags;
    };
    for (const CorpusRow& row : readRows(std::string(corpus) + "/dates.tsv")) {
        SCOPED_TRACE(row.path);
        const std::string path = std::string(corpus) + "/" + row.path;
        std::ifstream file(path, std::ios::binary);
        const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(file),
                                              std::istreambuf_iterator<char>()};
        TimgData ofFile(BuildEverything);
        TimgData ofBytes(BuildEverything);
        // The memory read gets the kind that fileKindOf derives from the row's path, the same path
        // the file read opens.
        EXPECT_EQ(ofFile.ProcessFile(path), ofBytes.ProcessBytes(bytes, fileKindOf(row.path)));
        EXPECT_EQ(ofFile.StatusText, ofBytes.StatusText);
        EXPECT_EQ(ofFile.FailureText, ofBytes.FailureText);
        // An ASSERT here ends the whole test at the first row where only one side has Exif
        // information, because the comparisons below dereference both pointers.
        ASSERT_EQ(ofFile.ExifInfo != nullptr, ofBytes.ExifInfo != nullptr);
        if (ofFile.ExifInfo) {
            EXPECT_EQ(ofFile.ExifInfo->ExifDateText, ofBytes.ExifInfo->ExifDateText);
            EXPECT_EQ(ofFile.ExifInfo->TraceText, ofBytes.ExifInfo->TraceText);
            EXPECT_EQ(ofFile.ExifInfo->MakerTraceText, ofBytes.ExifInfo->MakerTraceText);
        }
        EXPECT_EQ(tagsOf(ofFile), tagsOf(ofBytes));
    }
}

}  // namespace
}  // namespace kadrum
