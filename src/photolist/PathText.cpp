#include "photolist/PathText.h"

namespace kadrum {

std::string JoinPath(std::string_view directory, std::string_view name) {
    std::string path(directory);
    if (!path.empty() && path.back() != '/') {
        path += '/';
    }
    path += name;
    return path;
}

std::string DirectoryPartOf(std::string_view path) {
    const std::size_t lastSlash = path.rfind('/');
    return lastSlash == std::string_view::npos ? std::string()
                                               : std::string(path.substr(0, lastSlash + 1));
}

}  // namespace kadrum
