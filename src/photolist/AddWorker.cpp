/*
 * Runs one BatchCollector collection on a jthread and announces its end: the thread stores the
 * result, sets the finished flag, wakes waiters, then calls onFinished.
 */
#include "photolist/AddWorker.h"

#include <utility>

namespace kadrum {

AddWorker::AddWorker(AddRequest request, std::function<void()> onFinished)
    : m_request(std::move(request)),
      m_onFinished(std::move(onFinished)),
      m_thread([this](std::stop_token stop) {
          m_result = m_collector.Collect(m_request, std::move(stop));
          {
              // The flag is set under the mutex so that WaitFor cannot test it, miss it, and then
              // sleep through the notify.
              const std::lock_guard lock(m_finishedMutex);
              m_finished.store(true, std::memory_order_release);
          }
          m_finishedChanged.notify_all();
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

bool AddWorker::WaitFor(std::chrono::milliseconds timeout) {
    std::unique_lock lock(m_finishedMutex);
    return m_finishedChanged.wait_for(lock, timeout, [this] { return Finished(); });
}

CollectedBatch AddWorker::Take() {
    if (m_thread.joinable()) {
        m_thread.join();
    }
    return std::move(m_result);
}

}  // namespace kadrum
