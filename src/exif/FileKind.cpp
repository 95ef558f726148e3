/*
 * Decides a file's kind, first from its extension and then from its first bytes, which take
 * precedence over the name when they hold a JPEG or TIFF signature.
 */
#include "exif/FileKind.h"

#include <algorithm>
#include <initializer_list>

namespace kadrum {

std::string lowerCaseExtension(std::string_view path) {
    // Only '/' separates the name. "photo.tar.JPG" gives ".jpg", "dir.d/file" gives an empty text,
    // and ".hidden" gives ".hidden".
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

FileKind fileKindOf(std::string_view path) {
    const std::string extension = lowerCaseExtension(path);
    if (extension == ".jpg" || extension == ".jpeg" || extension == ".jpe") {
        return FileKind::jpeg;
    }
    if (extension == ".tif" || extension == ".tiff" || extension == ".nef") {
        return FileKind::tiff;
    }
    return FileKind::other;
}

FileKind fileKindOf(std::span<const std::uint8_t> firstBytes, std::string_view path) {
    return fileKindOf(firstBytes, fileKindOf(path));
}

FileKind fileKindOf(std::span<const std::uint8_t> firstBytes, FileKind kindByName) {
    const auto startsWith = [firstBytes](std::initializer_list<std::uint8_t> magic) {
        return firstBytes.size() >= magic.size() &&
               std::equal(magic.begin(), magic.end(), firstBytes.begin());
    };
    // With fewer than two bytes no magic can match, so the kind the name gives is returned.
    if (startsWith({0xFF, 0xD8})) {
        return FileKind::jpeg;
    }
    if (startsWith({'I', 'I', 42, 0}) || startsWith({'M', 'M', 0, 42})) {
        return FileKind::tiff;
    }
    return kindByName;
}

}  // namespace kadrum
