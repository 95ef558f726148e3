#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace kadrum::testing {

// Builds a small TIFF structure (header, directories, value area) in either byte order:
//
//     TiffBuilder().bigEndian().ascii(0x0132, "2005:06:07 08:09:10").pointer(0x8769, 1)
//         .directory().ascii(0x9003, "2005:06:07 08:00:00").build();
//
// Directory 0 is the first; `directory()` starts the next one. Values longer than four bytes
// go to the value area behind the directories.
class TiffBuilder {
  public:
    TiffBuilder& bigEndian() {
        m_big = true;
        return *this;
    }
    TiffBuilder& directory() {
        m_directories.emplace_back();
        return *this;
    }
    // An entry with its value bytes as stored (count items of the format).
    TiffBuilder& entry(std::uint16_t tag, std::uint16_t format, std::uint32_t count,
                       std::vector<std::uint8_t> value) {
        current().push_back({tag, format, count, std::move(value), std::nullopt, std::nullopt});
        return *this;
    }
    // ASCII text with its terminating zero; `count` other than the default stores that many
    // bytes of the text and zeros.
    TiffBuilder& ascii(std::uint16_t tag, const std::string& text,
                       std::optional<std::uint32_t> count = std::nullopt) {
        std::vector<std::uint8_t> bytes(text.begin(), text.end());
        const std::uint32_t stored = count.value_or(static_cast<std::uint32_t>(bytes.size() + 1));
        bytes.resize(stored, 0);
        return entry(tag, 2, stored, bytes);
    }
    TiffBuilder& shorts(std::uint16_t tag, const std::vector<std::uint16_t>& values) {
        std::vector<std::uint8_t> bytes;
        for (const std::uint16_t v : values) {
            append(bytes, v, 2);
        }
        return entry(tag, 3, static_cast<std::uint32_t>(values.size()), bytes);
    }
    TiffBuilder& longValue(std::uint16_t tag, std::uint32_t value) {
        std::vector<std::uint8_t> bytes;
        append(bytes, value, 4);
        return entry(tag, 4, 1, bytes);
    }
    TiffBuilder& rational(std::uint16_t tag, std::uint32_t numerator, std::uint32_t denominator,
                          std::uint16_t format = 5) {
        std::vector<std::uint8_t> bytes;
        append(bytes, numerator, 4);
        append(bytes, denominator, 4);
        return entry(tag, format, 1, bytes);
    }
    TiffBuilder& rationals(std::uint16_t tag,
                           const std::vector<std::pair<std::uint32_t, std::uint32_t>>& values) {
        std::vector<std::uint8_t> bytes;
        for (const auto& [numerator, denominator] : values) {
            append(bytes, numerator, 4);
            append(bytes, denominator, 4);
        }
        return entry(tag, 5, static_cast<std::uint32_t>(values.size()), bytes);
    }
    TiffBuilder& undefined(std::uint16_t tag, const std::vector<std::uint8_t>& bytes) {
        return entry(tag, 7, static_cast<std::uint32_t>(bytes.size()), bytes);
    }
    // A LONG entry (or one of `format`) holding the offset of directory `index`.
    TiffBuilder& pointer(std::uint16_t tag, std::size_t index, std::uint16_t format = 4) {
        current().push_back({tag, format, 1, {}, index, std::nullopt});
        return *this;
    }
    // An entry whose value field holds `valueField` as it is (an offset for long values).
    TiffBuilder& rawField(std::uint16_t tag, std::uint16_t format, std::uint32_t count,
                          std::uint32_t valueField) {
        current().push_back({tag, format, count, {}, std::nullopt, valueField});
        return *this;
    }
    // A long value whose offset lies `back` bytes before the end of the structure.
    TiffBuilder& nearEnd(std::uint16_t tag, std::uint16_t format, std::uint32_t count,
                         std::uint32_t back) {
        current().push_back({tag, format, count, {}, std::nullopt, std::nullopt, back});
        return *this;
    }
    // `bytes` filler bytes between the header and the first directory, which the header's
    // offset points past.
    TiffBuilder& gapBeforeDirectories(std::uint32_t bytes, std::uint8_t fill = 0xEE) {
        m_directoryGap = bytes;
        m_gapFill = fill;
        return *this;
    }
    // Lays the structure out as if the first directory stood at file offset `offset`, but leaves
    // the gap out of what build() gives: the header, then the structure that belongs at
    // `offset`. For files too large to build in memory.
    TiffBuilder& placedAt(std::uint32_t offset) {
        m_directoryGap = offset - 8;
        m_gapLeftOut = true;
        return *this;
    }
    // `bytes` filler bytes between the directories and the value area.
    TiffBuilder& gapBeforeValues(std::uint32_t bytes) {
        m_valueGap = bytes;
        return *this;
    }
    // A tail of bytes behind the value area.
    TiffBuilder& tail(std::vector<std::uint8_t> bytes) {
        m_tail = std::move(bytes);
        return *this;
    }

    std::vector<std::uint8_t> build() const {
        std::vector<std::uint32_t> starts;
        std::uint32_t pos = 8 + m_directoryGap;
        for (const auto& dir : m_directories) {
            starts.push_back(pos);
            pos += static_cast<std::uint32_t>(2 + 12 * dir.size() + 4);
        }
        const std::uint32_t directoriesEnd = pos;
        pos += m_valueGap;
        std::uint32_t valueEnd = pos;
        for (const auto& dir : m_directories) {
            for (const Entry& e : dir) {
                if (e.value.size() > 4) {
                    valueEnd += static_cast<std::uint32_t>(e.value.size());
                }
            }
        }
        const auto total = static_cast<std::uint32_t>(valueEnd + m_tail.size());

        std::vector<std::uint8_t> out;
        out.push_back(m_big ? 'M' : 'I');
        out.push_back(m_big ? 'M' : 'I');
        append(out, 42, 2);
        append(out, 8 + m_directoryGap, 4);
        const std::uint32_t leftOut = m_gapLeftOut ? m_directoryGap : 0;
        out.insert(out.end(), m_directoryGap - leftOut, m_gapFill);
        std::vector<std::uint8_t> values;
        for (const auto& dir : m_directories) {
            append(out, static_cast<std::uint32_t>(dir.size()), 2);
            for (const Entry& e : dir) {
                append(out, e.tag, 2);
                append(out, e.format, 2);
                append(out, e.count, 4);
                if (e.directory) {
                    append(out, starts.at(*e.directory), 4);
                } else if (e.field) {
                    append(out, *e.field, 4);
                } else if (e.back) {
                    append(out, total - *e.back, 4);
                } else if (e.value.size() > 4) {
                    append(out, static_cast<std::uint32_t>(pos + values.size()), 4);
                    values.insert(values.end(), e.value.begin(), e.value.end());
                } else {
                    std::vector<std::uint8_t> field = e.value;
                    field.resize(4, 0);
                    out.insert(out.end(), field.begin(), field.end());
                }
            }
            append(out, 0, 4);  // no next directory
        }
        out.resize(directoriesEnd + m_valueGap - leftOut, 0);
        out.insert(out.end(), values.begin(), values.end());
        out.insert(out.end(), m_tail.begin(), m_tail.end());
        return out;
    }

  private:
    struct Entry {
        std::uint16_t tag;
        std::uint16_t format;
        std::uint32_t count;
        std::vector<std::uint8_t> value;
        std::optional<std::size_t> directory;
        std::optional<std::uint32_t> field;
        std::optional<std::uint32_t> back = std::nullopt;
    };

    std::vector<Entry>& current() {
        if (m_directories.empty()) {
            m_directories.emplace_back();
        }
        return m_directories.back();
    }

    void append(std::vector<std::uint8_t>& out, std::uint32_t value, int size) const {
        for (int i = 0; i < size; ++i) {
            const int shift = m_big ? 8 * (size - 1 - i) : 8 * i;
            out.push_back(static_cast<std::uint8_t>(value >> shift));
        }
    }

    bool m_big = false;
    std::vector<std::vector<Entry>> m_directories{1};
    std::vector<std::uint8_t> m_tail;
    std::uint32_t m_directoryGap = 0;
    std::uint8_t m_gapFill = 0;
    bool m_gapLeftOut = false;
    std::uint32_t m_valueGap = 0;
};

// A JPEG marker segment: 0xFF, the marker, the length (counting itself), the payload.
inline std::vector<std::uint8_t> segment(std::uint8_t marker,
                                         const std::vector<std::uint8_t>& payload) {
    const std::size_t length = payload.size() + 2;
    std::vector<std::uint8_t> bytes = {0xFF, marker, static_cast<std::uint8_t>(length >> 8),
                                       static_cast<std::uint8_t>(length & 0xFF)};
    bytes.insert(bytes.end(), payload.begin(), payload.end());
    return bytes;
}

// An APP1 segment with the EXIF header in front of a TIFF structure.
inline std::vector<std::uint8_t> exifSegment(const std::vector<std::uint8_t>& tiff) {
    std::vector<std::uint8_t> payload = {'E', 'x', 'i', 'f', 0, 0};
    payload.insert(payload.end(), tiff.begin(), tiff.end());
    return segment(0xE1, payload);
}

// A JPEG file: start of image, the segments, a start of scan with some image data.
inline std::vector<std::uint8_t> jpegFile(const std::vector<std::vector<std::uint8_t>>& segments,
                                          bool withScan = true) {
    std::vector<std::uint8_t> bytes = {0xFF, 0xD8};
    for (const auto& s : segments) {
        bytes.insert(bytes.end(), s.begin(), s.end());
    }
    if (withScan) {
        const std::vector<std::uint8_t> scan = {0xFF, 0xDA, 0x00, 0x02, 0x12, 0x34, 0xFF, 0xD9};
        bytes.insert(bytes.end(), scan.begin(), scan.end());
    }
    return bytes;
}

}  // namespace kadrum::testing
