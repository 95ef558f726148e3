#pragma once

#include <QIcon>

namespace kadrum {

// The tool pictures and the program's icon, drawn here so that no theme is needed.
QIcon HelpIcon();
QIcon UpIcon();
QIcon DownIcon();
QIcon ProgramIcon();

}  // namespace kadrum
