#pragma once

#include <QString>

namespace kadrum {

// A caption as the user reads it: the '&' that marks a menu's access key taken out, and "&&"
// (a literal ampersand) read as "&".
QString WithoutMnemonic(const QString& caption);

}  // namespace kadrum
