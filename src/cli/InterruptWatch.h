#pragma once

#include <atomic>
#include <functional>
#include <mutex>
#include <thread>

namespace kadrum {

// Turns Ctrl+C (SIGINT) and SIGTERM into a flag and a callback on a thread of its own, so that
// nothing but sigtimedwait ever runs in signal context. Make it before any other thread exists:
// the signals stay blocked in the calling thread and in every thread started later.
class InterruptWatch {
  public:
    InterruptWatch();
    ~InterruptWatch();
    InterruptWatch(const InterruptWatch&) = delete;
    InterruptWatch& operator=(const InterruptWatch&) = delete;

    bool Interrupted() const { return m_interrupted.load(); }
    // Runs on the watch's thread at the first signal; replaces the previous one.
    void OnInterrupt(std::function<void()> action);
    // Runs on the watch's thread at every later signal: the user will not wait any longer.
    void OnRepeatedInterrupt(std::function<void()> action);

  private:
    void Watch(const std::stop_token& stop);

    std::atomic<bool> m_interrupted{false};
    std::mutex m_actionMutex;
    std::function<void()> m_action;
    std::function<void()> m_repeatedAction;
    std::jthread m_thread;  // last: it must stop before the members it uses go
};

}  // namespace kadrum
