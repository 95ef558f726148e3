/*
 * Tests the file helpers a copy run relies on: CopyFileExclusive copies bytes, mode and
 * modification time, never replaces an existing entry, and leaves nothing behind when it fails;
 * IsLeftoverCopyName and RemoveLeftoverCopies recognise and clear its temporary copies;
 * FileExists, ForceDirectories, StartReading and SyncDirectory are checked as well. Each test
 * works in its own TempDir. Failures are compared by their full message text through CopyFailure.
 * Tree then lists what is left, so a test can prove that no stray target or temporary file
 * remains.
 */
#include "renamer/FileOperations.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <string>
#include <vector>

#include "RunFiles.h"
#include "base/Exception.h"
#include "base/OsError.h"
#include "common/TempDir.h"

namespace kadrum {
namespace {

using test::ModificationTime;
using test::ReadFile;
using test::SetModificationTime;
using test::TempDir;
using test::Tree;
using test::WriteFile;

// Returns an empty string on success and the message otherwise. Only kadrum's Exception is caught,
// so any other exception type still fails the test.
std::string CopyFailure(const std::string& source, const std::string& target) {
    try {
        CopyFileExclusive(source, target);
        return {};
    } catch (const Exception& failure) {
        return failure.what();
    }
}

TEST(CopyFileExclusive, CopiesContentPermissionsAndTimes) {
    const TempDir dir;
    const std::string source = dir / "IMG_0001.JPG";
    // 7 is odd, so i * 7 cut to a char runs through all 256 byte values in every 256 bytes; every
    // value, NUL included, must survive the copy.
    std::string content(300000, '\0');
    for (std::size_t i = 0; i < content.size(); ++i) {
        content[i] = static_cast<char>(i * 7);
    }
    WriteFile(source, content);
    ::chmod(source.c_str(), 0640);
    SetModificationTime(source, 1136109600);  // 2006-01-01 10:00 UTC

    CopyFileExclusive(source, dir / "001.JPG");

    EXPECT_EQ(ReadFile(dir / "001.JPG"), content);
    EXPECT_EQ(ModificationTime(dir / "001.JPG"), 1136109600);
    struct stat status {};
    ::stat((dir / "001.JPG").c_str(), &status);
    // The 07777 mask keeps the permission, setuid, setgid and sticky bits and drops the file-type
    // bits, so only the mode copied from the source is compared.
    EXPECT_EQ(status.st_mode & 07777, 0640u);
}

// A 0444 source can only be opened for reading, so the copy must not ask for write access to it.
TEST(CopyFileExclusive, CopiesAReadOnlySource) {
    const TempDir dir;
    WriteFile(dir / "a.jpg", "photo");
    ::chmod((dir / "a.jpg").c_str(), 0444);
    CopyFileExclusive(dir / "a.jpg", dir / "001.jpg");
    EXPECT_EQ(ReadFile(dir / "001.jpg"), "photo");
}

TEST(CopyFileExclusive, NeverReplacesAnExistingName) {
    const TempDir dir;
    WriteFile(dir / "a.jpg", "new photo");
    WriteFile(dir / "001.jpg", "old photo");
    ::chmod((dir / "001.jpg").c_str(), 0600);
    std::filesystem::create_directory(dir / "002.jpg");
    // A dangling link: following it would create elsewhere.jpg, which the check further down rules
    // out.
    std::filesystem::create_symlink(dir / "elsewhere.jpg", dir / "003.jpg");

    for (const char* name : {"001.jpg", "002.jpg", "003.jpg"}) {
        EXPECT_EQ(CopyFailure(dir / "a.jpg", dir / name),
                  "Не удалось скопировать " + dir / "a.jpg" + " в " + dir / name +
                      ": файл с таким именем уже существует");
    }

    EXPECT_EQ(ReadFile(dir / "001.jpg"), "old photo");
    EXPECT_FALSE(std::filesystem::exists(dir / "elsewhere.jpg"));
}

TEST(CopyFileExclusive, FailsWithoutATargetWhenItCannotCopy) {
    const TempDir dir;
    std::filesystem::create_directory(dir / "folder.jpg");
    WriteFile(dir / "a.jpg", "photo");
    ::mkfifo((dir / "pipe.jpg").c_str(), 0644);
    const std::string gone =
        "Не удалось прочитать " + dir / "gone.jpg" + ": нет такого файла или каталога";
    // A missing source is reported as a read failure, with no target in the message.
    EXPECT_EQ(CopyFailure(dir / "gone.jpg", dir / "001.jpg"), gone);
    EXPECT_EQ(CopyFailure(dir / "folder.jpg", dir / "002.jpg"),
              "Не удалось прочитать " + dir / "folder.jpg" + ": это каталог");
    // With both the source and the target's directory missing, the source is still the one
    // reported, so it is looked at first.
    EXPECT_EQ(CopyFailure(dir / "gone.jpg", dir / "missing/003.jpg"), gone);
    EXPECT_EQ(CopyFailure(dir / "a.jpg", dir / "missing/004.jpg"),
              "Не удалось скопировать " + dir / "a.jpg" + " в " + dir / "missing/004.jpg" +
                  ": нет такого файла или каталога");
    // The test finishes, so a FIFO source is refused without waiting for a writer.
    EXPECT_EQ(CopyFailure(dir / "pipe.jpg", dir / "005.jpg"),
              "Не удалось скопировать " + dir / "pipe.jpg" + ": это не обычный файл");
    // None of the targets, and no "missing" directory, were created by the failed calls.
    EXPECT_EQ(Tree(dir.path()), (std::set<std::string>{"a.jpg", "folder.jpg/", "pipe.jpg"}));
}

TEST(CopyFileExclusive, RemovesTheTargetOfACopyThatFailsHalfWay) {
    const TempDir dir;
    WriteFile(dir / "big.jpg", std::string(256 * 1024, 'x'));
    // A file size limit makes the write fail part-way, as a full disk would.
    rlimit old{};
    ::getrlimit(RLIMIT_FSIZE, &old);
    // Without ignoring SIGXFSZ, writing past the limit would kill the test process instead of
    // making the write fail, which the copy reports as "file too large".
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = old;
    // 256 KiB against a 64 KiB limit: the first 64 KiB can be written, and the copy then fails
    // part-way.
    small.rlim_cur = 64 * 1024;
    ::setrlimit(RLIMIT_FSIZE, &small);
    const std::string failure = CopyFailure(dir / "big.jpg", dir / "001.jpg");
    ::setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_EQ(failure, "Не удалось скопировать " + dir / "big.jpg" + " в " + dir / "001.jpg" +
                           ": файл слишком велик");
    // Neither the target nor the temporary copy stays.
    EXPECT_EQ(Tree(dir.path()), (std::set<std::string>{"big.jpg"}));
}

// A copy is written under a temporary name and only then given its name, so that nothing but
// a whole copy ever stands under a target name; that name is never one a user's file has.
TEST(CopyFileExclusive, LeavesOnlyTheWholeCopy) {
    const TempDir dir;
    WriteFile(dir / "a.jpg", "photo");
    CopyFileExclusive(dir / "a.jpg", dir / "001.jpg");
    // Exactly two entries, so the temporary name the copy was written under is gone.
    EXPECT_EQ(Tree(dir.path()), (std::set<std::string>{"a.jpg", "001.jpg"}));
}

TEST(LeftoverCopies, OnlyOurOwnTemporaryNamesAreRemoved) {
    struct NameCase {
        const char* name;
        bool leftover;
    };
    // A leftover name is the prefix followed by exactly six more characters: five or seven fail, a
    // dot among them fails, and so does a name without the leading dot.
    const NameCase cases[] = {
        {".kadrum-copy-a1B2c3", true},  {".kadrum-copy-", false},
        {".kadrum-copy-a1B2c", false},  {".kadrum-copy-a1B2c34", false},
        {".kadrum-copy-a1B2c.", false}, {"kadrum-copy-a1B2c3", false},
        {".kadrum-copy-ab/cd1", false}, {"001.jpg", false},
    };
    const TempDir dir;
    std::set<std::string> kept;
    for (const NameCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(IsLeftoverCopyName(c.name), c.leftover);
        // A name containing '/' is only passed to IsLeftoverCopyName, never created as a file.
        if (std::string(c.name).find('/') == std::string::npos) {
            WriteFile(dir / c.name, "x");
            if (!c.leftover) {
                kept.insert(c.name);
            }
        }
    }
    // A directory or a link of that name is not ours to remove.
    std::filesystem::create_directory(dir / ".kadrum-copy-dir000");
    std::filesystem::create_symlink(dir / "001.jpg", dir / ".kadrum-copy-lnk000");
    // The link is not added: relative() in Tree follows it, so it is listed as "001.jpg", which is
    // already kept. Its survival is checked by its own name below.
    kept.insert(".kadrum-copy-dir000/");

    RemoveLeftoverCopies(dir.path());
    EXPECT_EQ(Tree(dir.path()), kept);
    EXPECT_TRUE(EntryExists(dir / ".kadrum-copy-lnk000"));
}

TEST(FileExists, IsTrueOnlyForExistingNonDirectories) {
    const TempDir dir;
    WriteFile(dir / "a.jpg", "x");
    std::filesystem::create_directory(dir / "d");
    EXPECT_TRUE(FileExists(dir / "a.jpg"));
    // A directory counts as not existing, just as a missing path does.
    EXPECT_FALSE(FileExists(dir / "d"));
    EXPECT_FALSE(FileExists(dir / "none"));
}

TEST(ForceDirectories, CreatesEveryMissingLevel) {
    const TempDir dir;
    // The levels it made, outermost first: their parents' entries must reach the disk too.
    EXPECT_EQ(ForceDirectories(dir / "Фото/2006"),
              (std::vector<std::string>{dir / "Фото", dir / "Фото/2006"}));
    EXPECT_EQ(ForceDirectories(dir / "Фото/2006/01"),
              (std::vector<std::string>{dir / "Фото/2006/01"}));
    EXPECT_TRUE(std::filesystem::is_directory(dir / "Фото/2006/01"));
    // When every level already exists, nothing is returned and nothing fails.
    EXPECT_TRUE(ForceDirectories(dir / "Фото/2006/01").empty());
    WriteFile(dir / "file", "x");
    // A regular file in the way makes it return an empty list without throwing, and nothing is
    // created.
    EXPECT_TRUE(ForceDirectories(dir / "file/sub").empty());  // fails quietly
    EXPECT_FALSE(std::filesystem::exists(dir / "file/sub"));
}

// Only a hint: whatever stands at the path, it returns at once and leaves the file as it was.
TEST(StartReading, NeitherFailsNorBlocksNorChangesAnything) {
    const TempDir dir;
    WriteFile(dir / "a.jpg", "photo");
    std::filesystem::create_directory(dir / "folder");
    ::mkfifo((dir / "pipe").c_str(), 0644);
    const std::set<std::string> before = Tree(dir.path());
    // Each literal is copied into a std::string so that `dir / name` works. A FIFO would block a
    // plain open for reading, and a missing path would fail one.
    for (const std::string name : {"a.jpg", "folder", "pipe", "missing"}) {
        SCOPED_TRACE(name);
        EXPECT_NO_THROW(StartReading(dir / name));
    }
    EXPECT_EQ(Tree(dir.path()), before);
    EXPECT_EQ(ReadFile(dir / "a.jpg"), "photo");
}

TEST(SyncDirectory, NamesTheDirectoryItCouldNotPutOnTheDisk) {
    const TempDir dir;
    EXPECT_NO_THROW(SyncDirectory(dir.path()));
    try {
        SyncDirectory(dir / "missing");
        // Reached only if no exception was thrown.
        ADD_FAILURE() << "a missing directory was put on the disk";
    } catch (const Exception& failure) {
        EXPECT_EQ(std::string(failure.what()), "Не удалось записать на диск содержимое каталога " +
                                                   dir / "missing" +
                                                   ": нет такого файла или каталога");
    }
}

}  // namespace
}  // namespace kadrum
