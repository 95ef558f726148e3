#include "app/Worker.h"

#include <cstdint>
#include <exception>
#include <utility>

#if defined(__SANITIZE_THREAD__)
#define KADRUM_THREAD_SANITIZER
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define KADRUM_THREAD_SANITIZER
#endif
#endif
#ifdef KADRUM_THREAD_SANITIZER
#include <sanitizer/tsan_interface.h>
#endif

#include "qtlocale/Translations.h"

namespace kadrum {

namespace {

// Qt hands a queued call between the threads through futexes inside QtCore, which
// ThreadSanitizer sees only when Qt itself is built with it. In a ThreadSanitizer build these
// declare that hand-over; in every other build they are empty.
void handOver([[maybe_unused]] void* token) {
#ifdef KADRUM_THREAD_SANITIZER
    __tsan_release(token);
#endif
}

void takeOver([[maybe_unused]] void* token) {
#ifdef KADRUM_THREAD_SANITIZER
    __tsan_acquire(token);
#endif
}

std::uint64_t PackProgress(int position, int max) {
    return (std::uint64_t{static_cast<std::uint32_t>(max)} << 32) |
           static_cast<std::uint32_t>(position);
}

int PositionOf(std::uint64_t progress) {
    return static_cast<int>(static_cast<std::uint32_t>(progress));
}

int MaxOf(std::uint64_t progress) {
    return static_cast<int>(static_cast<std::uint32_t>(progress >> 32));
}

}  // namespace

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
    char token = 0;
    // Qt destroys its copy of the call on either thread once the call has run.
    struct Handover {
        char* token;
        ~Handover() { takeOver(token); }
    };
    handOver(&token);
    // Receivers on the main thread run at once, one call at a time, as the run needs them to.
    QMetaObject::invokeMethod(
        this,
        [&emit, over = Handover{&token}] {
            takeOver(over.token);
            emit();
            handOver(over.token);
        },
        Qt::BlockingQueuedConnection);
    takeOver(&token);
}

void TWorker::SetStatus(MessageCode status) {
    EmitOnOwnThread([this, status] { Q_EMIT statusChanged(TranslateMessage(status)); });
}

void TWorker::SetProgress(int position, int max) {
    m_progress.store(PackProgress(position, max));
    // A call already on its way reads this position; otherwise one is posted. A status text
    // waits for its receivers, so a call posted before it runs before it.
    if (!m_progressPosted.exchange(true)) {
        handOver(&m_progressPosted);
        QMetaObject::invokeMethod(this, &TWorker::DeliverProgress, Qt::QueuedConnection);
    }
    Q_EMIT progressMade(position, max);
}

void TWorker::DeliverProgress() {
    takeOver(&m_progressPosted);
    // Cleared before the read: a position stored after the read posts a call of its own.
    m_progressPosted.store(false);
    const std::uint64_t progress = m_progress.load();
    Q_EMIT progressChanged(PositionOf(progress), MaxOf(progress));
}

void TWorker::CopyStarting(int row, int rowCount) {
    {
        const std::lock_guard lock(m_copyStartedMutex);
        m_copyStartedFile = m_run.Inputs().rows.at(static_cast<std::size_t>(row)).FileName;
        m_copyStarted.store(PackProgress(row, rowCount));
    }
    if (!m_copyStartedPosted.exchange(true)) {
        handOver(&m_copyStartedPosted);
        QMetaObject::invokeMethod(this, &TWorker::DeliverCopyStarted, Qt::QueuedConnection);
    }
}

void TWorker::DeliverCopyStarted() {
    takeOver(&m_copyStartedPosted);
    m_copyStartedPosted.store(false);
    std::uint64_t started = 0;
    QString fileName;
    {
        // The run may have ended and let its rows go by the time this is delivered.
        const std::lock_guard lock(m_copyStartedMutex);
        started = m_copyStarted.load();
        fileName = QString::fromStdString(m_copyStartedFile);
    }
    Q_EMIT copyStarted(PositionOf(started), MaxOf(started), fileName);
}

void TWorker::SetCopyProgress(const CopyProgress& progress) {
    const std::lock_guard lock(m_copyProgressMutex);
    m_copyProgress = progress;
    if (!std::exchange(m_copyProgressPosted, true)) {
        handOver(&m_copyProgressPosted);
        QMetaObject::invokeMethod(this, &TWorker::DeliverCopyProgress, Qt::QueuedConnection);
    }
}

void TWorker::DeliverCopyProgress() {
    takeOver(&m_copyProgressPosted);
    CopyProgress progress;
    {
        const std::lock_guard lock(m_copyProgressMutex);
        progress = m_copyProgress;
        m_copyProgressPosted = false;
    }
    Q_EMIT copyProgressChanged(progress);
}

bool TWorker::ConfirmClear(const ClearPlan& plan) {
    m_clearConfirmed = false;
    EmitOnOwnThread([this, &plan] { Q_EMIT clearConfirmationRequested(plan); });
    return m_clearConfirmed;
}

}  // namespace kadrum
