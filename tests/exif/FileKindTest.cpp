#include "exif/FileKind.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace kadrum {
namespace {

struct KindCase {
    const char* path;
    const char* extension;
    FileKind kind;
};

TEST(FileKind, ExtensionChoosesTheReader) {
    const KindCase cases[] = {
        {"/photos/a.jpg", ".jpg", FileKind::jpeg},
        {"/photos/a.JPG", ".jpg", FileKind::jpeg},
        {"/photos/a.Jpeg", ".jpeg", FileKind::jpeg},
        {"/photos/a.jpe", ".jpe", FileKind::jpeg},
        {"/photos/a.tif", ".tif", FileKind::tiff},
        {"/photos/a.TIFF", ".tiff", FileKind::tiff},
        {"/photos/a.Nef", ".nef", FileKind::tiff},
        {"/photos/a.jfif", ".jfif", FileKind::other},
        {"/photos/a.png", ".png", FileKind::other},
        {"/photos/a.mov", ".mov", FileKind::other},
        {"/photos/a.jpg.bak", ".bak", FileKind::other},
        {"/photos/a", "", FileKind::other},
        {"/photos.jpg/a", "", FileKind::other},
        {"/photos/a.", ".", FileKind::other},
        {"/photos/.jpg", ".jpg", FileKind::jpeg},
        {"a.JPEG", ".jpeg", FileKind::jpeg},
        {"", "", FileKind::other},
        // Only ASCII letters are folded.
        {"/photos/a.jpÉg", ".jpÉg", FileKind::other},
    };
    for (const KindCase& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(lowerCaseExtension(c.path), c.extension);
        EXPECT_EQ(fileKindOf(c.path), c.kind);
    }
}

struct ContentCase {
    std::vector<std::uint8_t> firstBytes;
    const char* path;
    FileKind kind;
};

TEST(FileKind, FirstBytesWinOverTheExtension) {
    const ContentCase cases[] = {
        {{0xFF, 0xD8, 0xFF, 0xE1}, "/photos/DSC_0001.nef", FileKind::jpeg},
        {{0xFF, 0xD8, 0xFF, 0xE0}, "/photos/a.mov", FileKind::jpeg},
        {{'I', 'I', 42, 0}, "/photos/a.jpg", FileKind::tiff},
        {{'M', 'M', 0, 42}, "/photos/a", FileKind::tiff},
        // Bytes that tell nothing leave it to the extension.
        {{'I', 'I', 0, 0}, "/photos/a.tif", FileKind::tiff},
        {{0, 0, 0, 0}, "/photos/a.jpg", FileKind::jpeg},
        {{}, "/photos/a.jpg", FileKind::jpeg},
        {{0xFF}, "/photos/a.mov", FileKind::other},
        {{'M', 'M', 42, 0}, "/photos/a.mov", FileKind::other},
    };
    for (const ContentCase& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(fileKindOf(c.firstBytes, c.path), c.kind);
    }
}

}  // namespace
}  // namespace kadrum
