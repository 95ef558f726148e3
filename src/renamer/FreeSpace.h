#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace kadrum {

// What one file system must take from a run, and what it has free.
struct VolumeSpace {
    std::vector<std::string> destinations;  // the run's directories on it, in the run's order
    std::uint64_t needed = 0;
    std::uint64_t available = 0;  // as an unprivileged user may use it
};

// Groups `destinations` (existing directories) by file system and adds up what the copies of
// files of `sizes` take there, each size rounded up to the file system's blocks: two
// destinations on one file system need the room twice. A destination whose file system cannot
// be asked counts as having room.
std::vector<VolumeSpace> MeasureSpace(const std::vector<std::string>& destinations,
                                      const std::vector<std::uint64_t>& sizes);

// Throws kadrum::Exception naming the destinations of the first volume without room for its
// copies, and by how much it is short.
void RefuseShortSpace(const std::vector<VolumeSpace>& volumes);

}  // namespace kadrum
