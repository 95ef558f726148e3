#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

#include "exif/bytes/ByteWindow.h"
#include "exif/tags/TagEntry.h"

namespace kadrum {

class TImageInfo;

// Reads the maker note that a directory walk has just kept in the image information (MakerNote,
// MakerNotePos) and walks it into the same information; true when its make is one the reader
// knows. The maker-note stage, above the TIFF walk, is handed down as one of these, so the walk
// knows where to call without knowing the makers.
using MakerNoteReader = bool (*)(TImageInfo& info);

// Walks the directories of one EXIF block or TIFF-family file into its image information: each
// entry's value text and trace line, the summary texts, the tag list, sub-directories and the
// maker note, which goes to `readMakerNote`. Positions count from 0 in the image information's
// window; a TIFF offset o lies at position o + offsetBase.
class DirectoryWalker {
  public:
    DirectoryWalker(TImageInfo& info, MakerNoteReader readMakerNote) noexcept
        : m_info(info), m_readMakerNote(readMakerNote) {}

    // Walks the directory at `dirStart` and, through its pointer tags, the directories below
    // it, depth first. A failure inside a sub-directory ends that sub-directory only; a failure
    // in this directory's own entries leaves the function. `blockLength` is the length the
    // directory's entry count is checked against. A directory is walked once: a pointer that
    // reaches it after another, or leads back into it, is ignored.
    void walk(std::int64_t dirStart, std::int64_t offsetBase, std::int64_t blockLength,
              DirectoryKind kind);

  private:
    struct Entry;

    // walk, except that a directory or entries lying past the end of the block end the walk
    // and give back the read failure that ended it instead of throwing it (broken files have
    // many).
    std::optional<ReadPastEnd> walkEntries(std::int64_t dirStart, std::int64_t offsetBase,
                                           std::int64_t blockLength, DirectoryKind kind);

    std::uint16_t read16(std::int64_t pos) const;
    std::uint32_t read32(std::int64_t pos) const;
    void walkEntry(const Entry& entry, std::int64_t offsetBase, std::int64_t blockLength,
                   DirectoryKind kind);
    void walkSubDirectory(std::int64_t subStart, std::int64_t offsetBase, std::int64_t blockLength,
                          DirectoryKind kind);
    // Makes room in the tag list for the `count` entries of a directory.
    void reserveTags(std::int64_t dirStart, std::int64_t count);
    void handOverMakerNote(std::span<const std::uint8_t> raw, std::int64_t valuePos);

    TImageInfo& m_info;
    MakerNoteReader m_readMakerNote;
    // How many directories are being walked, the outermost one included.
    std::size_t m_depth = 0;
};

// How much of a value of `available` bytes in `window` a walk reads: all of it from memory;
// from a file, what its text needs, or the whole value when the tag list may keep it (within
// `keptBudget` bytes), or a maker note as far as it is kept.
std::uint64_t valueBytesToRead(const ByteWindow& window, std::uint64_t available, bool keepsTagList,
                               std::uint64_t keptBudget, bool makerNote) noexcept;

// The failure of the first of the reads of a directory entry's tag, format and count at
// `position` in `window` that would fail; none when all lie inside. A count that runs past the
// block's end is common in broken files, and a test costs less than a throw.
std::optional<ReadPastEnd> entryReadFailure(const ByteWindow& window, std::int64_t position);

}  // namespace kadrum
