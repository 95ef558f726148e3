#include "exif/ImgData.h"

#include <array>
#include <cstdint>
#include <exception>

#include "exif/ReadOnlyFile.h"

namespace kadrum {

namespace {

// Clears TiffFormat however the read ends, an open failure included.
class TiffFormatScope {
  public:
    explicit TiffFormatScope(bool& flag) noexcept : m_flag(flag) { m_flag = true; }
    ~TiffFormatScope() { m_flag = false; }
    TiffFormatScope(const TiffFormatScope&) = delete;
    TiffFormatScope& operator=(const TiffFormatScope&) = delete;

  private:
    bool& m_flag;
};

}  // namespace

bool TimgData::ReadTiffFile(const std::string& fileName) {
    const TiffFormatScope scope(TiffFormat);
    // An open failure is not this reader's to catch: ProcessFile reports it.
    ReadOnlyFile file(fileName);
    try {
        // A TIFF-family file begins with its byte order: "II" or "MM".
        std::array<std::uint8_t, 2> order{};
        const bool known = file.read(order) == order.size() && order[0] == order[1] &&
                           (order[0] == 'I' || order[0] == 'M');
        if (!known) {
            return false;
        }
        // The directories are not walked yet, so nothing of the file is kept.
        return false;
    } catch (const std::exception&) {
        return false;
    }
}

}  // namespace kadrum
