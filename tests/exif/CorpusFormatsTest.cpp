// Checks the reader against real files of the container and raw kinds: /work/shared/corpus
// (KADRUM_CORPUS) holds them in formats/ with formats.tsv, the date text of every file.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "CorpusTable.h"
#include "TempDir.h"
#include "common/Corpus.h"
#include "common/ScopedTimeZone.h"
#include "exif/ImgData.h"

namespace kadrum {
namespace {

struct FormatRow {
    std::string path;
    std::string kind;
    std::string dateText;
};

std::vector<FormatRow> readRows(const std::string& tsvPath) {
    std::vector<FormatRow> rows;
    for (const std::vector<std::string>& fields : ReadTableRows(tsvPath)) {
        if (fields.size() >= 3) {
            rows.push_back({fields[0], fields[1], fields[2]});
        }
    }
    return rows;
}

// The corpus folder, or empty when it is absent.
std::string corpusWithFormats() {
    const char* corpus = kadrum::testing::CorpusDirectory();
    if (corpus == nullptr || !std::ifstream(std::string(corpus) + "/formats.tsv")) {
        return {};
    }
    return corpus;
}

std::string dateTextOf(const std::string& path) {
    TimgData reader(BuildEverything);
    const bool result = reader.ProcessFile(path);
    return result && reader.HasExif() ? reader.ExifInfo->ExifDateText : std::string();
}

TEST(CorpusFormats, FilesGiveTheirDateTexts) {
    const std::string corpus = corpusWithFormats();
    if (corpus.empty()) {
        GTEST_SKIP() << "no corpus of camera files (KADRUM_CORPUS)";
    }
    // The clips' movie header times are UTC; their date texts hold in that zone.
    const test::ScopedTimeZone utc("UTC");
    const std::vector<FormatRow> rows = readRows(corpus + "/formats.tsv");
    ASSERT_FALSE(rows.empty());
    int checked = 0;
    int passed = 0;
    for (const FormatRow& row : rows) {
        SCOPED_TRACE(row.path);
        const std::string dateText = dateTextOf(corpus + "/" + row.path);
        if (row.kind == "hostile") {
            continue;  // reading it must only end
        }
        ++checked;
        EXPECT_EQ(dateText, row.dateText);
        passed += dateText == row.dateText ? 1 : 0;
    }
    std::cout << "formats corpus: " << passed << " of " << checked << " real rows agree\n";
}

TEST(CorpusFormats, ACr2ReadsUnderTheNamesOfOtherRawFormats) {
    const std::string corpus = corpusWithFormats();
    const std::string cr2 = corpus + "/formats/exiftool-t/CanonRaw.cr2";
    if (corpus.empty() || !std::filesystem::exists(cr2)) {
        GTEST_SKIP() << "no corpus of camera files (KADRUM_CORPUS)";
    }
    const testing::TempDir dir;
    for (const char* name : {"photo.ARW", "photo.PEF", "photo.SRW", "photo.NRW"}) {
        SCOPED_TRACE(name);
        const std::string copy = dir / name;
        std::filesystem::copy_file(cr2, copy);
        EXPECT_EQ(dateTextOf(copy), "2005:08:03 18:59:18");
    }
}

}  // namespace
}  // namespace kadrum
