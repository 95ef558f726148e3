/*
 * Tests MountTable, which reads mountinfo-style lines. Each mount point is the fifth field, with
 * \ooo octal escapes decoded; lines too short to hold it are skipped, and incomplete or non-octal
 * escapes are kept as written. MountPointOf picks the longest mount point that contains a path by
 * whole components. MountPointsBelow lists the mount points strictly inside a directory, each
 * once.
 */
#include "renamer/MountTable.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kadrum {
namespace {

TEST(MountTable, ReadsTheMountPointsWithTheirEscapesDecoded) {
    const MountTable table = MountTable::Parse(
        "22 28 0:21 / /proc rw,relatime - proc proc rw\n"
        "28 1 254:0 / / rw,relatime - ext4 /dev/vda rw\n"
        "40 28 8:17 / /media/user/My\\040Disk rw,nosuid shared:7 - vfat /dev/sdb1 rw\n"
        "41 28 8:18 /sub /mnt/tab\\011and\\012line\\134back rw - ext4 /dev/sdb2 rw\n"
        "broken line\n"
        "42 28 0:50 / /mnt/half\\04 rw - tmpfs tmpfs rw");

    // "\\04" at the end has only two digits, so it stays as written; "broken line" yields nothing.
    EXPECT_EQ(table.MountPoints(),
              (std::vector<std::string>{"/proc", "/", "/media/user/My Disk",
                                        "/mnt/tab\tand\nline\\back", "/mnt/half\\04"}));
}

TEST(MountTable, DecodesEveryOctalEscape) {
    struct Case {
        const char* text;
        std::string decoded;
    };
    const std::vector<Case> cases = {
        {"plain", "plain"},     {"a\\040b", "a b"},
        {"\\134\\040", "\\ "},  {"\\303\\251t\\303\\251", "été"},
        {"end\\04", "end\\04"}, {"not\\089", "not\\089"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(DecodeMountEscapes(c.text), c.decoded);
    }
}

TEST(MountTable, FindsTheVolumeOfAPathAndTheMountsBelowADirectory) {
    const MountTable table = MountTable::Parse(
        "1 0 0:1 / / rw - ext4 a rw\n"
        "2 1 0:2 / /mnt/a rw - tmpfs b rw\n"
        "3 2 0:3 / /mnt/a/b/c rw - tmpfs c rw\n"
        "4 1 0:4 / /mnt/ab rw - tmpfs d rw\n"
        "5 2 0:5 / /mnt/a/b/c rw - tmpfs e rw\n");
    struct Case {
        const char* path;
        const char* volume;
    };
    for (const Case& c : std::vector<Case>{{"/", "/"},
                                           {"/mnt", "/"},
                                           {"/mnt/a", "/mnt/a"},
                                           {"/mnt/a/b", "/mnt/a"},
                                           {"/mnt/ab/x", "/mnt/ab"},
                                           {"/mnt/a/b/c/d", "/mnt/a/b/c"}}) {
        SCOPED_TRACE(c.path);
        // "/mnt/ab/x" belongs to "/mnt/ab", not "/mnt/a": matching is by whole names, and the
        // longest match wins.
        EXPECT_EQ(table.MountPointOf(c.path), c.volume);
    }
    // Two mounts stacked on "/mnt/a/b/c" are listed once, and the directory itself is not counted
    // as below itself.
    EXPECT_EQ(table.MountPointsBelow("/mnt/a"), (std::vector<std::string>{"/mnt/a/b/c"}));
    EXPECT_EQ(table.MountPointsBelow("/mnt"),
              (std::vector<std::string>{"/mnt/a", "/mnt/a/b/c", "/mnt/ab"}));
    EXPECT_TRUE(table.MountPointsBelow("/mnt/a/b/c").empty());
}

TEST(MountTable, ReadsThisProcesssTable) {
    const MountTable table = MountTable::Read();
    // The live table of this process; the root is always mounted at "/".
    EXPECT_EQ(table.MountPointOf("/"), "/");
    EXPECT_FALSE(table.MountPoints().empty());
}

TEST(PathLiesWithin, ComparesWholeNames) {
    EXPECT_TRUE(PathLiesWithin("/a/b", "/a"));
    EXPECT_TRUE(PathLiesWithin("/a", "/a"));
    EXPECT_TRUE(PathLiesWithin("/a", "/"));
    // "/ab" shares a prefix with "/a" but is a different name.
    EXPECT_FALSE(PathLiesWithin("/ab", "/a"));
    EXPECT_FALSE(PathLiesWithin("/a", "/a/b"));
}

}  // namespace
}  // namespace kadrum
