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

  private:
    TimgData& m_reader;
};

}  // namespace kadrum
