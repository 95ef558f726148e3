/*
 * Splits and joins "/"-separated paths as plain text, without touching the file system.
 */
#include "photolist/PathText.h"

namespace kadrum {

std::string JoinPath(std::string_view directory, std::string_view name) {
    std::string path(directory);
    // An empty directory gives the bare name, with no leading "/".
    if (!path.empty() && path.back() != '/') {
        path += '/';
    }
    path += name;
    return path;
}

std::string DirectoryPart(std::string_view path) {
    const std::size_t lastSlash = path.rfind('/');
    return lastSlash == std::string_view::npos ? std::string()
                                               : std::string(path.substr(0, lastSlash));
}

std::string DirectoryPrefix(std::string_view path) {
    const std::size_t lastSlash = path.rfind('/');
    return lastSlash == std::string_view::npos ? std::string()
                                               : std::string(path.substr(0, lastSlash + 1));
}

std::string_view ExtensionOf(std::string_view path) {
    const std::size_t slash = path.rfind('/');
    const std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
    // Only the last name is searched, so a dot in a directory ("/a.b/c") gives no extension,
    // "photo." gives "." and ".hidden" gives ".hidden".
    const std::size_t dot = name.rfind('.');
    return dot == std::string_view::npos ? std::string_view() : name.substr(dot);
}

}  // namespace kadrum
