/*
 * Holds the per-thread trace flag and a maker-note reader that records the note's position, reads
 * nothing and answers false.
 */
#include "exif/MakerNotes.h"

#include "exif/ImageInfo.h"

namespace kadrum {

bool& TraceExpanded() noexcept {
    thread_local bool expanded = false;
    return expanded;
}

TmsInfo::TmsInfo(bool fromTiff, TImageInfo& imageInfo) noexcept
    : FromTiff(fromTiff), ImageInfo(imageInfo), MakerBase(imageInfo.MakerNotePos) {}

bool TmsInfo::ReadMakerNote(TImageInfo& /*imageInfo*/) {
    return false;
}

}  // namespace kadrum
