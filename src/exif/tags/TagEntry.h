#pragma once

#include <cstdint>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "exif/bytes/ByteBlock.h"

namespace kadrum {

class TImageInfo;

// What a value translation reaches besides the text, for the time of one walk: the image
// information being walked, to which a translation may add the values it works out, and whether
// it wrote trace lines of its own, which the walk then puts before the tag's own line. Each walk
// has its own, so readers on several threads never share one.
struct TranslationContext {
    explicit TranslationContext(TImageInfo& info) noexcept : imageInfo(info) {}

    TImageInfo& imageInfo;
    bool traceExpanded = false;
};

// Replaces a tag's value text by a readable form.
using TagTranslation = std::string (*)(const std::string& text, TranslationContext& context);

// Where a decoded tag comes from: the directory walk (and every table row), a maker note's own
// directory, or a clip's creation time, which is no EXIF tag.
enum class TagSource : std::uint8_t { exif, makerNote, quickTime };

// One tag definition row, and one decoded tag. The texts of the definition (name, description,
// code list, format) are the tag tables' own, which live as long as the program, or texts the
// entry keeps itself (Keep); a decoded tag copies its row without copying them.
struct TTagEntry {
    TagSource Source = TagSource::exif;
    std::uint16_t Format = 0;        // value format of a decoded tag; 0 in definition rows
    std::uint16_t RecordNumber = 0;  // IPTC record number; 0 here
    std::uint16_t Tag = 0;           // 0: no definition
    // The numbers side by side: a tag list holds many entries.
    std::int32_t RawPos = 0;
    std::int32_t Size = 0;  // length of Raw
    std::string_view Name;
    std::string_view Description;
    std::string_view CodeList;  // "0:Normal,1:Soft,2:Hard"
    std::string Text;
    ByteBlock Raw;                // shares the bytes it was read from
    std::string_view FormatText;  // a printf-style format applied to the value text
    TagTranslation Translate = nullptr;

    // Keeps a text made at run time (a name or description no table holds) with the entry and
    // every copy of it, and gives a view of it for one of the texts above.
    std::string_view Keep(std::string text);

  private:
    struct KeptText {
        std::string text;
        std::shared_ptr<const KeptText> earlier;  // views of earlier texts stay valid
    };
    std::shared_ptr<const KeptText> m_kept;
};

inline std::string_view TTagEntry::Keep(std::string text) {
    m_kept = std::make_shared<const KeptText>(KeptText{std::move(text), std::move(m_kept)});
    return m_kept->text;
}

// The kind of a directory chooses the table its tags are looked up in.
enum class DirectoryKind { main, gps };

// Value formats of directory entries.
inline constexpr std::uint16_t formatByte = 1;
inline constexpr std::uint16_t formatAscii = 2;
inline constexpr std::uint16_t formatShort = 3;
inline constexpr std::uint16_t formatLong = 4;
inline constexpr std::uint16_t formatRational = 5;
inline constexpr std::uint16_t formatSByte = 6;
inline constexpr std::uint16_t formatUndefined = 7;
inline constexpr std::uint16_t formatSShort = 8;
inline constexpr std::uint16_t formatSLong = 9;
inline constexpr std::uint16_t formatSRational = 10;
inline constexpr std::uint16_t formatFloat = 11;
inline constexpr std::uint16_t formatDouble = 12;
// Some writers store a sub-directory pointer with this format; it is a LONG offset.
inline constexpr std::uint16_t formatIfd = 13;

// The size in bytes of one item of a value format; 0 for a format outside 1 to 12.
constexpr unsigned formatSize(unsigned format) noexcept {
    constexpr unsigned sizes[] = {0, 1, 1, 2, 4, 8, 1, 1, 2, 4, 8, 4, 8};
    return format < std::size(sizes) ? sizes[format] : 0;
}

}  // namespace kadrum
