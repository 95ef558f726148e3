#include "photolist/FileIdentity.h"

#include <sys/stat.h>

namespace kadrum {

FileIdentity IdentityOfPath(const std::string& path) {
    struct stat status {};
    if (path.empty() || ::stat(path.c_str(), &status) != 0) {
        return {};
    }
    return {static_cast<std::uint64_t>(status.st_dev), static_cast<std::uint64_t>(status.st_ino)};
}

std::uint32_t HashOfIdentity(const FileIdentity& identity) {
    // Inodes of one folder are often consecutive; a multiply and a shift spread them.
    std::uint64_t mixed = identity.inode ^ (identity.device * 0x9E3779B97F4A7C15ULL);
    mixed ^= mixed >> 31;
    mixed *= 0xBF58476D1CE4E5B9ULL;
    mixed ^= mixed >> 29;
    return static_cast<std::uint32_t>(mixed ^ (mixed >> 32));
}

}  // namespace kadrum
