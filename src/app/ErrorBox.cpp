/*
 * Shows the application's error box and funnels failures into it. Each message gets its full stop
 * from WithFullStop, exceptions are first turned into the user's language by TranslateFailure, and
 * RunGuarded shows any std::exception a handler throws instead of letting it escape.
 */
#include "app/ErrorBox.h"

#include <exception>

#include <QCoreApplication>
#include <QMessageBox>
#include <QString>

#include "base/Exception.h"
#include "qtlocale/Translations.h"

namespace kadrum {

void ShowErrorBox(QWidget* parent, const QString& message) {
    QMessageBox box(
        QMessageBox::Critical, QCoreApplication::translate("kadrum::ErrorBox", "Кадрум"),
        QString::fromStdString(WithFullStop(message.toStdString())), QMessageBox::Ok, parent);
    box.setObjectName(QStringLiteral("ErrorBox"));
    box.exec();
}

void ShowErrorBox(QWidget* parent, const std::exception& failure) {
    ShowErrorBox(parent, TranslateFailure(failure));
}

void RunGuarded(QWidget* parent, const std::function<void()>& handler) {
    // Only std::exception and its subclasses are caught here.
    try {
        handler();
    } catch (const std::exception& error) {
        ShowErrorBox(parent, error);
    }
}

}  // namespace kadrum
