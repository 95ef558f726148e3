#pragma once

#include <QStringList>

namespace kadrum {

// The filters of the add-files dialog, the first selected when it opens: every kind whose shot
// time is read, JPEG, QuickTime, and all files.
QStringList AddFilesFilters();

}  // namespace kadrum
