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
    if (const auto* message = dynamic_cast<const Exception*>(&failure)) {
        return CoreMessageForCli(message->Message());
    }
    return CoreTextForCli(failure.what());
}

std::string CoreTextForCli(const std::string& text) {
    return TranslateCoreText(QString::fromStdString(text)).toStdString();
}

}  // namespace kadrum
