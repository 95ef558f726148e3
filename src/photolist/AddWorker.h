#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

#include "photolist/AddRequest.h"
#include "photolist/BatchCollector.h"

namespace kadrum {

// Runs the record making of one add command on its own thread. The window starts it, watches
// Count() and Finished() (showing a progress dialog with a cancel button when the add takes a
// while; app/AddProgress), and after Finished() hands Take() to HandOverBatch on its own thread.
// The worker never touches the photo list.
class AddWorker {
  public:
    // Starts at once. onFinished, when given, runs on the worker thread after the result is
    // ready (a window would post itself a notice from it); it must not throw.
    explicit AddWorker(AddRequest request, std::function<void()> onFinished = {});
    // Cancels a running collection and waits for the thread.
    ~AddWorker();
    AddWorker(const AddWorker&) = delete;
    AddWorker& operator=(const AddWorker&) = delete;

    int Count() const { return m_collector.Count(); }
    bool Finished() const { return m_finished.load(std::memory_order_acquire); }
    // Waits at most `timeout` for the result; tells whether it is ready.
    bool WaitFor(std::chrono::milliseconds timeout);
    // Asks the worker to stop; the result then holds AddCancelled unless it was already done.
    void Cancel() { m_thread.request_stop(); }
    // Waits for the worker and gives its result; call once.
    CollectedBatch Take();

  private:
    AddRequest m_request;
    std::function<void()> m_onFinished;
    BatchCollector m_collector;
    CollectedBatch m_result;
    std::atomic<bool> m_finished{false};
    std::mutex m_finishedMutex;
    std::condition_variable m_finishedChanged;
    std::jthread m_thread;  // last: starts after the members above exist, stops before they go
};

}  // namespace kadrum
