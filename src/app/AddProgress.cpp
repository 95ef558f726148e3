#include "app/AddProgress.h"

#include <chrono>
#include <future>
#include <stop_token>
#include <thread>

#include <QCoreApplication>
#include <QPointer>
#include <QProgressDialog>
#include <QTimer>

namespace kadrum {

namespace {

constexpr auto kQuietTime = std::chrono::milliseconds(500);
constexpr int kRefreshMilliseconds = 100;

QString CountText(int count) {
    return QCoreApplication::translate("kadrum::AddProgress", "Добавлено файлов: %1").arg(count);
}

}  // namespace

CollectedBatch CollectWithProgress(QWidget* parent, const AddRequest& request) {
    BatchCollector collector;
    std::stop_source stop;
    std::promise<CollectedBatch> promise;
    std::future<CollectedBatch> result = promise.get_future();
    QPointer<QProgressDialog> shownDialog;
    // Lives on this thread; the worker posts it the end of the collection, so that a progress
    // dialog closes as soon as the records are ready rather than at its next refresh.
    QObject finishedNotice;
    std::jthread worker(
        [&collector, &request, &promise, &finishedNotice, &shownDialog, token = stop.get_token()] {
            promise.set_value(collector.Collect(request, token));
            QMetaObject::invokeMethod(
                &finishedNotice,
                [&shownDialog] {
                    if (shownDialog) {
                        shownDialog->accept();
                    }
                },
                Qt::QueuedConnection);
        });

    if (result.wait_for(kQuietTime) != std::future_status::ready) {
        QProgressDialog dialog(CountText(collector.Count()),
                               QCoreApplication::translate("kadrum::AddProgress", "Отмена"), 0, 0,
                               parent);
        dialog.setObjectName(QStringLiteral("AddProgressDlg"));
        dialog.setWindowTitle(QCoreApplication::translate("kadrum::AddProgress", "Кадрум"));
        dialog.setWindowModality(Qt::ApplicationModal);
        dialog.setMinimumDuration(0);
        dialog.setAutoReset(false);
        dialog.setAutoClose(false);
        shownDialog = &dialog;
        QTimer refresh;
        QObject::connect(&refresh, &QTimer::timeout, &dialog, [&] {
            dialog.setLabelText(CountText(collector.Count()));
            if (result.wait_for(std::chrono::seconds(0)) == std::future_status::ready) {
                dialog.accept();
            }
        });
        refresh.start(kRefreshMilliseconds);
        if (dialog.exec() != QDialog::Accepted) {
            stop.request_stop();
        }
    }
    return result.get();
}

}  // namespace kadrum
