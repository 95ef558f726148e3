#include "photolist/DirectoryScan.h"

#include <algorithm>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "PhotoListFixture.h"
#include "TempTree.h"
#include "photolist/FileList.h"
#include "photolist/PathText.h"

namespace kadrum::testing {
namespace {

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

std::vector<std::string> Sorted(std::vector<std::string> paths) {
    std::sort(paths.begin(), paths.end());
    return paths;
}

TEST(DirectoryScanTest, FilesComeFirstByMaskThenSubdirectoriesDepthFirst) {
    // One entry of each kind per level, so that the order of a listing cannot matter.
    TempTree tree;
    tree.File("top.mov");
    tree.File("top.jpg");
    tree.File("sub/mid.jpg");
    tree.File("sub/deeper/low.jpg");
    EXPECT_THAT(Scanned(tree.Root(), "*.jpg;*.mov"),
                ElementsAre(tree.Path("top.jpg"), tree.Path("top.mov"), tree.Path("sub/mid.jpg"),
                            tree.Path("sub/deeper/low.jpg")));
}

TEST(DirectoryScanTest, EachSubdirectoryTreeIsDoneBeforeTheNext) {
    TempTree tree;
    for (const char* name : {"one", "two", "three"}) {
        tree.File(std::string(name) + "/a.jpg");
        tree.File(std::string(name) + "/inner/b.jpg");
    }
    const std::vector<std::string> added = Scanned(tree.Root(), "*.jpg");
    ASSERT_EQ(added.size(), 6U);
    for (std::size_t i = 0; i < added.size(); i += 2) {
        SCOPED_TRACE(added[i]);
        EXPECT_EQ(DirectoryPartOf(added[i]) + "inner/b.jpg", added[i + 1]);
    }
}

TEST(DirectoryScanTest, EachMaskGoesThroughTheWholeListingInTurn) {
    TempTree tree;
    tree.File("a.jpg");
    tree.File("b.mov");
    tree.File("c.jpg");
    tree.File("d.mov");
    const std::vector<std::string> added = Scanned(tree.Root(), "*.mov;*.jpg");
    ASSERT_EQ(added.size(), 4U);
    EXPECT_THAT(Sorted({added[0], added[1]}), ElementsAre(tree.Path("b.mov"), tree.Path("d.mov")));
    EXPECT_THAT(Sorted({added[2], added[3]}), ElementsAre(tree.Path("a.jpg"), tree.Path("c.jpg")));
}

TEST(DirectoryScanTest, HiddenAndUpperCaseFilesAreFoundAndDirectoriesAreNotAdded) {
    TempTree tree;
    tree.File("a.jpg");
    tree.File(".c.jpg");
    tree.File("sub/b.JPG");
    tree.File("d.jpg/e.jpg");  // a directory whose name matches is searched, not added
    tree.File("notes.txt");
    EXPECT_THAT(Sorted(Scanned(tree.Root(), "*.jpg")),
                ElementsAre(tree.Path(".c.jpg"), tree.Path("a.jpg"), tree.Path("d.jpg/e.jpg"),
                            tree.Path("sub/b.JPG")));
}

TEST(DirectoryScanTest, AnEmptyMaskListAddsNothingButWalksTheTree) {
    TempTree tree;
    tree.File("a.jpg");
    tree.File("sub/b.jpg");
    tree.File("sub/deeper/c.jpg");
    for (const char* maskText : {"", "\"\"", ";"}) {
        SCOPED_TRACE(maskText);
        std::vector<std::string> added;
        int polls = 0;
        ScanDirectory(
            tree.Root(), FileMaskList::FromText(maskText),
            [&added](const std::string& path) { added.push_back(path); },
            [&polls] {
                ++polls;
                return false;
            });
        EXPECT_THAT(added, IsEmpty());
        EXPECT_GE(polls, 5) << "every entry of every level is looked at";
    }
}

TEST(DirectoryScanTest, MissingOrUnreadableDirectoriesAddNothing) {
    TempTree tree;
    const std::string file = tree.File("a.jpg");
    EXPECT_THAT(Scanned(tree.Path("missing"), "*.*"), IsEmpty());
    EXPECT_THAT(Scanned(file, "*.*"), IsEmpty());
    EXPECT_THAT(Scanned("", "*.*"), IsEmpty());
}

TEST(DirectoryScanTest, ATrailingSlashGivesNoDoubleSlash) {
    TempTree tree;
    tree.File("a.jpg");
    EXPECT_THAT(Scanned(tree.Root() + "/", "*.jpg"), ElementsAre(tree.Path("a.jpg")));
    EXPECT_EQ(JoinPath("/", "a.jpg"), "/a.jpg");
    EXPECT_EQ(JoinPath("/photos", "a.jpg"), "/photos/a.jpg");
}

TEST(DirectoryScanTest, ALinkLoopEndsAndAddsEachFileOnce) {
    TempTree tree;
    tree.File("dir/a.jpg");
    tree.File("dir/sub/b.jpg");
    tree.Link(tree.Path("dir"), "dir/loop");
    tree.Link("..", "dir/sub/up");
    EXPECT_THAT(Sorted(Scanned(tree.Path("dir"), "*.jpg")),
                ElementsAre(tree.Path("dir/a.jpg"), tree.Path("dir/sub/b.jpg")));
}

TEST(DirectoryScanTest, LinksAreFollowedToFilesAndDirectoriesOutside) {
    TempTree outside;
    const std::string photo = outside.File("photo.jpg");
    outside.File("more/x.jpg");
    TempTree tree;
    tree.Link(photo, "linked.jpg");
    tree.Link(outside.Path("more"), "linked-dir.jpg");
    EXPECT_THAT(Scanned(tree.Root(), "*.jpg"),
                ElementsAre(tree.Path("linked.jpg"), tree.Path("linked-dir.jpg/x.jpg")));
}

TEST(DirectoryScanTest, AStopRequestEndsTheScanWithAddCancelled) {
    TempTree tree;
    tree.File("a.jpg");
    tree.File("b.jpg");
    std::vector<std::string> added;
    EXPECT_THROW(ScanDirectory(
                     tree.Root(), FileMaskList::FromText("*.jpg"),
                     [&added](const std::string& path) { added.push_back(path); },
                     [&added] { return !added.empty(); }),
                 AddCancelled);
    EXPECT_EQ(added.size(), 1U);
}

TEST(AddPathsTest, DirectoriesAreScannedAndAnythingElseIsAddedAsItIs) {
    TempTree tree;
    const std::string file = tree.File("dir/a.JPG");
    tree.File("dir/skip.txt");
    const std::string other = tree.File("other.txt");
    const std::vector<std::string> paths = {other, tree.Path("dir"), tree.Path("gone.jpg"), file};
    std::vector<std::string> added;
    AddPaths(paths, FileMaskList::FromText("*.jpg"),
             [&added](const std::string& path) { added.push_back(path); });
    EXPECT_THAT(added, ElementsAre(other, file, tree.Path("gone.jpg"), file));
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
    TempTree tree;
    tree.File("a.jpg");
    tree.File("sub/b.JPG");
    tree.File(".c.jpg");
    EXPECT_EQ(Scan(tree.Root(), "*.jpg;*.JPG"), 6);
    EXPECT_THAT(Captions(m_list), UnorderedElementsAre("a.jpg", "b.JPG", ".c.jpg"));
    EXPECT_EQ(m_list.Count(), 3);
}

}  // namespace
}  // namespace kadrum::testing
