/*
 * Tests the photo list: batches are opened, filled and closed to append rows, and rows can then be
 * re-sorted, moved, deleted, cleared or shifted in time. Each batch is sorted on its own by shot
 * time, falling back to file time, and is placed after the rows already shown. A row keeps the
 * date and time texts made in the locale that was current when the row was made. A path, or
 * another path to the same file, is refused once the list holds it. The fixture sets a fixed
 * dotted 24-hour locale before each test and restores the saved one afterwards.
 */
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "PhotoListFixture.h"
#include "base/Exception.h"
#include "common/TempDir.h"
#include "datetime/DateTime.h"
#include "datetime/LocaleDateSettings.h"
#include "photolist/FileList.h"

namespace kadrum::testing {
namespace {

using ::testing::ElementsAre;

const TDateTime kDay = EncodeDate(2006, 1, 1);

// Equal sort keys inside a batch put the last added record first, so adding p, q, r shows r, q, p.
TEST_F(PhotoListTest, EqualTimesAppearInReverseAddOrder) {
    AddBatch({Photo("/d/p.jpg", kDay), Photo("/d/q.jpg", kDay), Photo("/d/r.jpg", kDay)});
    EXPECT_THAT(Captions(m_list), ElementsAre("r.jpg", "q.jpg", "p.jpg"));
}

TEST_F(PhotoListTest, BatchOrdersByShotTimeElseFileTime) {
    const TDateTime jan2 = EncodeDate(2006, 1, 2);
    AddBatch({Photo("/d/shot.jpg", kDay + 5, jan2), Photo("/d/clip.mov", kDay)});
    EXPECT_THAT(Captions(m_list), ElementsAre("clip.mov", "shot.jpg"));

    // A shot time of zero counts as earliest when sorting by shot time, so clip.mov stays on top.
    m_list.SortList(SortKind::ByShotTime);
    EXPECT_THAT(Captions(m_list), ElementsAre("clip.mov", "shot.jpg"))
        << "no shot time sorts first";
    m_list.SortList(SortKind::ByFileTime);
    EXPECT_THAT(Captions(m_list), ElementsAre("clip.mov", "shot.jpg"));
}

// Sorting happens only inside a batch, so early.jpg from the second batch stays below late.jpg.
TEST_F(PhotoListTest, NewBatchRowsFollowExistingRows) {
    AddBatch({Photo("/d/late.jpg", kDay + 10)});
    AddBatch({Photo("/d/early.jpg", kDay)});
    EXPECT_THAT(Captions(m_list), ElementsAre("late.jpg", "early.jpg"));
    EXPECT_EQ(m_list.Count(), 2);
}

TEST_F(PhotoListTest, RowTextsAreMadeFromTheRecord) {
    // The Directory text keeps its trailing slash, so /x.mov gives "/". A file time at midnight
    // shows only the date, and a missing shot time shows as empty text.
    AddBatch({Photo("/home/u/Фото/IMG_1.JPG", kDay + 0.5, kDay + 0.25), Photo("/x.mov", kDay)});
    const TFileRow clip = m_list.Row(0);
    EXPECT_EQ(clip.Caption(), "x.mov");
    EXPECT_EQ(clip.Directory(), "/");
    EXPECT_EQ(clip.ShotTimeText(), "");
    EXPECT_EQ(clip.FileTimeText(), "01.01.2006");

    const TFileRow photo = m_list.Row(1);
    EXPECT_EQ(photo.Caption(), "IMG_1.JPG");
    EXPECT_EQ(photo.Directory(), "/home/u/Фото/");
    // The shot time kDay + 0.25 becomes 6:00:00 because the pattern h:mm:ss has no leading zero
    // for the hour.
    EXPECT_EQ(photo.ShotTimeText(), "01.01.2006 6:00:00");
    EXPECT_EQ(photo.FileTimeText(), "01.01.2006 12:00:00");
    // The row points at its record inside Records(), not at a copy.
    EXPECT_EQ(photo.Record, &m_list.Records()[1]);
}

TEST_F(PhotoListTest, RowTextsKeepTheLocaleInForceWhenTheRowWasMade) {
    LocaleDateSettings dashed = *FixedLocale();
    dashed.dateSeparator = "-";
    // The output 2006-01-01 shows that each slash in the date pattern is printed as the date
    // separator.
    dashed.shortDatePattern = "yyyy/mm/dd";
    AddBatch({Photo("/d/a.jpg", kDay + 0.5, kDay + 0.25)});
    // a.jpg's row was made before this call, so it keeps its dotted texts. Rows b and c get dashed
    // texts.
    SetCurrentLocaleDateSettings(std::make_shared<const LocaleDateSettings>(dashed));
    AddBatch({Photo("/d/b.jpg", kDay + 0.5, kDay + 0.5), Photo("/d/c.jpg", kDay + 1)});
    ASSERT_THAT(Captions(m_list), ElementsAre("a.jpg", "b.jpg", "c.jpg"));
    EXPECT_EQ(m_list.Row(0).ShotTimeText(), "01.01.2006 6:00:00");
    EXPECT_EQ(m_list.Row(0).FileTimeText(), "01.01.2006 12:00:00");
    EXPECT_EQ(m_list.Row(1).ShotTimeText(), "2006-01-01 12:00:00");

    // Reordering and deleting other rows keep each row's texts.
    m_list.MoveSelected(3, std::vector<int>{0});
    m_list.DeleteRow(0);
    ASSERT_THAT(Captions(m_list), ElementsAre("c.jpg", "a.jpg"));
    // c.jpg's file time kDay + 1 is midnight on 2 January, so only the date shows.
    EXPECT_EQ(m_list.Row(0).FileTimeText(), "2006-01-02");
    EXPECT_EQ(m_list.Row(1).FileTimeText(), "01.01.2006 12:00:00");

    // A new offset makes the row's texts anew, in the locale of now.
    m_list.SetTimeOffset(std::vector<int>{1}, EncodeTime(1, 0, 0, 0));
    EXPECT_EQ(m_list.Row(1).ShotTimeText(), "2006-01-01 7:00:00");
    EXPECT_EQ(m_list.Row(1).FileTimeText(), "2006-01-01 13:00:00");
}

TEST_F(PhotoListTest, TheSamePathIsRefusedSilently) {
    // A duplicate path inside one batch is dropped, and so is one added in a later batch or
    // through AppendRecord, which returns false.
    AddBatch({Photo("/a/x.jpg", kDay), Photo("/a/x.jpg", kDay + 1)});
    EXPECT_EQ(m_list.Count(), 1);
    EXPECT_EQ(m_list.RecordOf(0).FileTime, kDay) << "the first added of a batch stays";

    AddBatch({Photo("/a/x.jpg", kDay + 2)});
    EXPECT_EQ(m_list.Count(), 1);
    EXPECT_FALSE(m_list.AppendRecord(Photo("/a/x.jpg", kDay)));
}

TEST_F(PhotoListTest, PathsDifferingOnlyInCaseAreTwoPhotos) {
    // Two files on a case-sensitive file system; merging them would drop one from the run.
    AddBatch({Photo("/a/X.JPG", kDay), Photo("/a/x.jpg", kDay)});
    EXPECT_EQ(m_list.Count(), 2);
}

// Runs the test in a folder and goes back to where it was.
class WorkingDirectory {
  public:
    // Saves the current folder before changing to the new one, so that the destructor can go back
    // to it.
    explicit WorkingDirectory(const std::string& directory)
        : m_before(std::filesystem::current_path()) {
        std::filesystem::current_path(directory);
    }
    ~WorkingDirectory() { std::filesystem::current_path(m_before); }
    // Copying is deleted so that only one object restores the saved folder.
    WorkingDirectory(const WorkingDirectory&) = delete;
    WorkingDirectory& operator=(const WorkingDirectory&) = delete;

  private:
    std::filesystem::path m_before;
};

TEST_F(PhotoListTest, OneFileUnderTwoPathsIsOneRowAndTwoFilesAreTwo) {
    test::TempDir tree;
    // The working folder is changed so that the relative path "./x.jpg" resolves inside the tree.
    const WorkingDirectory inTree(tree.path());
    const std::string x = tree.write("x.jpg");
    const std::string y = tree.write("real/y.jpg");
    tree.link(x, "link.jpg");
    tree.link(tree.path("real"), "linked");
    std::filesystem::create_hard_link(x, tree.path("hard.jpg"));
    const std::string oneZ = tree.write("one/z.jpg");
    const std::string twoZ = tree.write("two/z.jpg");
    struct Case {
        const char* what;
        std::string first;
        std::string second;
        bool oneFile;
    };
    // When oneFile is true, both paths name the same file, reached through ./, a link, a linked
    // folder or a hard link. The last case has two different files with the same name.
    const Case cases[] = {
        {"absolute and ./", x, "./x.jpg", true},
        {"a link to the file", x, tree.path("link.jpg"), true},
        {"through a linked folder", y, tree.path("linked/y.jpg"), true},
        {"a hard link", x, tree.path("hard.jpg"), true},
        {"same name, different folders", oneZ, twoZ, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const TFileInfo first = TFileInfo::FromFile(c.first);
        const TFileInfo second = TFileInfo::FromFile(c.second);
        const int rows = c.oneFile ? 1 : 2;
        // Three ways of adding the two paths must all give the same rows: both in one batch, each
        // in its own batch, or each through AppendRecord.
        const std::vector<std::function<void(TFileList&)>> adds = {
            [&](TFileList& list) {  // one batch
                list.BeginBatch();
                list.AddRecordToBatch(first);
                list.AddRecordToBatch(second);
                EXPECT_EQ(list.NewRowsInBatch(), rows);
                list.EndBatch();
            },
            [&](TFileList& list) {  // two batches
                list.BeginBatch();
                list.AddRecordToBatch(first);
                list.EndBatch();
                EXPECT_EQ(list.Contains(c.second), c.oneFile);
                list.BeginBatch();
                list.AddRecordToBatch(second);
                // The second batch adds no row when the path names the file already listed (1 - 1
                // = 0), and one row otherwise.
                EXPECT_EQ(list.NewRowsInBatch(), rows - 1);
                list.EndBatch();
            },
            [&](TFileList& list) {
                EXPECT_TRUE(list.AppendRecord(first));
                EXPECT_EQ(list.AppendRecord(second), !c.oneFile);
            },
        };
        for (std::size_t add = 0; add < adds.size(); ++add) {
            SCOPED_TRACE(add);
            TFileList list;
            adds[add](list);
            // Contains must find either spelling of the path, and the row keeps the spelling that
            // was added first.
            ASSERT_EQ(list.Count(), rows);
            EXPECT_TRUE(list.Contains(c.first));
            EXPECT_TRUE(list.Contains(c.second));
            if (c.oneFile) {
                EXPECT_EQ(list.RecordOf(0).FileName, c.first) << "the first spelling stays";
            }
        }
    }
}

// NewRowsInBatch leaves out paths already in the list and repeats within the batch. Here 1.jpg is
// listed and 2.jpg is added twice, so the count is 1. EndBatch then empties the batch.
TEST_F(PhotoListTest, NewRowsInBatchCountsWhatEndBatchAppends) {
    AddBatch({Photo("/a/1.jpg", kDay)});
    m_list.BeginBatch();
    m_list.AddRecordToBatch(Photo("/a/1.jpg", kDay));
    m_list.AddRecordToBatch(Photo("/a/2.jpg", kDay));
    m_list.AddRecordToBatch(Photo("/a/2.jpg", kDay));
    EXPECT_EQ(m_list.NewRowsInBatch(), 1);
    m_list.EndBatch();
    EXPECT_EQ(m_list.Count(), 2);
    EXPECT_TRUE(m_list.Batch().empty());
}

TEST_F(PhotoListTest, AFailedAddLeavesTheListAsItWas) {
    AddBatch({Photo("/a/1.jpg", kDay)});
    m_list.BeginBatch();
    m_list.AddRecordToBatch(Photo("/a/2.jpg", kDay));
    // Adding a file that is missing throws. The rows stay as they were, and the batch keeps 2.jpg
    // until the next BeginBatch empties it.
    EXPECT_THROW(m_list.AddToBatch("/no/such/file.jpg"), Exception);
    EXPECT_EQ(m_list.Count(), 1);
    EXPECT_EQ(m_list.Batch().size(), 1u) << "the batch keeps what it had until the next begin";
    m_list.BeginBatch();
    EXPECT_TRUE(m_list.Batch().empty());
}

// The open batch is separate from the rows: deleting a row or clearing the list leaves the batch's
// records in place.
TEST_F(PhotoListTest, AFailedAddsBatchOutlivesDeletingAndClearingTheRows) {
    AddBatch({Photo("/a/1.jpg", kDay), Photo("/a/2.jpg", kDay + 1)});
    m_list.BeginBatch();
    m_list.AddRecordToBatch(Photo("/a/3.jpg", kDay));
    m_list.DeleteRow(0);
    ASSERT_EQ(m_list.Batch().size(), 1u);
    EXPECT_EQ(m_list.Batch().front()->FileName, "/a/3.jpg");
    EXPECT_THAT(Captions(m_list), ElementsAre("2.jpg"));
    m_list.Clear();
    ASSERT_EQ(m_list.Batch().size(), 1u);
    EXPECT_EQ(m_list.Batch().front()->FileName, "/a/3.jpg");
    EXPECT_EQ(m_list.Count(), 0);
}

TEST_F(PhotoListTest, DeletedPathsCanBeAddedAgain) {
    AddBatch({Photo("/a/1.jpg", kDay), Photo("/a/2.jpg", kDay + 1)});
    m_list.DeleteRow(0);
    EXPECT_THAT(Captions(m_list), ElementsAre("2.jpg"));
    // Deleting a row also removes its path from the lookup, so the same path can be added again.
    EXPECT_FALSE(m_list.Contains("/a/1.jpg"));
    AddBatch({Photo("/a/1.jpg", kDay)});
    EXPECT_EQ(m_list.Count(), 2);
}

TEST_F(PhotoListTest, ClearEmptiesEverything) {
    // Clearing an empty list works. After a clear, neither rows nor paths remain.
    m_list.Clear();
    EXPECT_EQ(m_list.Count(), 0);
    AddBatch({Photo("/a/1.jpg", kDay), Photo("/a/2.jpg", kDay)});
    m_list.Clear();
    EXPECT_EQ(m_list.Count(), 0);
    EXPECT_TRUE(m_list.Rows().empty());
    EXPECT_FALSE(m_list.Contains("/a/1.jpg"));
}

}  // namespace
}  // namespace kadrum::testing
