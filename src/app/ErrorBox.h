#pragma once

#include <exception>
#include <functional>

class QString;
class QWidget;

namespace kadrum {

// The application's error box: error icon, title "Кадрум", one OK button, and the message,
// already in the user's language, with the full stop a message shown to the user gets.
void ShowErrorBox(QWidget* parent, const QString& message);
// The same for a failure: its message in the user's language, with its paths as they are.
void ShowErrorBox(QWidget* parent, const std::exception& failure);

// Runs a command or an event handler; a failure ends it and reaches the error box.
void RunGuarded(QWidget* parent, const std::function<void()>& handler);

}  // namespace kadrum
