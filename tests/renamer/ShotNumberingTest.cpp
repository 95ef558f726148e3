#include "renamer/ShotNumbering.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "datetime/DateTime.h"
#include "photolist/FileList.h"
#include "renamer/RunInputs.h"
#include "renamer/TargetNames.h"

namespace kadrum {
namespace {

struct Move {
    std::vector<int> rows;  // moved as the user moves selected rows
    int position = 0;
};

struct Case {
    std::string what;
    std::vector<std::string> files;  // in the order they are added
    std::vector<Move> moves;
    std::string start;
    std::vector<std::string> names;  // per row in list order, below /out
    std::string next;                // the start number after the run
};

RunInputs InputsOf(const Case& c, bool onePerShot) {
    TFileList list;
    for (const std::string& file : c.files) {
        EXPECT_TRUE(
            list.AppendRecord(TFileInfo{.FileName = file, .FileTime = EncodeDate(2006, 1, 1)}));
    }
    for (const Move& move : c.moves) {
        list.MoveSelected(move.position, move.rows);
    }
    return MakeRunInputs(list, {.templateText = "",
                                .useShotTime = false,
                                .startNumberText = c.start,
                                .targetDirectoryText = "/out",
                                .baseDirectory = {},
                                .homeDirectory = {},
                                .onePerShot = onePerShot});
}

std::vector<std::string> NamesOf(const RunInputs& inputs) {
    std::vector<std::string> names;
    const LocaleDateSettings locale;
    for (int row = 0; row < static_cast<int>(inputs.rows.size()); ++row) {
        names.push_back(TargetFileName(inputs, row, locale).substr(std::string("/out/").size()));
    }
    return names;
}

TEST(OnePerShot, FilesOfOneShotShareTheNumberTakenWhereTheShotFirstStands) {
    const Case cases[] = {
        {"raw and JPEG pairs",
         {"/in/IMG_0001.CR3", "/in/IMG_0001.JPG", "/in/IMG_0002.CR3", "/in/IMG_0002.JPG"},
         {},
         "1",
         {"001.CR3", "001.JPG", "002.CR3", "002.JPG"},
         "3"},
        {"a triple with a sidecar, then a single",
         {"/in/IMG_0001.CR3", "/in/IMG_0001.JPG", "/in/IMG_0001.xmp", "/in/IMG_0002.JPG"},
         {},
         "1",
         {"001.CR3", "001.JPG", "001.xmp", "002.JPG"},
         "3"},
        {"one name in two directories is two shots",
         {"/card1/IMG_0001.JPG", "/card2/IMG_0001.JPG", "/card1/IMG_0001.CR3",
          "/card2/IMG_0001.CR3"},
         {},
         "1",
         {"001.JPG", "002.JPG", "001.CR3", "002.CR3"},
         "3"},
        {"extensions that differ only in case are two shots",
         {"/in/IMG_1.jpg", "/in/IMG_1.JPG"},
         {},
         "1",
         {"001.jpg", "002.JPG"},
         "3"},
        {"names are compared without regard to case, Cyrillic too",
         {"/in/img_1.JPG", "/in/IMG_1.cr3", "/in/Снимок.JPG", "/in/СНИМОК.xmp", "/in/снимок"},
         {},
         "1",
         {"001.JPG", "001.cr3", "002.JPG", "002.xmp", "002"},
         "3"},
        {"a file whose extension its shot has joins the first later shot without it",
         {"/in/IMG_1.jpg", "/in/IMG_1.JPG", "/in/IMG_1.cr3", "/in/IMG_1.CR3"},
         {},
         "1",
         {"001.jpg", "002.JPG", "001.cr3", "002.CR3"},
         "3"},
        {"rows the user moved apart keep their places and their shot's number",
         {"/in/IMG_1.CR3", "/in/IMG_1.JPG", "/in/IMG_2.CR3", "/in/IMG_2.JPG", "/in/IMG_3.JPG"},
         // IMG_1.JPG after IMG_2.CR3, then IMG_3.JPG to the front.
         {{{1}, 3}, {{4}, 0}},
         "1",
         {"001.JPG", "002.CR3", "003.CR3", "002.JPG", "003.JPG"},
         "4"},
        {"the count goes on from the start number, and the next run after it",
         {"/in/a.CR3", "/in/a.JPG", "/in/b.JPG", "/in/c.CR3", "/in/c.JPG"},
         {},
         "998",
         {"998.CR3", "998.JPG", "999.JPG", "1000.CR3", "1000.JPG"},
         "1001"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const RunInputs inputs = InputsOf(c, true);
        EXPECT_EQ(NamesOf(inputs), c.names);
        EXPECT_EQ(NextStartNumberText(inputs), c.next);
        // Without the option every row has a number of its own.
        const RunInputs each = InputsOf(c, false);
        EXPECT_TRUE(each.numbers.empty());
        EXPECT_EQ(NextStartNumberText(each),
                  std::to_string(std::stoi(c.start) + static_cast<int>(c.files.size())));
    }
}

TEST(OnePerShot, WithoutTheOptionEveryRowHasItsOwnNumber) {
    const Case pair{"", {"/in/IMG_0001.CR3", "/in/IMG_0001.JPG"}, {}, "1", {}, ""};
    EXPECT_EQ(NamesOf(InputsOf(pair, false)), (std::vector<std::string>{"001.CR3", "002.JPG"}));
}

// A raw file whose shot time the program cannot read would otherwise be dated by its file time
// and part from its JPEG by name.
TEST(OnePerShot, TheFilesOfAShotAreDatedAsItsFirstRow) {
    RunInputs inputs;
    inputs.targetDirectoryText = "/out";
    inputs.templateText = "yyyy-mm-dd_";
    inputs.startNumberText = "1";
    inputs.useShotTime = true;
    inputs.rows = {
        TFileInfo{.FileName = "/in/IMG_1.JPG",
                  .FileTime = EncodeDate(2024, 5, 1),
                  .ShotTime = EncodeDate(2006, 1, 2)},
        TFileInfo{.FileName = "/in/IMG_2.JPG",
                  .FileTime = EncodeDate(2024, 5, 1),
                  .ShotTime = EncodeDate(2006, 1, 3)},
        TFileInfo{.FileName = "/in/IMG_1.CR3", .FileTime = EncodeDate(2024, 5, 1)},
    };
    inputs.numbers = NumberShots(inputs.rows);
    EXPECT_EQ(inputs.numbers, (std::vector<RowNumber>{{.place = 0, .firstRow = 0},
                                                      {.place = 1, .firstRow = 1},
                                                      {.place = 0, .firstRow = 0}}));
    const LocaleDateSettings locale;
    EXPECT_EQ(TargetFileName(inputs, 0, locale), "/out/2006-01-02_001.JPG");
    EXPECT_EQ(TargetFileName(inputs, 1, locale), "/out/2006-01-03_002.JPG");
    EXPECT_EQ(TargetFileName(inputs, 2, locale), "/out/2006-01-02_001.CR3");
}

TEST(OnePerShot, AnEmptyListUsesNoNumber) {
    EXPECT_TRUE(NumberShots({}).empty());
    EXPECT_EQ(NumbersUsed({}), 0U);
}

}  // namespace
}  // namespace kadrum
