#include "exif/makernote/TmsInfo.h"

#include <algorithm>
#include <span>
#include <string>
#include <string_view>

#include "exif/bytes/ByteOrder.h"
#include "exif/makernote/MakerNoteWalker.h"
#include "exif/makernote/MakerTagTables.h"
#include "exif/tiff/ImageInfo.h"

namespace kadrum {

namespace {

// A TIFF-family file's block starts 16 bytes later, counted from its TIFF header, than the
// EXIF block of a JPEG file, which holds its segment length and "Exif" 0 0 in front.
constexpr std::int64_t tiffBlockShift = 16;

std::string upperMake(std::string_view cameraMake) {
    std::string make(cameraMake.substr(0, 5));
    std::ranges::transform(make, make.begin(), [](char c) {
        return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
    });
    return make;
}

// The character of the model that follows its first blank (its first character without one).
char modelSeriesLetter(std::string_view model) {
    const std::size_t blank = model.find(' ');
    const std::size_t at = blank == std::string_view::npos ? 0 : blank + 1;
    return at < model.size() ? model[at] : '\0';
}

// Gives the byte order back however the walk ends.
class ByteOrderScope {
  public:
    ByteOrderScope(bool& bigEndian, bool during) noexcept
        : m_bigEndian(bigEndian), m_saved(bigEndian) {
        m_bigEndian = during;
    }
    ~ByteOrderScope() { m_bigEndian = m_saved; }
    ByteOrderScope(const ByteOrderScope&) = delete;
    ByteOrderScope& operator=(const ByteOrderScope&) = delete;

  private:
    bool& m_bigEndian;
    bool m_saved;
};

}  // namespace

TmsInfo::TmsInfo(bool fromTiff, TImageInfo& imageInfo) noexcept
    : FromTiff(fromTiff), ImageInfo(imageInfo), MakerBase(imageInfo.MakerNotePos) {}

bool TmsInfo::ReadMakerNote(TImageInfo& imageInfo) {
    const std::string make = upperMake(imageInfo.CameraMake);
    if (FromTiff) {
        MakerBase += tiffBlockShift;
    }
    const std::int64_t p = MakerBase;
    const std::vector<std::uint8_t>& note = imageInfo.MakerNote;
    const auto walk = [&](std::span<const TTagEntry> table, std::int64_t dirStart,
                          std::int64_t makerOffset, std::int64_t fallbackBase) {
        MakerNoteWalker(imageInfo).walk(note, table, dirStart, makerOffset, fallbackBase);
        return true;
    };

    if (make == "NIKON") {
        const bool newFormat =
            imageInfo.ExifVersion > "0210" || (imageInfo.ExifVersion.empty() && FromTiff &&
                                               modelSeriesLetter(imageInfo.CameraModel) == 'D');
        if (newFormat) {
            return walk(NikonTags(), 18, 9, 0);  // offsets count from the note's own TIFF header
        }
        if (bytesSpellAt(note, 0, "Nikon")) {
            return walk(NikonOldTags(), 8, p, 0);
        }
        return walk(NikonTags(), 0, p - 8, 0);
    }
    if (make == "OLYMP") {
        return walk(OlympusTags(), 8, p, 9);
    }
    if (make == "CASIO") {
        if (bytesSpellAt(note, 0, "QVC")) {
            return walk(CasioQvcTags(), 6, p - 2, 0);
        }
        return walk(CasioTags(), 0, p - 8, 0);
    }
    if (make == "FUJIF") {
        // Fuji notes are little-endian whatever the EXIF data around them.
        const ByteOrderScope littleEndian(imageInfo.BigEndian, false);
        return walk(FujiTags(), 12, 13, 0);
    }
    if (make == "CANON") {
        return walk(CanonTags(), 0, p - 8, 0);
    }
    if (make == "SEIKO") {
        return walk(EpsonTags(), 8, p, 0);
    }
    if (make == "SANYO") {
        return walk(SanyoTags(), 8, p, 0);
    }
    if (make == "MINOL") {
        return walk(MinoltaTags(), 0, p - 8, 0);
    }
    return false;
}

bool ReadMakerNoteOf(TImageInfo& info) {
    return TmsInfo(info.TiffFormat, info).ReadMakerNote(info);
}

}  // namespace kadrum
