// Checks the reader against real camera files: /work/shared/corpus (KADRUM_CORPUS) holds them
// with dates.tsv, the expected result, HasExif and date text of every file.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "exif/FileKind.h"
#include "exif/ImgData.h"

namespace kadrum {
namespace {

struct CorpusRow {
    std::string path;
    std::string kind;
    std::string result;
    std::string hasExif;
    std::string dateText;
};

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
    std::ifstream in(tsvPath);
    std::vector<CorpusRow> rows;
    std::string line;
    std::getline(in, line);  // the header
    while (std::getline(in, line)) {
        std::vector<std::string> fields;
        std::size_t start = 0;
        for (std::size_t tab = line.find('\t'); tab != std::string::npos;
             tab = line.find('\t', start)) {
            fields.push_back(line.substr(start, tab - start));
            start = tab + 1;
        }
        fields.push_back(line.substr(start));
        if (fields.size() >= 5) {
            rows.push_back({fields[0], fields[1], fields[2], fields[3], unescaped(fields[4])});
        }
    }
    return rows;
}

TEST(CorpusDates, JpegFilesGiveTheirDateTexts) {
    const char* corpus = std::getenv("KADRUM_CORPUS");
    if (corpus == nullptr || !std::ifstream(std::string(corpus) + "/dates.tsv")) {
        GTEST_SKIP() << "no corpus of camera files (KADRUM_CORPUS)";
    }
    const std::vector<CorpusRow> rows = readRows(std::string(corpus) + "/dates.tsv");
    ASSERT_FALSE(rows.empty());
    int checked = 0;
    int passed = 0;
    for (const CorpusRow& row : rows) {
        if (fileKindOf(row.path) == FileKind::tiff) {
            continue;  // TIFF-family files have a reader of their own
        }
        SCOPED_TRACE(row.path);
        TimgData reader(BuildEverything);
        const bool result = reader.ProcessFile(std::string(corpus) + "/" + row.path);
        const bool hasExif = result && reader.HasExif();
        const std::string dateText = hasExif ? reader.ExifInfo->ExifDateText : std::string();
        if (row.kind == "hostile") {
            continue;  // reading it must only end
        }
        ++checked;
        const bool same = result == (row.result == "1") && hasExif == (row.hasExif == "1") &&
                          dateText == row.dateText;
        EXPECT_EQ(result, row.result == "1");
        EXPECT_EQ(hasExif, row.hasExif == "1");
        EXPECT_EQ(dateText, row.dateText);
        passed += same ? 1 : 0;
    }
    std::cout << "corpus: " << passed << " of " << checked << " real JPEG rows agree\n";
}

}  // namespace
}  // namespace kadrum
