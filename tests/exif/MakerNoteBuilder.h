#pragma once

#include <algorithm>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace kadrum::testing {

// Builds a maker note: a prefix (a maker's signature, perhaps a TIFF header of its own), one
// directory right behind it, and the values longer than four bytes behind the directory. Value
// offsets are stored as the value's place in the note plus `origin`: the note's offset in the
// EXIF data for notes whose offsets count from the EXIF TIFF header, -10 for notes that count
// from their own header at byte 10, 0 for notes that count from their first byte.
class MakerNoteBuilder {
  public:
    explicit MakerNoteBuilder(std::string prefix, bool bigEndian = false)
        : m_prefix(prefix.begin(), prefix.end()), m_big(bigEndian) {}

    MakerNoteBuilder& entry(std::uint16_t tag, std::uint16_t format, std::uint32_t count,
                            std::vector<std::uint8_t> value) {
        m_entries.push_back({tag, format, count, std::move(value)});
        return *this;
    }
    MakerNoteBuilder& shorts(std::uint16_t tag, const std::vector<std::uint16_t>& values) {
        std::vector<std::uint8_t> bytes;
        for (const std::uint16_t v : values) {
            append(bytes, v, 2);
        }
        return entry(tag, 3, static_cast<std::uint32_t>(values.size()), bytes);
    }
    MakerNoteBuilder& ascii(std::uint16_t tag, const std::string& text) {
        std::vector<std::uint8_t> bytes(text.begin(), text.end());
        bytes.push_back(0);
        return entry(tag, 2, static_cast<std::uint32_t>(bytes.size()), bytes);
    }
    MakerNoteBuilder& rationals(
        std::uint16_t tag, const std::vector<std::pair<std::uint32_t, std::uint32_t>>& values) {
        std::vector<std::uint8_t> bytes;
        for (const auto& [numerator, denominator] : values) {
            append(bytes, numerator, 4);
            append(bytes, denominator, 4);
        }
        return entry(tag, 5, static_cast<std::uint32_t>(values.size()), bytes);
    }

    std::vector<std::uint8_t> build(std::int64_t origin) const {
        std::vector<std::uint8_t> note = m_prefix;
        append(note, static_cast<std::uint32_t>(m_entries.size()), 2);
        std::size_t valuePos = note.size() + 12 * m_entries.size() + 4;
        std::vector<std::uint8_t> values;
        for (const Entry& e : m_entries) {
            append(note, e.tag, 2);
            append(note, e.format, 2);
            append(note, e.count, 4);
            if (e.value.size() > 4) {
                append(note, static_cast<std::uint32_t>(valuePos + values.size() + origin), 4);
                values.insert(values.end(), e.value.begin(), e.value.end());
            } else {
                std::vector<std::uint8_t> field = e.value;
                field.resize(4, 0);
                note.insert(note.end(), field.begin(), field.end());
            }
        }
        append(note, 0, 4);
        note.insert(note.end(), values.begin(), values.end());
        return note;
    }

  private:
    struct Entry {
        std::uint16_t tag;
        std::uint16_t format;
        std::uint32_t count;
        std::vector<std::uint8_t> value;
    };

    void append(std::vector<std::uint8_t>& out, std::uint32_t value, int size) const {
        for (int i = 0; i < size; ++i) {
            const int shift = m_big ? 8 * (size - 1 - i) : 8 * i;
            out.push_back(static_cast<std::uint8_t>(value >> shift));
        }
    }

    std::vector<std::uint8_t> m_prefix;
    bool m_big;
    std::vector<Entry> m_entries;
};

// The offset of `part` inside `whole`; fails when it is not there.
inline std::size_t offsetOf(const std::vector<std::uint8_t>& whole,
                            const std::vector<std::uint8_t>& part) {
    const auto found = std::search(whole.begin(), whole.end(), part.begin(), part.end());
    if (found == whole.end()) {
        throw std::logic_error("part not found");
    }
    return static_cast<std::size_t>(found - whole.begin());
}

}  // namespace kadrum::testing
