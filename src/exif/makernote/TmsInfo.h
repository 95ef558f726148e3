#pragma once

#include <cstdint>

namespace kadrum {

class TImageInfo;

// The maker-note reader: recognises the camera maker by the make the directory walk found,
// chooses the maker's tag table and the place of the note's own directory, and walks that
// directory into the image information (MakerNoteWalker). Made for one maker note and freed
// after it.
class TmsInfo {
  public:
    TmsInfo(bool fromTiff, TImageInfo& imageInfo) noexcept;

    // Walks the maker note of `imageInfo` (the one given at creation); true when its make is one
    // of the eight known ones (Nikon, Olympus, Casio, Fuji, Canon, Epson, Sanyo, Minolta). A
    // failure inside the note's walk is recorded in the image information's StatusText, not
    // raised.
    bool ReadMakerNote(TImageInfo& imageInfo);

    bool FromTiff = false;
    TImageInfo& ImageInfo;
    // The position of the maker note in the image information's block; 16 more for a
    // TIFF-family file once ReadMakerNote has run.
    std::int64_t MakerBase = 0;
};

// Reads the maker note that a directory walk has kept in `info`, with a TmsInfo made for it: the
// MakerNoteReader that the reader hands to its TIFF walks.
bool ReadMakerNoteOf(TImageInfo& info);

}  // namespace kadrum
