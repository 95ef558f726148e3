#pragma once

#include <cstdint>

namespace kadrum {

class TImageInfo;

// Set by a maker-note translation that writes trace lines of its own, so that the maker
// directory walk puts them before the tag's own line. One flag per thread: readers on
// different threads never share it.
bool& TraceExpanded() noexcept;

// The maker-note reader: decodes the MakerNote block of the makes it knows through the image
// information's maker-directory walk. It knows no make yet, so it reads nothing.
class TmsInfo {
  public:
    TmsInfo(bool fromTiff, TImageInfo& imageInfo) noexcept;

    TmsInfo(const TmsInfo&) = delete;
    TmsInfo& operator=(const TmsInfo&) = delete;

    // True when the camera make is one whose maker note it reads.
    bool ReadMakerNote(TImageInfo& imageInfo);

    bool FromTiff = false;
    TImageInfo& ImageInfo;
    std::int64_t MakerBase = 0;  // position of the maker note in the image information's block
};

}  // namespace kadrum
