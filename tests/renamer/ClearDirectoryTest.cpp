#include "renamer/ClearDirectory.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "ChildProcess.h"
#include "RunFiles.h"
#include "base/Exception.h"
#include "common/TempDir.h"
#include "renamer/OsError.h"

namespace kadrum {
namespace {

using test::ChildLimits;
using test::ChildResult;
using test::GiveToChildUser;
using test::OpenToChildUser;
using test::ReadFile;
using test::RunInChild;
using test::TempDir;
using test::Tree;
using test::WriteFile;

std::string ClearFailure(const std::string& directory, const std::vector<std::string>& sources) {
    try {
        ClearDirectory(directory, sources);
        return {};
    } catch (const Exception& failure) {
        return failure.what();
    }
}

TEST(ClearDirectory, RefusesShortTexts) {
    const std::string cases[] = {"", "/", "\\", "D:", "/ab", "/Фо", "абв"};
    for (const std::string& text : cases) {
        SCOPED_TRACE(text);
        EXPECT_EQ(ClearFailure(text, {}), "Can't clear directory \"" + text + "\"");
    }
}

TEST(ClearDirectory, RemovesEveryEntryAndTheDirectory) {
    const TempDir dir;
    const std::string target = dir / "Фото";
    WriteFile(target + "/001.jpg", "x");
    WriteFile(target + "/.hidden", "x");
    WriteFile(target + "/notes.txt", "x");
    WriteFile(target + "/2006/01/.cache/deep", "x");
    std::filesystem::create_directories(target + "/empty");
    ::chmod((target + "/notes.txt").c_str(), 0444);

    ClearDirectory(target, {dir / "elsewhere/a.jpg"});

    EXPECT_FALSE(std::filesystem::exists(target));
    EXPECT_TRUE(Tree(dir.path()).empty());
}

// A source that reaches the target some other way than by its own path would be lost with
// it: a link into the target, a path through a linked directory, a second hard link.
TEST(ClearDirectory, RefusesWhenASourceReachesTheTargetOtherwise) {
    const TempDir dir;
    const std::string target = dir / "sl/target";
    WriteFile(target + "/precious.jpg", "precious");
    WriteFile(target + "/001.jpg", "x");
    std::filesystem::create_directories(dir / "sl/src");
    std::filesystem::create_symlink(target + "/precious.jpg", dir / "sl/src/link.jpg");
    std::filesystem::create_directory_symlink(target, dir / "sl/target-again");
    std::filesystem::create_hard_link(target + "/precious.jpg", dir / "sl/src/hard.jpg");
    const std::string refused =
        "Can't clear directory \"" + target + "\": it holds source files of the list";
    for (const std::string& source :
         {dir / "sl/src/link.jpg", dir / "sl/target-again/001.jpg", dir / "sl/src/hard.jpg"}) {
        SCOPED_TRACE(source);
        EXPECT_EQ(ClearFailure(target, {dir / "elsewhere.jpg", source}), refused);
        EXPECT_EQ(ReadFile(target + "/precious.jpg"), "precious");
    }
}

TEST(ClearDirectory, RemovesLinksWithoutFollowingThem) {
    const TempDir dir;
    const std::string target = dir / "target";
    WriteFile(dir / "outside/keep.jpg", "keep");
    WriteFile(dir / "outside/sub/keep2.jpg", "keep");
    WriteFile(target + "/001.jpg", "x");
    std::filesystem::create_directory_symlink(dir / "outside", target + "/linked-dir");
    std::filesystem::create_symlink(dir / "outside/keep.jpg", target + "/linked-file");
    std::filesystem::create_symlink(dir / "nowhere", target + "/dangling");

    ClearDirectory(target, {});

    EXPECT_EQ(Tree(dir.path()), (std::set<std::string>{"outside/", "outside/keep.jpg",
                                                       "outside/sub/", "outside/sub/keep2.jpg"}));
}

TEST(ClearDirectory, RemovesALinkedTargetDirectoryAsALink) {
    const TempDir dir;
    WriteFile(dir / "real/001.jpg", "x");
    std::filesystem::create_directory_symlink(dir / "real", dir / "link");

    ClearDirectory(dir / "link", {});

    EXPECT_EQ(Tree(dir.path()), (std::set<std::string>{"real/", "real/001.jpg"}));
}

// The question before clearing says how much goes: the count walks as the clearing does.
TEST(ClearDirectory, CountsWhatClearingWouldDelete) {
    const TempDir dir;
    const std::string target = dir / "target";
    WriteFile(dir / "outside/keep.jpg", "keep");
    WriteFile(dir / "outside/sub/keep2.jpg", "keep");
    WriteFile(target + "/001.jpg", "x");
    WriteFile(target + "/.hidden/notes.txt", "mine");
    WriteFile(target + "/a/b/c.txt", "deep");
    std::filesystem::create_directory(target + "/empty");
    std::filesystem::create_directory_symlink(dir / "outside", target + "/linked-dir");
    std::filesystem::create_symlink(dir / "nowhere", target + "/dangling");
    std::filesystem::create_directory_symlink(target, dir / "link");

    struct Case {
        std::string directory;
        ClearCount count;
    };
    const Case cases[] = {
        // 001.jpg, notes.txt, c.txt and the two links; .hidden, a, a/b, empty.
        {target, {5, 4}},       {target + "/", {5, 4}},    {target + "/a", {1, 1}},
        {dir / "link", {1, 0}}, {dir / "missing", {0, 0}},
    };
    for (const Case& c : cases) {
        const ClearCount count = CountEntriesToClear(c.directory);
        EXPECT_EQ(count.files, c.count.files) << c.directory;
        EXPECT_EQ(count.directories, c.count.directories) << c.directory;
    }

    ClearDirectory(target, {});
    EXPECT_EQ(Tree(dir.path()), (std::set<std::string>{"link", "outside/", "outside/keep.jpg",
                                                       "outside/sub/", "outside/sub/keep2.jpg"}));
}

TEST(ClearDirectory, RefusesADirectoryThatHoldsSourceFiles) {
    const TempDir dir;
    const std::string target = dir / "target";
    WriteFile(target + "/001.jpg", "x");
    WriteFile(target + "/in/IMG_1.JPG", "x");
    WriteFile(dir / "outside/IMG_2.JPG", "x");
    std::filesystem::create_directory_symlink(target + "/in", dir / "alias");
    const std::set<std::string> before = Tree(dir.path());
    const std::string refusal =
        "Can't clear directory \"" + target + "\": it holds source files of the list";

    const std::string insideSources[] = {
        target + "/in/IMG_1.JPG",
        target + "/vanished.jpg",  // no longer there: compared by its name alone
        dir / "outside/../target/in/IMG_1.JPG",
        dir / "alias/IMG_1.JPG",  // a link that leads inside
        target + "/001.jpg",
    };
    for (const std::string& source : insideSources) {
        SCOPED_TRACE(source);
        EXPECT_EQ(ClearFailure(target, {dir / "outside/IMG_2.JPG", source}), refusal);
        EXPECT_EQ(Tree(dir.path()), before);
    }
    // "target-other" only starts like the target directory.
    ClearDirectory(target, {dir / "outside/IMG_2.JPG", dir / "target-other/IMG_3.JPG"});
    EXPECT_FALSE(std::filesystem::exists(target));
}

TEST(ClearDirectory, SourcesBehindALinkInsideStaySafeAndDoNotBlock) {
    const TempDir dir;
    const std::string target = dir / "target";
    WriteFile(dir / "photos/IMG_1.JPG", "x");
    WriteFile(target + "/001.jpg", "x");
    std::filesystem::create_directory_symlink(dir / "photos", target + "/photos");

    ClearDirectory(target, {target + "/photos/IMG_1.JPG"});

    EXPECT_EQ(Tree(dir.path()), (std::set<std::string>{"photos/", "photos/IMG_1.JPG"}));
}

TEST(ClearDirectory, FailsWithTheSystemErrorForAMissingDirectory) {
    const TempDir dir;
    EXPECT_EQ(ClearFailure(dir / "none", {}), OsErrorMessage(ENOENT));
}

TEST(ClearDirectory, KeepsWhatItCouldNotDeleteAndReportsIt) {
    const TempDir dir;
    const std::string target = dir / "target";
    WriteFile(target + "/locked/a.jpg", "x");
    ASSERT_EQ(::chmod((target + "/locked").c_str(), 0555), 0);
    // Permission bits do not bind root: the clearing runs as a user who owns the tree.
    OpenToChildUser(dir.path());
    GiveToChildUser(target);

    const ChildResult child =
        RunInChild([&target] { return ClearFailure(target, {}); }, ChildLimits::Unprivileged());

    ASSERT_TRUE(child.Completed()) << child.Ending();
    EXPECT_EQ(child.report, OsErrorMessage(EACCES));
    EXPECT_TRUE(std::filesystem::exists(target + "/locked/a.jpg"));
    ::chmod((target + "/locked").c_str(), 0755);
}

}  // namespace
}  // namespace kadrum
