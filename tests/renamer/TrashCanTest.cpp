/*
 * Tests TrashCan as it moves entries into a trash directory with files and info subdirectories. It
 * covers how paths are percent-encoded, the info text with the local deletion time, and which
 * trash directory a mounted volume gets. It also checks that a failed move or a very long name
 * leaves the trash consistent. Each test works in its own TempDir, and the volume test parses a
 * mount table in which that directory is a mount point of its own.
 */
#include "renamer/TrashCan.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "RunFiles.h"
#include "TrashFiles.h"
#include "common/ScopedTimeZone.h"
#include "common/TempDir.h"
#include "renamer/FileDescriptor.h"
#include "renamer/MountTable.h"

namespace kadrum {
namespace {

namespace fs = std::filesystem;

using test::ReadFile;
using test::TempDir;

// Unreserved characters and "/" pass through; anything else, including "%", control bytes and each
// byte of a UTF-8 letter, becomes %XX in uppercase hex, and decoding must give the path back.
TEST(TrashCan, EncodesPathsAsUrlsDo) {
    struct Case {
        std::string path;
        std::string encoded;
    };
    const std::vector<Case> cases = {
        {"/home/user/IMG_0001.JPG", "/home/user/IMG_0001.JPG"},
        {"/a b/c", "/a%20b/c"},
        {"100%.jpg", "100%25.jpg"},
        {"-_.!~*'()", "-_.!~*'()"},
        {"#?;:@&=+$,", "%23%3F%3B%3A%40%26%3D%2B%24%2C"},
        {"фото", "%D1%84%D0%BE%D1%82%D0%BE"},
        {std::string("a\nb\x7f", 4), "a%0Ab%7F"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(TrashCan::EncodePath(c.path), c.encoded);
        EXPECT_EQ(test::DecodePercent(c.encoded), c.path);
    }
}

TEST(TrashCan, InfoTextGivesThePathAndTheLocalTime) {
    // The time zone is set only for this test's scope, so the local DeletionDate does not depend
    // on the machine; the text ends with a newline.
    const test::ScopedTimeZone zone("Europe/Moscow");
    // 2024-03-05 09:07:08 UTC, 12:07:08 in Moscow
    EXPECT_EQ(TrashCan::InfoText("/media/photos/a b.jpg", 1709629628),
              "[Trash Info]\nPath=/media/photos/a%20b.jpg\nDeletionDate=2024-03-05T12:07:08\n");
}

// A table where `volume` is a mount point of its own, apart from the data home's.
MountTable TableWithVolume(const std::string& volume) {
    // Mount lines write a blank as \040, so "vol ume" must be escaped for the parsed table to
    // match the volume path.
    std::string escaped;
    for (const char c : volume) {
        escaped += c == ' ' ? std::string("\\040") : std::string(1, c);
    }
    return MountTable::Parse("1 0 0:1 / / rw - ext4 a rw\n2 1 0:2 / " + escaped +
                             " rw - ext4 b rw\n");
}

// The shared directory /.Trash/<uid> is taken only when .Trash is a real directory with the sticky
// bit; otherwise the own /.Trash-<uid> is used. If the own one is a link or a file, ForPath throws
// TrashUnavailable naming it and the reason.
TEST(TrashCan, AVolumeTakesTheSharedTrashOnlyWhenItIsSafe) {
    const unsigned uid = ::getuid();
    const std::string shared = "/.Trash/" + std::to_string(uid);
    const std::string own = "/.Trash-" + std::to_string(uid);
    struct Case {
        const char* name;
        std::function<void(const std::string& volume)> make;
        std::string trash;  // below the volume; empty when refused
        std::string reason;
    };
    const std::vector<Case> cases = {
        {"nothing there", [](const std::string&) {}, own, ""},
        {"a shared .Trash with the sticky bit",
         [](const std::string& volume) {
             fs::create_directory(volume + "/.Trash");
             ::chmod((volume + "/.Trash").c_str(), 01777);
         },
         shared, ""},
        {"a shared .Trash without the sticky bit",
         [](const std::string& volume) { fs::create_directory(volume + "/.Trash"); }, own, ""},
        {"a shared .Trash that is a link",
         [](const std::string& volume) {
             fs::create_directory(volume + "/elsewhere");
             ::chmod((volume + "/elsewhere").c_str(), 01777);
             fs::create_directory_symlink(volume + "/elsewhere", volume + "/.Trash");
         },
         own, ""},
        {"an own Trash that is a link",
         [&own](const std::string& volume) {
             fs::create_directory(volume + "/elsewhere");
             fs::create_directory_symlink(volume + "/elsewhere", volume + own);
         },
         "", "это символьная ссылка"},
        {"an own Trash that is a file",
         [&own](const std::string& volume) { test::WriteFile(volume + own, "x"); }, "",
         "это не каталог"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TempDir dir;
        // canonical resolves the temporary path so that it matches the mount point in the table
        // and the expected directories.
        const std::string volume = fs::canonical(dir.directory("vol ume")).string();
        const std::string photos = dir.directory("vol ume/photos");
        c.make(volume);
        const MountTable table = TableWithVolume(volume);
        try {
            const TrashCan trash = TrashCan::ForPath(photos, dir / "home/data", uid, table);
            EXPECT_EQ(trash.Directory(), volume + c.trash);
            EXPECT_EQ(trash.TopDirectory(), volume);
            // lstat does not follow links, so each of the trash directory, files and info must
            // itself be a directory entry with mode 0700.
            for (const char* part : {"", "/files", "/info"}) {
                struct stat status {};
                ASSERT_EQ(::lstat((trash.Directory() + part).c_str(), &status), 0) << part;
                EXPECT_EQ(status.st_mode & 07777, 0700u) << part;
            }
            // The data home must not be created when the volume's own trash is used.
            EXPECT_FALSE(fs::exists(dir / "home"));
        } catch (const TrashUnavailable& failure) {
            EXPECT_EQ(c.trash, "") << failure.what();
            EXPECT_EQ(failure.Code(), MessageCode::TrashNotMade);
            EXPECT_EQ(failure.Directory().Filled(), volume + own);
            EXPECT_EQ(failure.Reason().Filled(), c.reason);
        }
    }
}

TEST(TrashCan, AFailedMoveLeavesNoInfoFile) {
    const TempDir dir;
    const std::string data = dir.directory("data");
    const std::string photos = fs::canonical(dir.directory("photos")).string();
    const TrashCan trash = TrashCan::ForPath(photos, data, ::getuid(), MountTable::Read());
    const FileDescriptor parent(::open(photos.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));

    try {
        // The entry does not exist, so the move must fail and name its full path; after that both
        // info and files must be empty.
        trash.Put(parent.get(), "gone.jpg", photos + "/gone.jpg", 0);
        ADD_FAILURE() << "moved an entry that is not there";
    } catch (const Exception& failure) {
        EXPECT_NE(std::string(failure.what()).find(photos + "/gone.jpg"), std::string::npos)
            << failure.what();
    }

    EXPECT_TRUE(fs::is_empty(trash.Directory() + "/info"));
    EXPECT_TRUE(fs::is_empty(trash.Directory() + "/files"));
}

TEST(TrashCan, ALongNameIsCutSoThatItsInfoFileFits) {
    const TempDir dir;
    const std::string photos = fs::canonical(dir.directory("photos")).string();
    const TrashCan trash =
        TrashCan::ForPath(photos, dir.directory("data"), ::getuid(), MountTable::Read());
    const FileDescriptor parent(::open(photos.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    // 125 two-byte letters: 250 bytes, a cut in the middle of one would break it.
    std::string name;
    // Both puts use one original path, so their trashed names must differ, and each info file's
    // Path must be the encoded full original path, not the cut name.
    for (int i = 0; i < 125; ++i) {
        name += "ф";
    }
    for (const char* content : {"first", "second"}) {
        SCOPED_TRACE(content);
        test::WriteFile(photos + "/" + name, content);
        const std::string trashed = trash.Put(parent.get(), name, photos + "/" + name, 0);

        // 10 is the length of ".trashinfo", so the info file's name stays within 255 bytes.
        EXPECT_LE(trashed.size() + 10, 255u);
        EXPECT_TRUE(trashed.starts_with(name.substr(0, 200)));
        EXPECT_EQ(ReadFile(trash.Directory() + "/files/" + trashed), content);
        EXPECT_EQ(test::InfoValue(ReadFile(trash.Directory() + "/info/" + trashed + ".trashinfo"),
                                  "Path"),
                  TrashCan::EncodePath(photos + "/" + name));
    }
    EXPECT_EQ(test::RestoreFromTrash(trash.Directory()), 1);  // the second one's place is taken
    EXPECT_EQ(ReadFile(photos + "/" + name), "first");
}

}  // namespace
}  // namespace kadrum
