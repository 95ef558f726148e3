#include "exif/FileKind.h"

#include <gtest/gtest.h>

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

}  // namespace
}  // namespace kadrum
