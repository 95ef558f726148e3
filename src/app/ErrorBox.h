#pragma once

#include <functional>
#include <string>

class QWidget;

namespace kadrum {

// The application's error box: error icon, title "Кадрум", one OK button, and the UTF-8 message
// with the full stop a message shown to the user gets.
void ShowErrorBox(QWidget* parent, const std::string& message);

// Runs a command or an event handler; a failure ends it and reaches the error box.
void RunGuarded(QWidget* parent, const std::function<void()>& handler);

}  // namespace kadrum
