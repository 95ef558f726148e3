#pragma once

#include <optional>
#include <string_view>

#include "exif/bytes/ByteBlock.h"
#include "exif/tiff/DirectoryWalker.h"

namespace kadrum {

class TImageInfo;

// The statuses of an EXIF segment whose header is wrong.
inline constexpr std::string_view statusIncorrectExifHeader = "Incorrect Exif header";
inline constexpr std::string_view statusInvalidAlignment = "Invalid Exif alignment marker";

// What the header of an EXIF segment said, and whether its directories could be walked.
struct ExifSegmentFindings {
    // A wrong header or byte-order mark; empty when both are right.
    std::string_view status;
    // Big-endian ("MM") or not ("II"); none when the header is wrong before the mark.
    std::optional<bool> bigEndian;
    // The first directory could not be read; the failure is noted in the image information.
    bool readFailed = false;
};

// Reads the EXIF segment of a JPEG file: checks its header and walks its first directory.
class ExifSegmentReader {
  public:
    explicit ExifSegmentReader(MakerNoteReader readMakerNote) noexcept
        : m_readMakerNote(readMakerNote) {}

    // `segment` is the segment as a JPEG section keeps it, from its two length bytes on, and
    // `storedLength` the length they state. When the header is right, the directories are
    // walked into `info` (a new one), whose window becomes the segment's bytes, shared, not
    // copied.
    ExifSegmentFindings read(const ByteBlock& segment, int storedLength, TImageInfo& info) const;

  private:
    MakerNoteReader m_readMakerNote;
};

}  // namespace kadrum
