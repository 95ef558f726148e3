#pragma once

#include <array>
#include <cstddef>
#include <optional>

#include "exif/bytes/SourceCursor.h"
#include "exif/bytes/WalkLimits.h"
#include "exif/jpeg/Section.h"

namespace kadrum {

class ByteSource;

// The marker segments that a scan of a JPEG file kept, in file order, and the roles of some.
struct JpegSections {
    std::array<tSection, maxJpegSections> sections{};
    int count = 0;  // of sections in use
    // Indexes into sections.
    std::optional<std::size_t> exif;
    std::optional<std::size_t> iptc;
    std::optional<std::size_t> comment;
    std::optional<std::size_t> jfif;

    bool hasMetaData() const noexcept {
        return exif.has_value() || iptc.has_value() || comment.has_value();
    }
};

// Scans a JPEG file's marker segments up to the image data, keeps them and marks the EXIF, IPTC,
// comment and JFIF ones. The scan pauses at each segment that becomes the EXIF one, so that the
// reader walks it before the scan goes on: a broken EXIF segment ends the read there.
//
//     JpegSectionScanner scanner(source);
//     while (scanner.scanToNextExif()) { walk(scanner.found().sections[*scanner.found().exif]); }
//     const bool metadata = scanner.foundMetaData();
class JpegSectionScanner {
  public:
    explicit JpegSectionScanner(const ByteSource& source) noexcept : m_file(source) {}

    // Scans on to the next segment that becomes the EXIF one (true) or to the end of the scan
    // (false). Read failures are let out.
    bool scanToNextExif();
    // What the scan has found so far.
    const JpegSections& found() const noexcept { return m_found; }
    // Once the scan has ended: true when an EXIF, IPTC or comment segment was found. A file that
    // does not start as a JPEG, and a stored segment length below 2, give false.
    bool foundMetaData() const noexcept { return m_foundMetaData; }

  private:
    // Ends the scan with its answer.
    bool end(bool foundMetaData) noexcept;

    SourceCursor m_file;
    JpegSections m_found;
    bool m_started = false;
    bool m_ended = false;
    bool m_foundMetaData = false;
};

}  // namespace kadrum
