#pragma once

#include "exif/bytes/ByteWindow.h"
#include "exif/preview/TiffPreviewScan.h"

namespace kadrum {

class ByteSource;

// The JPEG a CR3 file carries for viewers, in the `PRVW` box of its top-level `uuid` box
// eaf42b5e-1c98-4b88-b9fb-b7dc406e4d16, and the orientation of its first directory (`CMT1`).
// Only box headers, the preview's header and the first directory are read.
TiffPreviewScan scanCr3Previews(const ByteSource& source, const ByteWindow& window);

}  // namespace kadrum
