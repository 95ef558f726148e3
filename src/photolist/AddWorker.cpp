#include "photolist/AddWorker.h"

#include <utility>

namespace kadrum {

AddWorker::AddWorker(AddRequest request, std::function<void()> onFinished)
    : m_request(std::move(request)),
      m_onFinished(std::move(onFinished)),
      m_thread([this](std::stop_token stop) {
          m_result = m_collector.Collect(m_request, std::move(stop));
          m_finished.store(true, std::memory_order_release);
          if (m_onFinished) {
              m_onFinished();
          }
      }) {}

AddWorker::~AddWorker() {
    m_thread.request_stop();
    if (m_thread.joinable()) {
        m_thread.join();
    }
}

CollectedBatch AddWorker::Take() {
    if (m_thread.joinable()) {
        m_thread.join();
    }
    return std::move(m_result);
}

}  // namespace kadrum
