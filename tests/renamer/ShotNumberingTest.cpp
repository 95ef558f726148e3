/*
 * Tests how rows are grouped into shots and numbered when the one-per-shot option is on. Each case
 * builds a file list, replays the user's row moves, takes a RunInputs snapshot and renders every
 * row's target name with an empty template, so each name shows only the number and the extension
 * below /out. The cases cover how directory, base name, letter case and .xmp sidecars decide a
 * shot. They also cover which row dates a shot, what ShotExtensionOf keeps, and the start number
 * left for the next run. The same cases run again without the option, where every row counts on
 * its own.
 */
#include "renamer/ShotNumbering.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "datetime/DateTime.h"
#include "photolist/FileList.h"
#include "renamer/RunInputs.h"
#include "renamer/TargetNames.h"

namespace kadrum {
namespace {

// One MoveSelected call: the listed row indices are moved so that they stand at the given
// position.
struct Move {
    std::vector<int> rows;  // moved as the user moves selected rows
    int position = 0;
};

// One numbering scenario: the files in the order they are added, the moves replayed after that,
// the start number text, and the expected names and next start number.
struct Case {
    std::string what;
    std::vector<std::string> files;  // in the order they are added
    std::vector<Move> moves;
    std::string start;
    std::vector<std::string> names;  // per row in list order, below /out
    std::string next;                // the start number after the run
};

// Builds the list from the case's files, all dated 2006-01-01, and replays the moves in order. It
// then snapshots the list with an empty template and target /out, so the rendered names carry no
// date part.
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
                                .onePerShot = onePerShot,
                                .backupDirectoryText = {},
                                .verifyCopies = true});
}

// Renders each row's target name and strips the "/out/" prefix; with an empty template what
// remains is the zero-padded number and the kept extension, for example "001.CR3".
std::vector<std::string> NamesOf(const RunInputs& inputs) {
    std::vector<std::string> names;
    const LocaleDateSettings locale;
    for (int row = 0; row < static_cast<int>(inputs.rows.size()); ++row) {
        names.push_back(TargetFileName(inputs, row, locale).substr(std::string("/out/").size()));
    }
    return names;
}

TEST(OnePerShot, FilesOfOneShotShareTheNumberTakenWhereTheShotFirstStands) {
    // A shot is one directory and one base name compared without regard to case, Cyrillic
    // included, and its number is where it first stands in the list, counted from the start
    // number. A file whose extension, compared with case, is already in its shot joins the first
    // later shot without that extension. A sidecar "X.ext.xmp" goes with the file whose extension
    // matches it exactly.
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
        {"sidecars of the raw file and of the JPEG join their shot, keeping both extensions",
         {"/in/IMG_0001.CR3", "/in/IMG_0001.CR3.xmp", "/in/IMG_0001.JPG", "/in/IMG_0001.JPG.xmp",
          "/in/IMG_0002.JPG"},
         {},
         "1",
         {"001.CR3", "001.CR3.xmp", "001.JPG", "001.JPG.xmp", "002.JPG"},
         "3"},
        {"a sidecar before its file, beside a plain sidecar",
         {"/in/IMG_1.CR3.xmp", "/in/IMG_1.xmp", "/in/IMG_1.CR3", "/in/IMG_2.CR3.xmp"},
         {},
         "1",
         {"001.CR3.xmp", "001.xmp", "001.CR3", "002.CR3.xmp"},
         "3"},
        {"sidecar names and extensions compared without regard to case",
         {"/in/IMG_1.CR3", "/in/img_1.cr3.XMP", "/in/IMG_1.CR3.xmp", "/in/IMG_1.Cr3.Xmp"},
         {},
         "1",
         {"001.CR3", "001.cr3.XMP", "002.CR3.xmp", "003.Cr3.Xmp"},
         "4"},
        {"a sidecar goes with its very file when two files differ only in case",
         {"/in/IMG_1.jpg", "/in/IMG_1.JPG", "/in/IMG_1.JPG.xmp", "/in/IMG_1.jpg.xmp"},
         {},
         "1",
         {"001.jpg", "002.JPG", "002.JPG.xmp", "001.jpg.xmp"},
         "3"},
        {"a file goes with its very sidecar when two files differ only in case",
         {"/in/IMG_1.JPG.xmp", "/in/IMG_1.jpg.xmp", "/in/IMG_1.jpg", "/in/IMG_1.JPG"},
         {},
         "1",
         {"001.JPG.xmp", "002.jpg.xmp", "002.jpg", "001.JPG"},
         "3"},
        {"only .xmp makes a double extension, and only in the file's directory",
         {"/in/IMG_1.CR3", "/in/IMG_1.CR3.jpg", "/other/IMG_1.CR3.xmp"},
         {},
         "1",
         {"001.CR3", "002.jpg", "003.CR3.xmp"},
         "4"},
        {"the count goes on from the start number, and the next run after it",
         {"/in/a.CR3", "/in/a.JPG", "/in/b.JPG", "/in/c.CR3", "/in/c.JPG"},
         {},
         "998",
         {"998.CR3", "998.JPG", "999.JPG", "1000.CR3", "1000.JPG"},
         "1001"},
    };
    // In the moved-rows case, the final order is IMG_3.JPG, IMG_1.CR3, IMG_2.CR3, IMG_1.JPG,
    // IMG_2.JPG. IMG_3 is numbered 001 because it now stands first, IMG_1 gets 002 and IMG_2 gets
    // 003, and the split rows take their shot's number. The next start number is 1 plus the three
    // shots, which is 4.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const RunInputs inputs = InputsOf(c, true);
        EXPECT_EQ(NamesOf(inputs), c.names);
        EXPECT_EQ(NextStartNumberText(inputs), c.next);
        // Without the option every row has a number of its own.
        const RunInputs each = InputsOf(c, false);
        EXPECT_TRUE(each.numbers.empty());
        // Without the option the next start number counts rows, not shots: "998" with five files
        // gives "1003", while one per shot gives "1001" for its three shots.
        EXPECT_EQ(NextStartNumberText(each),
                  std::to_string(std::stoi(c.start) + static_cast<int>(c.files.size())));
    }
}

// Without the option only the last extension is kept, so IMG_0001.CR3.xmp becomes "003.xmp",
// although ShotExtensionOf would give ".CR3.xmp".
TEST(OnePerShot, WithoutTheOptionEveryRowHasItsOwnNumberAndItsLastExtension) {
    const Case pair{
        "", {"/in/IMG_0001.CR3", "/in/IMG_0001.JPG", "/in/IMG_0001.CR3.xmp"}, {}, "1", {}, ""};
    EXPECT_EQ(NamesOf(InputsOf(pair, false)),
              (std::vector<std::string>{"001.CR3", "002.JPG", "003.xmp"}));
}

// One row of a dating case; a shot time of 0 stands for none, and offset becomes the row's
// TimeOffset.
struct DatedFile {
    std::string name;
    TDateTime fileTime = 0;
    TDateTime shotTime = 0;  // 0: none
    TDateTime offset = 0;
};

struct DatingCase {
    std::string what;
    std::vector<DatedFile> files;  // in list order
    bool useShotTime = true;
    std::vector<std::string> names;  // per row, below /out
};

// A raw file whose shot time the program cannot read, or an undated sidecar, must not part from
// its JPEG by name because it stands first.
TEST(OnePerShot, AShotIsDatedByItsFirstShotTimeElseByItsFirstRowsFileTime) {
    const TDateTime copied = EncodeDate(2024, 5, 1);
    const TDateTime shot = EncodeDate(2014, 3, 5);
    const TDateTime lateShot = EncodeDate(2014, 3, 5) + EncodeTime(23, 50, 0, 0);
    const TDateTime twentyMinutes = EncodeTime(0, 20, 0, 0);
    // In the offset case the raw file has no shot time, so the JPEG dates the shot: 23:50 on
    // 2014-03-05 plus its own 20 minutes gives 2014-03-06 for both rows, and the raw row's minus
    // 20 minutes plays no part. When no row has a shot time, the first row's file time 2024-05-01
    // minus its 20 minutes gives 2024-04-30.
    const DatingCase cases[] = {
        {"the raw file first by name, only the JPEG dated",
         {{"/in/IMG_0001.CR3", copied}, {"/in/IMG_0001.JPG", copied, shot}},
         true,
         {"2014-03-05_001.CR3", "2014-03-05_001.JPG"}},
        {"an undated sidecar first, then an undated raw file",
         {{"/in/IMG_0001.xmp", copied},
          {"/in/IMG_0001.CR3", copied + 1},
          {"/in/IMG_0002.JPG", copied, EncodeDate(2014, 3, 6)},
          {"/in/IMG_0001.JPG", copied + 2, shot}},
         true,
         {"2014-03-05_001.xmp", "2014-03-05_001.CR3", "2014-03-06_002.JPG", "2014-03-05_001.JPG"}},
        {"the first shot time in list order, not the earliest",
         {{"/in/IMG_0001.CR3", copied},
          {"/in/IMG_0001.JPG", copied, EncodeDate(2014, 3, 7)},
          {"/in/IMG_0001.CR3.xmp", copied, shot}},
         true,
         {"2014-03-07_001.CR3", "2014-03-07_001.JPG", "2014-03-07_001.CR3.xmp"}},
        {"no shot time at all: the first row's file time",
         {{"/in/IMG_0001.JPG", EncodeDate(2024, 5, 3)}, {"/in/IMG_0001.CR3", copied}},
         true,
         {"2024-05-03_001.JPG", "2024-05-03_001.CR3"}},
        {"file times chosen: the first row's file time, a later shot time aside",
         {{"/in/IMG_0001.CR3", copied}, {"/in/IMG_0001.JPG", EncodeDate(2024, 5, 3), shot}},
         false,
         {"2024-05-01_001.CR3", "2024-05-01_001.JPG"}},
        {"the dating row's offset applies to its shot time",
         {{"/in/IMG_0001.CR3", copied, 0, -twentyMinutes},
          {"/in/IMG_0001.JPG", copied, lateShot, twentyMinutes}},
         true,
         {"2014-03-06_001.CR3", "2014-03-06_001.JPG"}},
        {"the first row's offset applies to its file time",
         {{"/in/IMG_0001.CR3", copied, 0, -twentyMinutes}, {"/in/IMG_0001.JPG", copied}},
         true,
         {"2024-04-30_001.CR3", "2024-04-30_001.JPG"}},
    };
    const LocaleDateSettings locale;
    for (const DatingCase& c : cases) {
        SCOPED_TRACE(c.what);
        // The inputs are built by hand instead of through a list, so each row's times and offset
        // can be set directly; numbers is then filled from NumberShots for the chosen time.
        RunInputs inputs;
        inputs.targetDirectoryText = "/out";
        inputs.templateText = "yyyy-mm-dd_";
        inputs.startNumberText = "1";
        inputs.useShotTime = c.useShotTime;
        for (const DatedFile& file : c.files) {
            inputs.rows.push_back(TFileInfo{.FileName = file.name,
                                            .FileTime = file.fileTime,
                                            .ShotTime = file.shotTime,
                                            .TimeOffset = file.offset});
        }
        inputs.numbers = NumberShots(inputs.rows, c.useShotTime);
        std::vector<std::string> names;
        for (int row = 0; row < static_cast<int>(inputs.rows.size()); ++row) {
            names.push_back(
                TargetFileName(inputs, row, locale).substr(std::string("/out/").size()));
        }
        EXPECT_EQ(names, c.names);
    }
}

// Rows 0 and 2 are IMG_1, one shot at place 0. With shot times its date row is 2, the first of its
// rows that has a shot time; with file times it is 0, the shot's first row. IMG_2 stands at place
// 1 and is dated by its own row.
TEST(OnePerShot, TheDateRowIsOneForAllTheRowsOfAShot) {
    const std::vector<TFileInfo> rows = {
        TFileInfo{.FileName = "/in/IMG_1.CR3"},
        TFileInfo{.FileName = "/in/IMG_2.JPG", .ShotTime = EncodeDate(2006, 1, 3)},
        TFileInfo{.FileName = "/in/IMG_1.JPG", .ShotTime = EncodeDate(2006, 1, 2)},
    };
    EXPECT_EQ(NumberShots(rows, true), (std::vector<RowNumber>{{.place = 0, .dateRow = 2},
                                                               {.place = 1, .dateRow = 1},
                                                               {.place = 0, .dateRow = 2}}));
    EXPECT_EQ(NumberShots(rows, false), (std::vector<RowNumber>{{.place = 0, .dateRow = 0},
                                                                {.place = 1, .dateRow = 1},
                                                                {.place = 0, .dateRow = 0}}));
}

// Only a last extension of .xmp, in any case, pulls in the one before it, and ".xmpx" does not. A
// dot in a directory name is never an extension, and a name without a dot gives an empty
// extension. A name that is only ".CR3.xmp" still keeps both parts.
TEST(ShotExtensionOf, KeepsBothExtensionsOfAnXmpSidecarOnly) {
    const std::pair<std::string, std::string> cases[] = {
        {"/in/IMG_1.CR3.xmp", ".CR3.xmp"}, {"/in/IMG_1.cr3.XMP", ".cr3.XMP"},
        {"/in/IMG_1.JPG.Xmp", ".JPG.Xmp"}, {"/in/IMG_1.xmp", ".xmp"},
        {"/in/IMG_1.CR3.jpg", ".jpg"},     {"/in/IMG_1.CR3.xmpx", ".xmpx"},
        {"/in.d/IMG_1.xmp", ".xmp"},       {"/in/.CR3.xmp", ".CR3.xmp"},
        {"/in/IMG_1.CR3", ".CR3"},         {"/in/README", ""},
    };
    for (const auto& [path, extension] : cases) {
        SCOPED_TRACE(path);
        EXPECT_EQ(ShotExtensionOf(path), extension);
    }
}

TEST(OnePerShot, AnEmptyListUsesNoNumber) {
    // An empty row list gives no row numbers, and NumbersUsed counts zero of them.
    EXPECT_TRUE(NumberShots({}, true).empty());
    EXPECT_EQ(NumbersUsed({}), 0U);
}

}  // namespace
}  // namespace kadrum
