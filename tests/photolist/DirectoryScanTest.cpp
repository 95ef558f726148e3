/*
 * Pins the walk order and reporting of ScanDirectory and AddPaths through the callbacks they call.
 * Each found path goes to an add callback; further optional callbacks poll for a stop, receive
 * messages for what could not be read, and receive files of known kinds that no mask took. Within
 * a folder, every mask in turn goes through the whole listing, and then each subfolder is walked
 * depth first. Several tests sort their results because the order of a listing is not fixed. The
 * last fixture feeds the scan into a list batch to show that paths found twice give one row.
 */
#include "photolist/DirectoryScan.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "ChildProcess.h"
#include "PhotoListFixture.h"
#include "base/OsError.h"
#include "common/DeepFolder.h"
#include "common/TempDir.h"
#include "photolist/FileList.h"
#include "photolist/PathText.h"

namespace kadrum::testing {
namespace {

using test::DeepFolder;
using test::TempDir;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::UnorderedElementsAre;

// Every path ScanDirectory hands out, in order.
std::vector<std::string> Scanned(const std::string& directory, const std::string& maskText) {
    std::vector<std::string> added;
    ScanDirectory(directory, FileMaskList::FromText(maskText),
                  [&added](const std::string& path) { added.push_back(path); });
    return added;
}

// Sorts so that checks do not depend on the order of a directory listing.
std::vector<std::string> Sorted(std::vector<std::string> paths) {
    std::sort(paths.begin(), paths.end());
    return paths;
}

// What a scan handed out, and the filled messages of what it could not read, both in order.
struct ScanReport {
    std::vector<std::string> added;
    std::vector<std::string> unreadable;
};

// No stop poll is given; each unreadable entry is kept as its filled message text, in the order
// reported.
ScanReport ScannedWithReport(const std::string& directory, const std::string& maskText) {
    ScanReport report;
    ScanDirectory(
        directory, FileMaskList::FromText(maskText),
        [&report](const std::string& path) { report.added.push_back(path); }, {},
        [&report](const MessageText& message) { report.unreadable.push_back(message.Filled()); });
    return report;
}

// The filled message a scan gives for a folder it could not open, with the given errno.
std::string UnreadableFolder(const std::string& path, int error) {
    return FileFailure(MessageCode::FolderNotRead, {path}, error).Filled();
}

TEST(DirectoryScanTest, FilesComeFirstByMaskThenSubdirectoriesDepthFirst) {
    // One entry of each kind per level, so that the order of a listing cannot matter.
    TempDir tree;
    tree.write("top.mov");
    tree.write("top.jpg");
    tree.write("sub/mid.jpg");
    tree.write("sub/deeper/low.jpg");
    // top.jpg comes before top.mov because the masks list jpg first, though both sit in the same
    // folder.
    EXPECT_THAT(Scanned(tree.path(), "*.jpg;*.mov"),
                ElementsAre(tree.path("top.jpg"), tree.path("top.mov"), tree.path("sub/mid.jpg"),
                            tree.path("sub/deeper/low.jpg")));
}

TEST(DirectoryScanTest, EachSubdirectoryTreeIsDoneBeforeTheNext) {
    TempDir tree;
    for (const char* name : {"one", "two", "three"}) {
        tree.write(std::string(name) + "/a.jpg");
        tree.write(std::string(name) + "/inner/b.jpg");
    }
    const std::vector<std::string> added = Scanned(tree.path(), "*.jpg");
    ASSERT_EQ(added.size(), 6U);
    for (std::size_t i = 0; i < added.size(); i += 2) {
        SCOPED_TRACE(added[i]);
        // Each pair is a folder's file and then its inner file, so a folder's whole subtree is
        // finished before the next folder starts.
        EXPECT_EQ(DirectoryPrefix(added[i]) + "inner/b.jpg", added[i + 1]);
    }
}

TEST(DirectoryScanTest, EachMaskGoesThroughTheWholeListingInTurn) {
    TempDir tree;
    tree.write("a.jpg");
    tree.write("b.mov");
    tree.write("c.jpg");
    tree.write("d.mov");
    const std::vector<std::string> added = Scanned(tree.path(), "*.mov;*.jpg");
    ASSERT_EQ(added.size(), 4U);
    // With mov listed first, both movies come before both JPEGs; within one mask the listing order
    // holds, hence the sorts.
    EXPECT_THAT(Sorted({added[0], added[1]}), ElementsAre(tree.path("b.mov"), tree.path("d.mov")));
    EXPECT_THAT(Sorted({added[2], added[3]}), ElementsAre(tree.path("a.jpg"), tree.path("c.jpg")));
}

TEST(DirectoryScanTest, HiddenAndUpperCaseFilesAreFoundAndDirectoriesAreNotAdded) {
    TempDir tree;
    tree.write("a.jpg");
    tree.write(".c.jpg");
    tree.write("sub/b.JPG");
    tree.write("d.jpg/e.jpg");  // a directory whose name matches is searched, not added
    tree.write("notes.txt");
    // Matching ignores case and takes hidden names; the folder d.jpg is searched and not handed
    // out itself.
    EXPECT_THAT(Sorted(Scanned(tree.path(), "*.jpg")),
                ElementsAre(tree.path(".c.jpg"), tree.path("a.jpg"), tree.path("d.jpg/e.jpg"),
                            tree.path("sub/b.JPG")));
}

TEST(DirectoryScanTest, AnEmptyMaskListAddsNothingButWalksTheTree) {
    TempDir tree;
    tree.write("a.jpg");
    tree.write("sub/b.jpg");
    tree.write("sub/deeper/c.jpg");
    // An empty text, a quoted empty mask and a lone separator each give no masks.
    for (const char* maskText : {"", "\"\"", ";"}) {
        SCOPED_TRACE(maskText);
        std::vector<std::string> added;
        int polls = 0;
        ScanDirectory(
            tree.path(), FileMaskList::FromText(maskText),
            [&added](const std::string& path) { added.push_back(path); },
            [&polls] {
                ++polls;
                return false;
            });
        EXPECT_THAT(added, IsEmpty());
        // The tree has five entries: a.jpg, sub, sub/b.jpg, sub/deeper and c.jpg, so at least five
        // polls show that all were looked at.
        EXPECT_GE(polls, 5) << "every entry of every level is looked at";
    }
}

TEST(DirectoryScanTest, AMissingStartFolderAddsNothingAndIsReported) {
    TempDir tree;
    const std::string file = tree.write("a.jpg");
    const struct {
        std::string directory;
        int error;
    } cases[] = {{tree.path("missing"), ENOENT}, {file, ENOTDIR}, {"", ENOENT}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.directory);
        const ScanReport report = ScannedWithReport(c.directory, "*.*");
        EXPECT_THAT(report.added, IsEmpty());
        EXPECT_THAT(report.unreadable, ElementsAre(UnreadableFolder(c.directory, c.error)));
    }
}

TEST(DirectoryScanTest, WhatCannotBeReadIsReportedAndTheRestIsAdded) {
    TempDir tree;
    tree.write("a.jpg");
    tree.write("open/b.jpg");
    // Folders below PATH_MAX are read; the first one past it cannot be, root or not.
    const DeepFolder deep(tree.directory("open"), "deep.jpg");
    // A link that leads into itself has no kind: no mask takes it, so it could be a folder.
    tree.link("loop", "loop");
    // One that a mask takes is handed out as a file, whose read then fails as before.
    tree.link("loop.jpg", "loop.jpg");
    const ScanReport report = ScannedWithReport(tree.path(), "*.jpg");
    EXPECT_THAT(Sorted(report.added),
                ElementsAre(tree.path("a.jpg"), tree.path("loop.jpg"), tree.path("open/b.jpg")));
    EXPECT_THAT(report.unreadable,
                UnorderedElementsAre(
                    FileFailure(MessageCode::ReadFailed, {tree.path("loop")}, ELOOP).Filled(),
                    UnreadableFolder(deep.FirstTooLong(), ENAMETOOLONG)));
}

TEST(DirectoryScanTest, AFolderWithoutAccessIsReportedAndItsNeighboursAreAdded) {
    TempDir tree;
    tree.write("a.jpg");
    tree.write("locked/b.jpg");
    tree.write("open/c.jpg");
    tree.write("open/locked-too/d.jpg");
    // The child user must own the tree and be able to enter it, so that only the chmod-0 folders
    // stay closed to it.
    test::GiveToChildUser(tree.path());
    test::OpenToChildUser(tree.path());
    ::chmod(tree.path("locked").c_str(), 0);
    ::chmod(tree.path("open/locked-too").c_str(), 0);
    // Permission bits bind only for a user other than root.
    const test::ChildResult child = test::RunInChild(
        [&tree] {
            const ScanReport report = ScannedWithReport(tree.path(), "*.jpg");
            std::string text;
            for (const std::string& path : Sorted(report.added)) {
                text += "added " + path + "\n";
            }
            // Results are sorted so that the report text is fixed whatever the listing order.
            for (const std::string& message : Sorted(report.unreadable)) {
                text += message + "\n";
            }
            return text;
        },
        test::ChildLimits::Unprivileged());
    ASSERT_TRUE(child.Completed()) << child.Ending();
    // locked-too sits inside the readable open folder and is reported too, while c.jpg beside it
    // is added.
    EXPECT_EQ(child.report, "added " + tree.path("a.jpg") + "\nadded " + tree.path("open/c.jpg") +
                                "\n" + UnreadableFolder(tree.path("locked"), EACCES) + "\n" +
                                UnreadableFolder(tree.path("open/locked-too"), EACCES) + "\n");
}

TEST(DirectoryScanTest, ATrailingSlashGivesNoDoubleSlash) {
    TempDir tree;
    tree.write("a.jpg");
    // A slash at the end of the start folder still gives the same paths as without it.
    EXPECT_THAT(Scanned(tree.path() + "/", "*.jpg"), ElementsAre(tree.path("a.jpg")));
    // Joining onto the root folder adds no second slash.
    EXPECT_EQ(JoinPath("/", "a.jpg"), "/a.jpg");
    EXPECT_EQ(JoinPath("/photos", "a.jpg"), "/photos/a.jpg");
}

TEST(DirectoryScanTest, ALinkLoopEndsAndAddsEachFileOnce) {
    TempDir tree;
    tree.write("dir/a.jpg");
    tree.write("dir/sub/b.jpg");
    // dir/loop points back at dir and dir/sub/up at its parent, so each file can be reached again
    // through a link.
    tree.link(tree.path("dir"), "dir/loop");
    tree.link("..", "dir/sub/up");
    EXPECT_THAT(Sorted(Scanned(tree.path("dir"), "*.jpg")),
                ElementsAre(tree.path("dir/a.jpg"), tree.path("dir/sub/b.jpg")));
}

TEST(DirectoryScanTest, LinksAreFollowedToFilesAndDirectoriesOutside) {
    TempDir outside;
    const std::string photo = outside.write("photo.jpg");
    outside.write("more/x.jpg");
    TempDir tree;
    tree.link(photo, "linked.jpg");
    // linked-dir.jpg leads to a folder, so despite its matching name it is searched and only x.jpg
    // inside it is added.
    tree.link(outside.path("more"), "linked-dir.jpg");
    EXPECT_THAT(Scanned(tree.path(), "*.jpg"),
                ElementsAre(tree.path("linked.jpg"), tree.path("linked-dir.jpg/x.jpg")));
}

TEST(DirectoryScanTest, AStopRequestEndsTheScanWithAddCancelled) {
    TempDir tree;
    tree.write("a.jpg");
    tree.write("b.jpg");
    std::vector<std::string> added;
    EXPECT_THROW(ScanDirectory(
                     tree.path(), FileMaskList::FromText("*.jpg"),
                     [&added](const std::string& path) { added.push_back(path); },
                     [&added] { return !added.empty(); }),
                 AddCancelled);
    EXPECT_EQ(added.size(), 1U);
}

TEST(AddPathsTest, DirectoriesAreScannedAndAnythingElseIsAddedAsItIs) {
    TempDir tree;
    const std::string file = tree.write("dir/a.JPG");
    tree.write("dir/skip.txt");
    const std::string other = tree.write("other.txt");
    const std::vector<std::string> paths = {other, tree.path("dir"), tree.path("gone.jpg"), file};
    std::vector<std::string> added;
    AddPaths(paths, FileMaskList::FromText("*.jpg"),
             [&added](const std::string& path) { added.push_back(path); });
    // Paths are handled in their given order: other.txt as it is, dir by its scan, the missing
    // gone.jpg as it is, and a.JPG again, so a path found twice is handed out twice.
    EXPECT_THAT(added, ElementsAre(other, file, tree.path("gone.jpg"), file));
}

// The card of a camera that writes JPEG and raw, added with masks that ask for JPEG alone: every
// raw is told, in walk order, and nothing else is.
TEST(DirectoryScanTest, FilesOfKnownKindsThatNoMaskTookAreToldInWalkOrder) {
    struct Case {
        const char* maskText;
        std::vector<std::string> added;
        std::vector<std::string> skipped;
    };
    TempDir card;
    for (const char* name : {"IMG_1.JPG", "IMG_1.CR2", "clip.MOV", "clip.THM", "clip.LRV",
                             "MISC/index.CTG", "notes.txt", "noext", "sub/IMG_2.cr3",
                             "sub/IMG_2.JPG", "sub/IMG_2.xml", "sub/fw.BIN", "sub/x.Heic"}) {
        card.write(name);
    }
    const auto paths = [&card](std::vector<std::string> names) {
        for (std::string& name : names) {
            name = card.path(name);
        }
        return names;
    };
    // With *.jpg, only the raws, the movie and the HEIC are told; THM, LRV, CTG, txt, xml, BIN and
    // a name without an extension are never told.
    const Case cases[] = {
        {"*.jpg",
         {"IMG_1.JPG", "sub/IMG_2.JPG"},
         {"IMG_1.CR2", "clip.MOV", "sub/IMG_2.cr3", "sub/x.Heic"}},
        {"*.jpg;*.cr?;*.mov;*.heic",
         {"IMG_1.CR2", "IMG_1.JPG", "clip.MOV", "sub/IMG_2.JPG", "sub/IMG_2.cr3", "sub/x.Heic"},
         {}},
        {"",
         {},
         {"IMG_1.CR2", "IMG_1.JPG", "clip.MOV", "sub/IMG_2.JPG", "sub/IMG_2.cr3", "sub/x.Heic"}},
        // A by-product the masks ask for is added as any file is.
        {"*.thm",
         {"clip.THM"},
         {"IMG_1.CR2", "IMG_1.JPG", "clip.MOV", "sub/IMG_2.JPG", "sub/IMG_2.cr3", "sub/x.Heic"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.maskText);
        std::vector<std::string> added;
        std::vector<std::string> skipped;
        ScanDirectory(
            card.path(), FileMaskList::FromText(c.maskText),
            [&added](const std::string& path) { added.push_back(path); }, {}, {},
            [&skipped](const std::string& path) { skipped.push_back(path); });
        EXPECT_THAT(Sorted(added), ::testing::ElementsAreArray(paths(c.added)));
        EXPECT_THAT(Sorted(skipped), ::testing::ElementsAreArray(paths(c.skipped)));
        // The folder's own files are told before the subfolder's.
        EXPECT_TRUE(std::ranges::is_partitioned(skipped, [&card](const std::string& path) {
            return !path.starts_with(card.path("sub"));
        }));
    }
}

TEST(AddPathsTest, ADroppedFolderTellsWhatTheMasksLeftOutAndADroppedFileIsTaken) {
    TempDir tree;
    const std::string raw = tree.write("dir/a.NEF");
    tree.write("dir/a.jpg");
    const std::string droppedRaw = tree.write("b.dng");
    std::vector<std::string> added;
    std::vector<std::string> skipped;
    const std::vector<std::string> paths = {tree.path("dir"), droppedRaw};
    AddPaths(
        paths, FileMaskList::FromText("*.jpg"),
        [&added](const std::string& path) { added.push_back(path); }, {}, {},
        [&skipped](const std::string& path) { skipped.push_back(path); });
    // The dropped b.dng is added as it is, though the masks ask only for JPEG.
    EXPECT_THAT(added, ElementsAre(tree.path("dir/a.jpg"), droppedRaw));
    // Inside the dropped folder, the raw a.NEF that no mask took is told.
    EXPECT_THAT(skipped, ElementsAre(raw));
}

class ScanIntoListTest : public PhotoListTest {
  protected:
    // Gives the number of paths handed to the batch.
    int Scan(const std::string& directory, const std::string& maskText) {
        int handed = 0;
        m_list.BeginBatch();
        ScanDirectory(directory, FileMaskList::FromText(maskText),
                      [this, &handed](const std::string& path) {
                          ++handed;
                          m_list.AddToBatch(path);
                      });
        m_list.EndBatch();
        return handed;
    }
};

TEST_F(ScanIntoListTest, AFileFoundByTwoMasksIsListedOnce) {
    TempDir tree;
    tree.write("a.jpg");
    tree.write("sub/b.JPG");
    tree.write(".c.jpg");
    // Matching ignores case, so each of the three files is taken by both masks: 3 × 2 gives 6
    // paths handed, yet only 3 rows.
    EXPECT_EQ(Scan(tree.path(), "*.jpg;*.JPG"), 6);
    EXPECT_THAT(Captions(m_list), UnorderedElementsAre("a.jpg", "b.JPG", ".c.jpg"));
    EXPECT_EQ(m_list.Count(), 3);
}

}  // namespace
}  // namespace kadrum::testing
