#pragma once

#include <memory>
#include <optional>

#include "exif/bytes/SliceByteSource.h"
#include "exif/containers/FileKind.h"

namespace kadrum {

class ByteSource;
class TimgData;
struct ClipCreationTime;
struct Cr3Metadata;
struct IsoBox;

// Reads the files that carry their metadata inside a container (ISO base media, RAF, MRW, PNG,
// WebP) into a reader: the EXIF block is read in place as a TIFF-family file or a JPEG, and a
// clip's creation time becomes the date text.
class ContainerFileReader {
  public:
    explicit ContainerFileReader(TimgData& reader) noexcept : m_reader(reader) {}

    // False when the file holds no metadata this reader takes.
    bool read(FileKind kind, const std::shared_ptr<const ByteSource>& source);

  private:
    bool readIsoMedia(const std::shared_ptr<const ByteSource>& source);
    bool readCr3(const std::shared_ptr<const ByteSource>& source, const Cr3Metadata& metadata);
    bool readTiffIn(const std::shared_ptr<const ByteSource>& source,
                    const std::optional<ByteRange>& range);
    bool readJpegIn(const std::shared_ptr<const ByteSource>& source,
                    const std::optional<ByteRange>& range);
    bool takeClipTime(const ClipCreationTime& time);

    TimgData& m_reader;
};

}  // namespace kadrum
