/*
 * Checks that MakeRunInputs takes a snapshot of a file list and of the run's settings. The rows
 * come out in the list's current order after a move, and each setting text passes through
 * unchanged. Later changes to the list, such as an offset or a clear, do not reach the snapshot.
 * An empty list gives no rows, while its settings still pass through.
 */
#include "renamer/RunInputs.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "datetime/DateTime.h"
#include "photolist/FileList.h"

namespace kadrum {
namespace {

// Collects each row's file name in row order, so that one expectation can compare the whole order.
std::vector<std::string> FileNames(const RunInputs& inputs) {
    std::vector<std::string> names;
    for (const TFileInfo& record : inputs.rows) {
        names.push_back(record.FileName);
    }
    return names;
}

TEST(MakeRunInputs, CopiesTheRecordsInListOrderWithTheSettings) {
    TFileList list;
    for (const char* name : {"/in/a.jpg", "/in/b.jpg", "/in/c.jpg"}) {
        ASSERT_TRUE(
            list.AppendRecord(TFileInfo{.FileName = name, .FileTime = EncodeDate(2006, 1, 1)}));
    }
    // The rows' order, not the order in which the records were added.
    list.MoveSelected(0, std::vector<int>{2});

    // The start number text keeps its leading blank: the snapshot holds the text as typed,
    // unparsed.
    const RunInputs inputs = MakeRunInputs(list, {.templateText = "yyyy\\",
                                                  .useShotTime = true,
                                                  .startNumberText = " 7",
                                                  .targetDirectoryText = "/out/",
                                                  .baseDirectory = {},
                                                  .homeDirectory = {},
                                                  .onePerShot = false,
                                                  .backupDirectoryText = "/backup",
                                                  .verifyCopies = false});

    EXPECT_EQ(FileNames(inputs), (std::vector<std::string>{"/in/c.jpg", "/in/a.jpg", "/in/b.jpg"}));
    EXPECT_EQ(inputs.templateText, "yyyy\\");
    EXPECT_TRUE(inputs.useShotTime);
    EXPECT_EQ(inputs.startNumberText, " 7");
    EXPECT_EQ(inputs.targetDirectoryText, "/out/");
    EXPECT_EQ(inputs.backupDirectoryText, "/backup");
    EXPECT_FALSE(inputs.verifyCopies);

    // A snapshot: later changes of the list do not reach it.
    list.SetTimeOffset(std::vector<int>{0}, EncodeTime(1, 0, 0, 0));
    list.Clear();
    EXPECT_EQ(FileNames(inputs), (std::vector<std::string>{"/in/c.jpg", "/in/a.jpg", "/in/b.jpg"}));
    EXPECT_EQ(inputs.rows[0].TimeOffset, 0);
}

TEST(MakeRunInputs, AnEmptyListGivesNoRows) {
    const TFileList list;
    const RunInputs inputs = MakeRunInputs(list, {.templateText = "dd_",
                                                  .useShotTime = false,
                                                  .startNumberText = "1",
                                                  .targetDirectoryText = "/out",
                                                  .baseDirectory = {},
                                                  .homeDirectory = {},
                                                  .onePerShot = false,
                                                  .backupDirectoryText = {},
                                                  .verifyCopies = true});
    EXPECT_TRUE(inputs.rows.empty());
    EXPECT_EQ(inputs.templateText, "dd_");
    EXPECT_EQ(inputs.startNumberText, "1");
}

}  // namespace
}  // namespace kadrum
