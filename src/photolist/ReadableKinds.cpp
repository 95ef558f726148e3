#include "photolist/ReadableKinds.h"

#include "exif/containers/FileKind.h"

namespace kadrum {

std::vector<std::string> ReadableFileMasks() {
    std::vector<std::string> masks;
    for (const ExtensionKind& known : knownExtensions()) {
        masks.push_back("*" + std::string(known.extension));
    }
    return masks;
}

FileMaskList ReadableFileMaskList() {
    return FileMaskList(ReadableFileMasks());
}

}  // namespace kadrum
