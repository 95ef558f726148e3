#pragma once

namespace kadrum {

// The names the program gives itself to Qt and the desktop: settings location, desktop entry.
// The display name is left empty: Qt appends a display name to every window title that does not
// end with it ("Настройки — Кадрум"), and the windows' own captions are to stand as they are.
void SetApplicationIdentity();

}  // namespace kadrum
