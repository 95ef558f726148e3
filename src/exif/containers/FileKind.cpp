#include "exif/containers/FileKind.h"
#include "exif/bytes/ByteOrder.h"

#include <algorithm>
#include <array>
#include <initializer_list>

namespace kadrum {

namespace {

constexpr std::array<ExtensionKind, 37> extensionKinds{{
    {".jpg", FileKind::jpeg},     {".jpeg", FileKind::jpeg},     {".jpe", FileKind::jpeg},
    {".tif", FileKind::tiff},     {".tiff", FileKind::tiff},     {".nef", FileKind::tiff},
    {".cr2", FileKind::tiff},     {".nrw", FileKind::tiff},      {".arw", FileKind::tiff},
    {".sr2", FileKind::tiff},     {".srf", FileKind::tiff},      {".dng", FileKind::tiff},
    {".orf", FileKind::tiff},     {".rw2", FileKind::tiff},      {".pef", FileKind::tiff},
    {".srw", FileKind::tiff},     {".3fr", FileKind::tiff},      {".erf", FileKind::tiff},
    {".kdc", FileKind::tiff},     {".mef", FileKind::tiff},      {".mos", FileKind::tiff},
    {".iiq", FileKind::tiff},     {".heic", FileKind::isoMedia}, {".heif", FileKind::isoMedia},
    {".hif", FileKind::isoMedia}, {".avif", FileKind::isoMedia}, {".cr3", FileKind::isoMedia},
    {".mov", FileKind::isoMedia}, {".mp4", FileKind::isoMedia},  {".m4v", FileKind::isoMedia},
    {".3gp", FileKind::isoMedia}, {".3g2", FileKind::isoMedia},  {".raf", FileKind::raf},
    {".mrw", FileKind::mrw},      {".png", FileKind::png},       {".webp", FileKind::webp},
    {".qt", FileKind::isoMedia},
}};

// Box types a QuickTime file may start with instead of `ftyp`.
constexpr std::array<std::string_view, 7> firstBoxTypes{"ftyp", "wide", "free", "skip",
                                                        "mdat", "moov", "pnot"};

}  // namespace

std::string lowerCaseExtension(std::string_view path) {
    const std::size_t slash = path.rfind('/');
    const std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
    const std::size_t dot = name.rfind('.');
    if (dot == std::string_view::npos) {
        return {};
    }
    std::string extension(name.substr(dot));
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

FileKind fileKindOf(std::string_view path) {
    const std::string extension = lowerCaseExtension(path);
    for (const ExtensionKind& known : extensionKinds) {
        if (known.extension == extension) {
            return known.kind;
        }
    }
    return FileKind::other;
}

FileKind fileKindOf(std::span<const std::uint8_t> firstBytes, std::string_view path) {
    return fileKindOf(firstBytes, fileKindOf(path));
}

FileKind fileKindOf(std::span<const std::uint8_t> firstBytes, FileKind kindByName) {
    const auto bytesAt = [firstBytes](std::size_t at, std::string_view magic) {
        return bytesSpellAt(firstBytes, at, magic);
    };
    using namespace std::string_view_literals;
    if (bytesAt(0, "\xFF\xD8"sv)) {
        return FileKind::jpeg;
    }
    for (const std::string_view tiff :
         {"II*\0"sv, "MM\0*"sv, "IIRO"sv, "IIRS"sv, "MMOR"sv, "IIU\0"sv}) {
        if (bytesAt(0, tiff)) {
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
    if (bytesAt(0, "RIFF"sv) && bytesAt(8, "WEBP"sv)) {
        return FileKind::webp;
    }
    if (std::ranges::any_of(firstBoxTypes,
                            [&bytesAt](std::string_view type) { return bytesAt(4, type); })) {
        return FileKind::isoMedia;
    }
    return kindByName;
}

}  // namespace kadrum
