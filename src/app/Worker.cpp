#include "app/Worker.h"

#include <utility>

#include "app/ConfirmClearFrm.h"
#include "app/WaitFrm.h"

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

namespace kadrum {

namespace {

// Qt hands a blocking queued call between the threads through futexes inside QtCore, which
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

// Runs `call` on the thread of `context` and waits until it has run.
template <typename Call>
void CallAndWait(QObject& context, Call call) {
    char token = 0;
    // Qt destroys its copy of the call on either thread once the call has run.
    struct Handover {
        char* token;
        ~Handover() { takeOver(token); }
    };
    handOver(&token);
    QMetaObject::invokeMethod(
        &context,
        [&call, over = Handover{&token}] {
            takeOver(over.token);
            call();
            handOver(over.token);
        },
        Qt::BlockingQueuedConnection);
    takeOver(&token);
}

}  // namespace

TWorker::TWorker(RunInputs inputs, LocaleSnapshot locale, TWaitFrm& waitFrm,
                 TConfirmClearFrm& confirmFrm)
    : m_waitFrm(waitFrm),
      m_confirmFrm(confirmFrm),
      m_run(std::move(inputs), std::move(locale), *this) {}

TWorker::~TWorker() {
    wait();
}

void TWorker::run() {
    m_run.Execute();
}

void TWorker::SetStatus(const std::string& text) {
    const QString status = QString::fromStdString(text);
    CallAndWait(m_waitFrm, [this, &status] { m_waitFrm.SetMessage(status); });
}

void TWorker::SetProgress(int position, int max) {
    CallAndWait(m_waitFrm, [this, position, max] { m_waitFrm.SetProgress(position, max); });
}

bool TWorker::ConfirmClear() {
    bool confirmed = false;
    CallAndWait(m_confirmFrm,
                [this, &confirmed] { confirmed = m_confirmFrm.exec() == QDialog::Accepted; });
    return confirmed;
}

}  // namespace kadrum
