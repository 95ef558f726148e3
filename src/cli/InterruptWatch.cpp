#include "cli/InterruptWatch.h"

#include <pthread.h>
#include <signal.h>

#include <ctime>
#include <utility>

namespace kadrum {

namespace {

// Sent by the destructor to the watch's own thread, so that it ends at once instead of at the
// next poll.
constexpr int kWakeSignal = SIGUSR1;

sigset_t WatchedSignals() {
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    sigaddset(&signals, kWakeSignal);
    return signals;
}

}  // namespace

InterruptWatch::InterruptWatch() {
    const sigset_t signals = WatchedSignals();
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);
    m_thread = std::jthread([this](const std::stop_token& stop) { Watch(stop); });
}

// The signals stay blocked: a Ctrl+C after the end must not kill the process before it has
// written its last line.
InterruptWatch::~InterruptWatch() {
    m_thread.request_stop();
    pthread_kill(m_thread.native_handle(), kWakeSignal);
}

void InterruptWatch::OnInterrupt(std::function<void()> action) {
    const std::lock_guard lock(m_actionMutex);
    m_action = std::move(action);
}

void InterruptWatch::OnRepeatedInterrupt(std::function<void()> action) {
    const std::lock_guard lock(m_actionMutex);
    m_repeatedAction = std::move(action);
}

void InterruptWatch::Watch(const std::stop_token& stop) {
    const sigset_t signals = WatchedSignals();
    const timespec pollInterval{0, 100'000'000};
    while (!stop.stop_requested()) {
        const int signal = sigtimedwait(&signals, nullptr, &pollInterval);
        if (signal < 0 || signal == kWakeSignal) {
            continue;  // timeout, EINTR, or the destructor's wake-up
        }
        const bool repeated = m_interrupted.exchange(true);
        const std::lock_guard lock(m_actionMutex);
        const std::function<void()>& action = repeated ? m_repeatedAction : m_action;
        if (action) {
            action();
        }
    }
}

}  // namespace kadrum
