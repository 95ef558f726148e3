#pragma once

#include <array>
#include <string_view>

#include "photolist/FileMasks.h"

namespace kadrum {

// A file mask for every kind of file whose shot time is read: JPEG, TIFF and the TIFF-family
// raws, the other raws, HEIF and AVIF pictures, PNG, WebP and QuickTime and MP4 clips.
inline constexpr auto readableFileMasks = std::to_array<std::string_view>({
    "*.jpg", "*.jpeg", "*.jpe", "*.tif",  "*.tiff", "*.nef", "*.cr2", "*.cr3",  "*.nrw",
    "*.arw", "*.sr2",  "*.srf", "*.dng",  "*.orf",  "*.rw2", "*.pef", "*.srw",  "*.3fr",
    "*.erf", "*.kdc",  "*.mef", "*.mos",  "*.iiq",  "*.raf", "*.mrw", "*.heic", "*.heif",
    "*.hif", "*.avif", "*.png", "*.webp", "*.mov",  "*.mp4", "*.m4v", "*.3gp",  "*.3g2",
});

// The masks above as a mask list, in their order.
FileMaskList ReadableFileMaskList();

}  // namespace kadrum
