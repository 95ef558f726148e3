#pragma once

#include <functional>

#include <QString>

class QWidget;

namespace kadrum {

// The message as the error box shows it: a full stop is added when the last character sorts
// after ".".
QString ErrorBoxText(const QString& message);

// The application's error box: error icon, title "Кадрум", one OK button.
void ShowErrorBox(QWidget* parent, const QString& message);

// Runs a command or an event handler; a failure ends it and reaches the error box.
void RunGuarded(QWidget* parent, const std::function<void()>& handler);

}  // namespace kadrum
