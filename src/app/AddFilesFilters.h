#pragma once

#include <QStringList>

namespace kadrum {

// The filters of the add-files dialog, the first selected when it opens: every kind Kadrum reads,
// then photos, raws, HEIC/HEIF/AVIF and clips, each with the masks of its rows of the table of
// known kinds, and all files.
QStringList AddFilesFilters();

}  // namespace kadrum
