#pragma once

class QWidget;

namespace kadrum {

// Esc closes a window that is not a dialog, as it closes a dialog.
void CloseOnEscape(QWidget& window);

}  // namespace kadrum
