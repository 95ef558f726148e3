#include "photolist/ReadableKinds.h"

#include <string>
#include <vector>

namespace kadrum {

FileMaskList ReadableFileMaskList() {
    return FileMaskList(
        std::vector<std::string>(readableFileMasks.begin(), readableFileMasks.end()));
}

}  // namespace kadrum
