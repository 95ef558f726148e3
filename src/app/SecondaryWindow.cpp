/*
 * Gives a window an Escape shortcut, a child of that window, whose activation closes it.
 */
#include "app/SecondaryWindow.h"

#include <QKeySequence>
#include <QShortcut>
#include <QWidget>

#include "app/ChildObjects.h"

namespace kadrum {

void CloseOnEscape(QWidget& window) {
    auto* const escape = MakeChild<QShortcut>(QKeySequence(Qt::Key_Escape), &window);
    QObject::connect(escape, &QShortcut::activated, &window, &QWidget::close);
}

}  // namespace kadrum
