#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "exif/tags/TagEntry.h"

namespace kadrum {

class TImageInfo;

// Walks the directory inside a maker note into the image information: value texts with the
// maker's own code lists and translations, the maker trace, and the maker tags of the tag list.
// Positions count from 0 in the note.
class MakerNoteWalker {
  public:
    explicit MakerNoteWalker(TImageInfo& info) noexcept : m_info(info) {}

    // Walks the note's directory at `dirStart`. A value offset o lies in the note at
    // o + dirStart - makerOffset + 1 when the value lies wholly inside it, else in the block
    // that holds the note at 1-based position fallbackBase + o. A failure ends the walk and is
    // recorded in the image information's StatusText.
    void walk(const std::vector<std::uint8_t>& note, std::span<const TTagEntry> table,
              std::int64_t dirStart, std::int64_t makerOffset, std::int64_t fallbackBase);

  private:
    TImageInfo& m_info;
};

}  // namespace kadrum
