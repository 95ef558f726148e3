/*
 * Checks how a path, and the file's first bytes when given, pick the FileKind that decides which
 * reader handles a file. lowerCaseExtension takes the text from the last dot of the last path
 * component, folded to lower case, and fileKindOf maps it to a kind. The two-argument fileKindOf
 * first looks for a known header in the bytes and falls back to the extension only when it finds
 * none. An extension without a mapping, or no extension at all, gives FileKind::other.
 */
#include "exif/containers/FileKind.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace kadrum {
namespace {

// One row holds the path, the extension lowerCaseExtension must return for it (dot included) and
// the kind fileKindOf must give.
struct KindCase {
    const char* path;
    const char* extension;
    FileKind kind;
};

TEST(FileKind, ExtensionChoosesTheReader) {
    // Only the part after the last dot counts, so a.jpg.bak is other. A dot in a directory name
    // gives no extension. A name that is only .jpg still counts as jpeg. A trailing dot gives "."
    // and other.
    const KindCase cases[] = {
        {"/photos/a.jpg", ".jpg", FileKind::jpeg},
        {"/photos/a.JPG", ".jpg", FileKind::jpeg},
        {"/photos/a.Jpeg", ".jpeg", FileKind::jpeg},
        {"/photos/a.jpe", ".jpe", FileKind::jpeg},
        {"/photos/a.tif", ".tif", FileKind::tiff},
        {"/photos/a.TIFF", ".tiff", FileKind::tiff},
        {"/photos/a.Nef", ".nef", FileKind::tiff},
        {"/photos/a.jfif", ".jfif", FileKind::other},
        {"/photos/a.png", ".png", FileKind::png},
        {"/photos/a.mov", ".mov", FileKind::isoMedia},
        {"/photos/a.webp", ".webp", FileKind::webp},
        {"/photos/IMG_1.HEIC", ".heic", FileKind::isoMedia},
        {"/photos/a.cr3", ".cr3", FileKind::isoMedia},
        {"/photos/a.3g2", ".3g2", FileKind::isoMedia},
        {"/photos/a.raf", ".raf", FileKind::raf},
        {"/photos/a.MRW", ".mrw", FileKind::mrw},
        {"/photos/a.cr2", ".cr2", FileKind::tiff},
        {"/photos/a.ARW", ".arw", FileKind::tiff},
        {"/photos/a.iiq", ".iiq", FileKind::tiff},
        {"/photos/a.gif", ".gif", FileKind::other},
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
    // A header must be complete and exact to count. MM followed by 42 0 has its bytes in the wrong
    // order. A lone 0xFF is too short, and so are the eight FUJIFILM bytes without the rest of the
    // raw header. moof is not among the box types accepted first. Each of these cases goes to the
    // extension.
    const ContentCase cases[] = {
        {{0xFF, 0xD8, 0xFF, 0xE1}, "/photos/DSC_0001.nef", FileKind::jpeg},
        {{0xFF, 0xD8, 0xFF, 0xE0}, "/photos/a.mov", FileKind::jpeg},
        {{'I', 'I', 42, 0}, "/photos/a.jpg", FileKind::tiff},
        {{'M', 'M', 0, 42}, "/photos/a", FileKind::tiff},
        // Bytes that tell nothing leave it to the extension.
        {{'I', 'I', 0, 0}, "/photos/a.tif", FileKind::tiff},
        {{0, 0, 0, 0}, "/photos/a.jpg", FileKind::jpeg},
        {{}, "/photos/a.jpg", FileKind::jpeg},
        {{0xFF}, "/photos/a.txt", FileKind::other},
        {{'M', 'M', 42, 0}, "/photos/a.txt", FileKind::other},
        {{0xFF}, "/photos/a.mov", FileKind::isoMedia},
        // The raw variants of the TIFF header.
        {{'I', 'I', 'R', 'O'}, "/photos/a.jpg", FileKind::tiff},
        {{'I', 'I', 'R', 'S'}, "/photos/a", FileKind::tiff},
        {{'M', 'M', 'O', 'R'}, "/photos/a", FileKind::tiff},
        {{'I', 'I', 'U', 0}, "/photos/a", FileKind::tiff},
        // ISO base media: `ftyp` first, or another box a QuickTime file may start with.
        {{0, 0, 0, 24, 'f', 't', 'y', 'p', 'h', 'e', 'i', 'c'},
         "/photos/a.jpg",
         FileKind::isoMedia},
        {{0, 0, 0, 8, 'w', 'i', 'd', 'e'}, "/photos/a", FileKind::isoMedia},
        {{0, 0, 0, 8, 'f', 'r', 'e', 'e'}, "/photos/a", FileKind::isoMedia},
        {{0, 0, 9, 0, 'm', 'd', 'a', 't'}, "/photos/a", FileKind::isoMedia},
        {{0, 0, 9, 0, 'm', 'o', 'o', 'v'}, "/photos/a", FileKind::isoMedia},
        {{0, 0, 9, 0, 'm', 'o', 'o', 'f'}, "/photos/a", FileKind::other},
        {{'F', 'U', 'J', 'I', 'F', 'I', 'L', 'M', 'C', 'C', 'D', '-', 'R', 'A', 'W', ' '},
         "/photos/a.tif",
         FileKind::raf},
        {{'F', 'U', 'J', 'I', 'F', 'I', 'L', 'M'}, "/photos/a", FileKind::other},
        {{0, 'M', 'R', 'M', 0, 0, 1, 0}, "/photos/a", FileKind::mrw},
        {{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'}, "/photos/a", FileKind::png},
        {{'R', 'I', 'F', 'F', 1, 0, 0, 0, 'W', 'E', 'B', 'P'}, "/photos/a", FileKind::webp},
        {{'R', 'I', 'F', 'F', 1, 0, 0, 0, 'A', 'V', 'I', ' '}, "/photos/a.webp", FileKind::webp},
        {{'R', 'I', 'F', 'F', 1, 0, 0, 0, 'A', 'V', 'I', ' '}, "/photos/a", FileKind::other},
    };
    for (const ContentCase& c : cases) {
        SCOPED_TRACE(c.path);
        // Of the RIFF cases, only the WEBP form is known by its content. The AVI form is webp only
        // through the .webp extension, and other without one.
        EXPECT_EQ(fileKindOf(c.firstBytes, c.path), c.kind);
    }
}

}  // namespace
}  // namespace kadrum
