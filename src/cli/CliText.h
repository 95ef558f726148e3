#pragma once

#include <exception>
#include <string>

#include <QtCore/qglobal.h>

#include "base/Exception.h"

namespace kadrum {

// One of kadrum-cli's own texts in the language of the installed translation; the Russian source
// text itself when none is installed. Callers mark the text for the translation tools:
// CliText(QT_TRANSLATE_NOOP("kadrum::Cli", "...")).
std::string CliText(const char* source);

// A core message (an error or a status) as CLI output, by the window's route: its fixed texts
// translated, paths as they are.
std::string CoreMessageForCli(const MessageText& message);

// A failure's message as CLI output, translated as above.
std::string FailureForCli(const std::exception& failure);

}  // namespace kadrum
