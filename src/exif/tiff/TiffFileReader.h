#pragma once

#include <memory>

namespace kadrum {

class ByteSource;
class TimgData;

// Reads a TIFF-family file ("II" or "MM" first) into a reader: walks its directories from the
// first one that its header names, with the whole file in reach and read on demand.
class TiffFileReader {
  public:
    explicit TiffFileReader(TimgData& reader) noexcept : m_reader(reader) {}

    // False for any other file; read failures are let out.
    bool read(const std::shared_ptr<const ByteSource>& source);
    // Walks one more TIFF structure into the image information the reader has already (as a
    // Canon CR3 file keeps its first and its EXIF directory apart); reads it as the first when
    // there is none yet.
    bool readFurther(const std::shared_ptr<const ByteSource>& source);

  private:
    // Walks the structure from its first directory into the reader's image information, a new
    // one when `first`.
    bool walk(const std::shared_ptr<const ByteSource>& source, bool first);

    TimgData& m_reader;
};

}  // namespace kadrum
