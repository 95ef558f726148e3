#pragma once

#include <exception>
#include <functional>
#include <string>

class QWidget;

namespace kadrum {

// The application's error box: error icon, title "Кадрум", one OK button, and the UTF-8 message
// with the full stop a message shown to the user gets.
void ShowErrorBox(QWidget* parent, const std::string& message);
// The same for a failure: a core message in the user's language, with its paths as they are.
void ShowErrorBox(QWidget* parent, const std::exception& failure);

// Runs a command or an event handler; a failure ends it and reaches the error box.
void RunGuarded(QWidget* parent, const std::function<void()>& handler);

}  // namespace kadrum
