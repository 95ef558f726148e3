#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

#include "exif/bytes/WalkLimits.h"

namespace kadrum {

// The directories one walk of one byte source has entered, by their positions in that source.
// The first pointer that reaches a directory keeps it and later ones are ignored, so a
// directory is walked once however many pointers reach it, and no chain of pointers loops. A
// maker note's directory counts by where it lies in the source, not by the offsets inside the
// note, which have a base of their own.
class VisitedDirectories {
  public:
    // True the first time `position` is entered, while fewer than maxDirectoriesPerWalk have
    // been; false for a directory entered before and for every one past that bound.
    bool enter(std::int64_t position) {
        if (full() || std::ranges::find(m_positions, position) != m_positions.end()) {
            return false;
        }
        m_positions.push_back(position);
        return true;
    }
    bool full() const noexcept { return m_positions.size() >= maxDirectoriesPerWalk; }
    // Forgets every directory, for the walk of another source.
    void clear() noexcept { m_positions.clear(); }

  private:
    std::vector<std::int64_t> m_positions;  // a few: a search through them costs less than a tree
};

}  // namespace kadrum
