#pragma once

#include <QIcon>

namespace kadrum {

// The tool pictures and the program's icon, drawn here so that no theme is needed.
QIcon HelpIcon();
QIcon UpIcon();
QIcon DownIcon();
QIcon ProgramIcon();
// A strip of film with a play mark: the preview of a clip.
QIcon ClipIcon();
// A clock struck through: a photo without a shot time.
QIcon NoShotTimeIcon();

}  // namespace kadrum
