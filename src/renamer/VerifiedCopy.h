#pragma once

#include <time.h>

#include <cstdint>
#include <string>
#include <vector>

namespace kadrum {

// A copy that was read back from its destination after its data reached the disk, and found to
// hold the bytes its source gave.
struct VerifiedCopy {
    std::string relativePath;  // below the destination directory, levels separated by "/"
    std::uint64_t size = 0;
    timespec modified{};      // the copy's modification time, as its file system keeps it
    std::uint64_t xxh64 = 0;  // XXH64 (seed 0) of the source's bytes and of the copy's alike
};

// The copies of one destination of a run that are in place and verified, in row order.
struct DestinationCopies {
    std::string directory;  // absolute
    bool backup = false;    // the backup directory, not the target directory
    std::vector<VerifiedCopy> copies;
};

}  // namespace kadrum
