/*
 * Picks the reader for a file in two ways: from its lower-cased extension looked up in
 * extensionKinds, and from marks in its first bytes, which override the name. The byte test
 * returns the kind the name gives when no mark matches. knownExtensionOf, fileKindOf(path) and
 * lowerCaseExtension build on one another in that order.
 */
#include "exif/containers/FileKind.h"
#include "exif/bytes/ByteOrder.h"

#include <algorithm>
#include <array>
#include <initializer_list>
#include <iterator>

namespace kadrum {

namespace {

// Short aliases used only by the table below.
constexpr FileKind jpeg = FileKind::jpeg;
constexpr FileKind tiff = FileKind::tiff;
constexpr FileKind iso = FileKind::isoMedia;
constexpr FileKind notRead = FileKind::other;
constexpr MediaKind photo = MediaKind::photo;
constexpr MediaKind raw = MediaKind::raw;
constexpr MediaKind heif = MediaKind::heif;
constexpr MediaKind video = MediaKind::video;
constexpr MediaKind byProduct = MediaKind::byProduct;

// clang-format off
constexpr ExtensionKind extensionKinds[] = {
    {".jpg", jpeg, photo},
    {".jpeg", jpeg, photo},
    {".jpe", jpeg, photo},
    {".tif", tiff, photo},
    {".tiff", tiff, photo},
    {".nef", tiff, raw},
    {".cr2", tiff, raw},
    {".nrw", tiff, raw},
    {".arw", tiff, raw},
    {".sr2", tiff, raw},
    {".srf", tiff, raw},
    {".dng", tiff, raw},
    {".orf", tiff, raw},
    {".rw2", tiff, raw},
    {".pef", tiff, raw},
    {".srw", tiff, raw},
    {".3fr", tiff, raw},
    {".erf", tiff, raw},
    {".kdc", tiff, raw},
    {".mef", tiff, raw},
    {".mos", tiff, raw},
    {".iiq", tiff, raw},
    {".heic", iso, heif},
    {".heif", iso, heif},
    {".hif", iso, heif},
    {".avif", iso, heif},
    {".cr3", iso, raw},
    {".mov", iso, video},
    {".mp4", iso, video},
    {".m4v", iso, video},
    {".3gp", iso, video},
    {".3g2", iso, video},
    {".raf", FileKind::raf, raw},
    {".mrw", FileKind::mrw, raw},
    {".png", FileKind::png, photo},
    {".webp", FileKind::webp, photo},
    {".qt", iso, video},
    // Written beside the shots: a clip's thumbnail and low-resolution proxy, a card's catalogue,
    // a clip's sidecar, a camera's settings or firmware.
    {".thm", notRead, byProduct},
    {".lrv", notRead, byProduct},
    {".ctg", notRead, byProduct},
    {".xml", notRead, byProduct},
    {".bin", notRead, byProduct},
};
// clang-format on

// Box types a QuickTime file may start with instead of `ftyp`.
constexpr std::array<std::string_view, 7> firstBoxTypes{"ftyp", "wide", "free", "skip",
                                                        "mdat", "moov", "pnot"};

}  // namespace

std::string lowerCaseExtension(std::string_view path) {
    const std::size_t slash = path.rfind('/');
    // Only the part after the last '/' is searched. Example: "/a/b.c/README" gives empty rather
    // than ".c/readme".
    const std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
    const std::size_t dot = name.rfind('.');
    if (dot == std::string_view::npos) {
        return {};
    }
    std::string extension(name.substr(dot));
    // Only ASCII letters change; other bytes stay as they are.
    for (char& c : extension) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return extension;
}

std::span<const ExtensionKind> knownExtensions() noexcept {
    return extensionKinds;
}

const ExtensionKind* knownExtensionOf(std::string_view path) {
    const std::string extension = lowerCaseExtension(path);
    // The projection compares each row's extension with the lower-cased string.
    const auto known = std::ranges::find(extensionKinds, extension, &ExtensionKind::extension);
    return known == std::end(extensionKinds) ? nullptr : &*known;
}

FileKind fileKindOf(std::string_view path) {
    const ExtensionKind* const known = knownExtensionOf(path);
    return known == nullptr ? FileKind::other : known->kind;
}

FileKind fileKindOf(std::span<const std::uint8_t> firstBytes, std::string_view path) {
    // The name's kind is always worked out, even when the bytes decide.
    return fileKindOf(firstBytes, fileKindOf(path));
}

FileKind fileKindOf(std::span<const std::uint8_t> firstBytes, FileKind kindByName) {
    const auto bytesAt = [firstBytes](std::size_t at, std::string_view magic) {
        return bytesSpellAt(firstBytes, at, magic);
    };
    using namespace std::string_view_literals;
    // Tests run in order, and the first mark that matches wins.
    if (bytesAt(0, "\xFF\xD8"sv)) {
        return FileKind::jpeg;
    }
    // Six marks all go to the TIFF-family reader.
    for (const std::string_view tiffMagic :
         {"II*\0"sv, "MM\0*"sv, "IIRO"sv, "IIRS"sv, "MMOR"sv, "IIU\0"sv}) {
        if (bytesAt(0, tiffMagic)) {
            return FileKind::tiff;
        }
    }
    if (bytesAt(0, "FUJIFILMCCD-RAW"sv)) {
        return FileKind::raf;
    }
    if (bytesAt(0, "\0MRM"sv)) {
        return FileKind::mrw;
    }
    if (bytesAt(0, "\x89PNG\r\n\x1A\n"sv)) {
        return FileKind::png;
    }
    // Bytes 4 to 7, between the two marks, are not looked at.
    if (bytesAt(0, "RIFF"sv) && bytesAt(8, "WEBP"sv)) {
        return FileKind::webp;
    }
    // A known box type at offset 4, after the 4-byte box size, marks ISO media. This test comes
    // last because it looks at only four bytes.
    if (std::ranges::any_of(firstBoxTypes,
                            [&bytesAt](std::string_view type) { return bytesAt(4, type); })) {
        return FileKind::isoMedia;
    }
    // Nothing matched, so the extension decides, which may be FileKind::other.
    return kindByName;
}

}  // namespace kadrum
