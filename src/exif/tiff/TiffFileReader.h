#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "exif/bytes/ByteWindow.h"
#include "exif/tiff/BuildParts.h"
#include "exif/tiff/DirectoryWalker.h"

namespace kadrum {

class ByteSource;
class TImageInfo;

// A TIFF-family file ready to walk.
struct TiffFile {
    // The file behind its 8-byte header, read on demand.
    ByteWindow window;
    bool bigEndian = false;
    // Where the header says the first directory lies, as a position in the window.
    std::int64_t firstDirectory = 0;
};

// Reads TIFF-family files ("II" or "MM" first): opens one by its header and walks its
// directories from the first one, with the whole file in reach.
//
//     const TiffFileReader tiff(parts, ReadMakerNoteOf);
//     if (const std::optional<TiffFile> file = tiff.open(source)) { tiff.walk(*file, info); }
class TiffFileReader {
  public:
    TiffFileReader(BuildParts parts, MakerNoteReader readMakerNote) noexcept
        : m_parts(parts), m_readMakerNote(readMakerNote) {}

    // The file ready to walk; none for any other file, and for one too short to say where its
    // first directory lies. Read failures are let out.
    std::optional<TiffFile> open(const std::shared_ptr<const ByteSource>& source) const;
    // Walks the directories of `file` into `info`, whose window and byte order become the
    // file's, and adds the 35 mm equivalent. False when the first directory cannot be read; that
    // failure is noted in `info` (NoteFailure), as are those the walk goes on past.
    bool walk(const TiffFile& file, TImageInfo& info) const;

  private:
    BuildParts m_parts;
    MakerNoteReader m_readMakerNote;
};

}  // namespace kadrum
