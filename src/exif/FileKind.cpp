#include "exif/FileKind.h"

namespace kadrum {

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

}  // namespace kadrum
