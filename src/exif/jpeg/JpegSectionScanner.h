#pragma once

namespace kadrum {

class ByteSource;
class TimgData;

// Scans a JPEG file's marker segments up to the image data into a reader's Sections and marks
// the EXIF, IPTC, comment and JFIF ones; the EXIF one is walked at once.
class JpegSectionScanner {
  public:
    explicit JpegSectionScanner(TimgData& reader) noexcept : m_reader(reader) {}

    // True when an EXIF, IPTC or comment segment was found. A stored segment length below 2
    // gives false; read failures are let out.
    bool scan(const ByteSource& source);

  private:
    TimgData& m_reader;
};

}  // namespace kadrum
