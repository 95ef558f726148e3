/*
 * Filters one widget's drag-and-drop events. On entering, GatherNames keeps the local paths of a
 * drag from outside the program. On entering and on each move, ChooseAndShowEffect shows copy,
 * move or refusal, from the keys held, the source's allowed actions and whether every path lies on
 * the configured drive. A drop that is not refused reports a copy, calls the drop handler and then
 * AfterDrop. Leaving clears the names, and drags whose source is inside the program pass through
 * untouched.
 */
#include "shell/FilesDropTarget.h"

#include <QDragEnterEvent>
#include <QMimeData>
#include <QUrl>
#include <QWidget>

#include "shell/DropEffect.h"

namespace kadrum {

TFilesDropTarget::TFilesDropTarget(QWidget* window, std::string drive)
    : QObject(window), m_drive(std::move(drive)), m_window(window) {
    m_window->setAcceptDrops(true);
    m_window->installEventFilter(this);
}

TFilesDropTarget::~TFilesDropTarget() {
    m_window->removeEventFilter(this);
}

void TFilesDropTarget::GatherNames(const QDropEvent& event) {
    m_names.clear();
    const QMimeData* data = event.mimeData();
    if (data == nullptr || !data->hasUrls()) {
        return;
    }
    for (const QUrl& url : data->urls()) {
        if (url.isLocalFile()) {
            const QString path = url.toLocalFile();
            if (!path.isEmpty()) {
                m_names.push_back(path.toStdString());
            }
        }
    }
}

void TFilesDropTarget::ChooseAndShowEffect(QDropEvent& event) {
    DragState drag;
    // Refusal, or a drag with no local paths, makes hasNames false, which ChooseEffect turns into
    // None.
    drag.hasNames = !m_names.empty() && !m_refuseDrops;
    drag.control = event.modifiers().testFlag(Qt::ControlModifier);
    drag.shift = event.modifiers().testFlag(Qt::ShiftModifier);
    drag.sourceAllowsCopy = event.possibleActions().testFlag(Qt::CopyAction);
    drag.sourceAllowsMove = event.possibleActions().testFlag(Qt::MoveAction);
    const DropEffect effect = ChooseEffect(drag, AllOnDrive(m_names, m_drive));
    // Kept in screen coordinates even when the drag is refused, for DropPoint and the drag-over
    // handler.
    m_dropPoint = m_window->mapToGlobal(event.position().toPoint());
    if (effect == DropEffect::None) {
        event.ignore();
        return;
    }
    m_copy = effect == DropEffect::Copy;
    event.setDropAction(m_copy ? Qt::CopyAction : Qt::MoveAction);
    event.accept();
}

bool TFilesDropTarget::eventFilter(QObject* watched, QEvent* event) {
    if (watched != m_window) {
        return false;
    }
    switch (event->type()) {
        case QEvent::DragEnter: {
            auto& drag = static_cast<QDragEnterEvent&>(*event);
            if (drag.source() != nullptr) {
                return false;  // a drag inside the program: the widget's own business
            }
            GatherNames(drag);
            ChooseAndShowEffect(drag);
            return true;
        }
        case QEvent::DragMove: {
            auto& drag = static_cast<QDragMoveEvent&>(*event);
            if (drag.source() != nullptr) {
                return false;
            }
            ChooseAndShowEffect(drag);
            if (m_onDragOver) {
                m_onDragOver(*this);
            }
            return true;
        }
        // Returns false so the widget still sees the leave.
        case QEvent::DragLeave:
            m_names.clear();
            return false;
        case QEvent::Drop: {
            auto& drop = static_cast<QDropEvent&>(*event);
            if (drop.source() != nullptr) {
                return false;
            }
            // Checked again at the drop: refusal may have been set since the last move.
            if (m_refuseDrops || m_names.empty()) {
                drop.ignore();
                return true;
            }
            // Report a copy whatever was shown: nothing here moves the files.
            drop.setDropAction(Qt::CopyAction);
            drop.accept();
            if (m_onDrop) {
                m_onDrop(*this);
            }
            AfterDrop();
            return true;
        }
        default:
            return false;
    }
}

}  // namespace kadrum
