#include "app/ErrorBox.h"

#include <exception>

#include <QCoreApplication>
#include <QMessageBox>

#include "base/Exception.h"
#include "qtlocale/Translations.h"

namespace kadrum {

void ShowErrorBox(QWidget* parent, const std::string& message) {
    // A fixed text of the core is shown in the user's language before the full stop is added.
    const std::string text = TranslateCoreText(QString::fromStdString(message)).toStdString();
    QMessageBox box(QMessageBox::Critical,
                    QCoreApplication::translate("kadrum::ErrorBox", "Кадрум"),
                    QString::fromStdString(WithFullStop(text)), QMessageBox::Ok, parent);
    box.setObjectName(QStringLiteral("ErrorBox"));
    box.exec();
}

void ShowErrorBox(QWidget* parent, const std::exception& failure) {
    if (const auto* message = dynamic_cast<const Exception*>(&failure)) {
        ShowErrorBox(parent, TranslateMessage(message->Message()).toStdString());
    } else {
        ShowErrorBox(parent, failure.what());
    }
}

void RunGuarded(QWidget* parent, const std::function<void()>& handler) {
    try {
        handler();
    } catch (const std::exception& error) {
        ShowErrorBox(parent, error);
    }
}

}  // namespace kadrum
