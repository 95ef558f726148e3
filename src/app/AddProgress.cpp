/*
 * Runs the collection on a worker and waits quietly for up to kQuietTime. Only a longer job shows
 * a modal progress dialog, which a timer refreshes until the worker finishes or the user cancels.
 * Either way, the records come back from worker.Take().
 */
#include "app/AddProgress.h"

#include <chrono>

#include <QCoreApplication>
#include <QPointer>
#include <QProgressDialog>
#include <QTimer>

#include "photolist/AddWorker.h"

namespace kadrum {

namespace {

constexpr auto kQuietTime = std::chrono::milliseconds(500);
constexpr int kRefreshMilliseconds = 100;

QString CountText(int count) {
    return QCoreApplication::translate("kadrum::AddProgress", "Добавлено файлов: %1").arg(count);
}

}  // namespace

CollectedBatch CollectWithProgress(QWidget* parent, const AddRequest& request) {
    QPointer<QProgressDialog> shownDialog;
    // Lives on this thread; the worker posts it the end of the collection, so that a progress
    // dialog closes as soon as the records are ready rather than at its next refresh.
    QObject finishedNotice;
    // The callback runs on the worker thread, so it only queues a call on this thread's event
    // loop. The QPointer makes that call do nothing once the dialog is gone.
    AddWorker worker(request, [&finishedNotice, &shownDialog] {
        QMetaObject::invokeMethod(
            &finishedNotice,
            [&shownDialog] {
                if (shownDialog) {
                    shownDialog->accept();
                }
            },
            Qt::QueuedConnection);
    });

    if (!worker.WaitFor(kQuietTime)) {
        QProgressDialog dialog(CountText(worker.Count()),
                               QCoreApplication::translate("kadrum::AddProgress", "Отмена"), 0, 0,
                               parent);
        dialog.setObjectName(QStringLiteral("AddProgressDlg"));
        dialog.setWindowTitle(QCoreApplication::translate("kadrum::AddProgress", "Кадрум"));
        dialog.setWindowModality(Qt::ApplicationModal);
        // A zero minimum duration shows the dialog at once. Auto reset and auto close are off
        // because the maximum of 0 makes a busy indicator, and the dialog must close only through
        // accept.
        dialog.setMinimumDuration(0);
        dialog.setAutoReset(false);
        dialog.setAutoClose(false);
        shownDialog = &dialog;
        QTimer refresh;
        QObject::connect(&refresh, &QTimer::timeout, &dialog, [&] {
            dialog.setLabelText(CountText(worker.Count()));
            if (worker.Finished()) {
                dialog.accept();
            }
        });
        refresh.start(kRefreshMilliseconds);
        if (dialog.exec() != QDialog::Accepted) {
            worker.Cancel();
        }
    }
    return worker.Take();
}

}  // namespace kadrum
