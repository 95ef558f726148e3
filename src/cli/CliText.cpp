/*
 * Bridges Qt translation to std::string for kadrum-cli. The tool's own texts are looked up under
 * the "kadrum::Cli" context, while core messages and failures go through the shared translation
 * functions.
 */
#include "cli/CliText.h"

#include <QCoreApplication>
#include <QString>

#include "qtlocale/Translations.h"

namespace kadrum {

std::string CliText(const char* source) {
    return QCoreApplication::translate("kadrum::Cli", source).toStdString();
}

std::string CoreMessageForCli(const MessageText& message) {
    return TranslateMessage(message).toStdString();
}

std::string FailureForCli(const std::exception& failure) {
    return TranslateFailure(failure).toStdString();
}

}  // namespace kadrum
