#include "app/Worker.h"

#include <utility>

namespace kadrum {

TWorker::TWorker(RunInputs inputs, LocaleSnapshot locale, QObject* parent)
    : QThread(parent), m_run(std::move(inputs), std::move(locale), *this) {}

TWorker::~TWorker() {
    wait();
}

void TWorker::run() {
    m_run.Execute();
}

template <typename Emit>
void TWorker::EmitOnOwnThread(Emit emit) {
    // Receivers on the main thread run at once, one call at a time, as the run needs them to.
    QMetaObject::invokeMethod(this, std::move(emit), Qt::BlockingQueuedConnection);
}

void TWorker::SetStatus(const std::string& text) {
    EmitOnOwnThread(
        [this, status = QString::fromStdString(text)] { Q_EMIT statusChanged(status); });
}

void TWorker::SetProgress(int position, int max) {
    EmitOnOwnThread([this, position, max] { Q_EMIT progressChanged(position, max); });
}

bool TWorker::ConfirmClear() {
    m_clearConfirmed = false;
    EmitOnOwnThread([this] { Q_EMIT clearConfirmationRequested(); });
    return m_clearConfirmed;
}

}  // namespace kadrum
