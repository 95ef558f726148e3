#include "renamer/ClearDirectory.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "RunFiles.h"
#include "base/Exception.h"
#include "common/TempDir.h"
#include "renamer/OsError.h"

namespace kadrum {
namespace {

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
    if (::geteuid() == 0) {
        GTEST_SKIP() << "permissions do not bind the superuser";
    }
    const TempDir dir;
    const std::string target = dir / "target";
    WriteFile(target + "/locked/a.jpg", "x");
    ::chmod((target + "/locked").c_str(), 0555);

    EXPECT_EQ(ClearFailure(target, {}), OsErrorMessage(EACCES));
    EXPECT_TRUE(std::filesystem::exists(target + "/locked/a.jpg"));
    ::chmod((target + "/locked").c_str(), 0755);
}

}  // namespace
}  // namespace kadrum
