#pragma once

namespace kadrum {

class TimgData;

// Checks the header of a reader's EXIF section and walks its first directory.
class ExifSegmentReader {
  public:
    explicit ExifSegmentReader(TimgData& reader) noexcept : m_reader(reader) {}

    // A wrong header or byte-order mark is left in the reader's StatusText.
    void read();

  private:
    TimgData& m_reader;
};

}  // namespace kadrum
