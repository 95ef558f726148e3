#include "app/Worker.h"

#include <utility>

#include "app/ConfirmClearFrm.h"
#include "app/WaitFrm.h"

namespace kadrum {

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
    QMetaObject::invokeMethod(
        &m_waitFrm, [this, &status] { m_waitFrm.SetMessage(status); },
        Qt::BlockingQueuedConnection);
}

void TWorker::SetProgress(int position, int max) {
    QMetaObject::invokeMethod(
        &m_waitFrm, [this, position, max] { m_waitFrm.SetProgress(position, max); },
        Qt::BlockingQueuedConnection);
}

bool TWorker::ConfirmClear() {
    bool confirmed = false;
    QMetaObject::invokeMethod(
        &m_confirmFrm, [this, &confirmed] { confirmed = m_confirmFrm.exec() == QDialog::Accepted; },
        Qt::BlockingQueuedConnection);
    return confirmed;
}

}  // namespace kadrum
