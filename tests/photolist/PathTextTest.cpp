/*
 * Tests the path text helpers. They only split or join text at slashes and dots and never touch
 * the file system.
 */
#include "photolist/PathText.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace kadrum {
namespace {

// DirectoryPart drops the last slash, so "/a.jpg" gives an empty string. DirectoryPrefix below
// keeps it, so "/a.jpg" gives "/".
TEST(PathTextTest, DirectoryPartIsTheTextBeforeTheLastSlash) {
    struct Case {
        std::string path;
        std::string directory;
    };
    const Case cases[] = {
        {"/tmp/Фото/2006/001.jpg", "/tmp/Фото/2006"},
        {"/a.jpg", ""},
        {"/photos/", "/photos"},
        {"001.jpg", ""},
        {"", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(DirectoryPart(c.path), c.directory);
    }
}

TEST(PathTextTest, DirectoryPrefixKeepsTheLastSlash) {
    struct Case {
        std::string path;
        std::string directory;
    };
    const Case cases[] = {
        {"/photos/a.jpg", "/photos/"},
        {"/a.jpg", "/"},
        {"/photos/", "/photos/"},
        {"/home/u/Фото/кадр.jpg", "/home/u/Фото/"},
        {"a.jpg", ""},
        {"", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(DirectoryPrefix(c.path), c.directory);
    }
}

// JoinPath adds a slash only when the directory does not already end with one. An empty directory
// gives the bare name.
TEST(PathTextTest, JoinPathPutsOneSlashBetween) {
    EXPECT_EQ(JoinPath("/", "a.jpg"), "/a.jpg");
    EXPECT_EQ(JoinPath("/photos", "a.jpg"), "/photos/a.jpg");
    EXPECT_EQ(JoinPath("/photos/", "a.jpg"), "/photos/a.jpg");
    EXPECT_EQ(JoinPath("", "a.jpg"), "a.jpg");
}

// Only the last path component is searched, so the dot in "/photos.d" gives no extension.
TEST(PathTextTest, ExtensionOfTakesTheLastNamesLastDot) {
    EXPECT_EQ(ExtensionOf("/photos/IMG_1.CR3"), ".CR3");
    EXPECT_EQ(ExtensionOf("/photos/IMG_1.CR3.xmp"), ".xmp");
    EXPECT_EQ(ExtensionOf("/photos.d/IMG_1"), "");
    EXPECT_EQ(ExtensionOf("a"), "");
}

}  // namespace
}  // namespace kadrum
