#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <exception>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "renamer/DurableCopyBatch.h"

namespace kadrum {

// Puts full batches of copies in place on a thread of its own, so that the disk flush of one
// batch overlaps the copying of the next. Batches are placed one at a time in the order handed
// over; a second batch waits until the first is placed, which bounds the open files to two
// batches. After a failure no further batch is placed: each is removed, as its copies come
// after the failing one.
class BatchPlacer {
  public:
    BatchPlacer();
    BatchPlacer(const BatchPlacer&) = delete;
    BatchPlacer& operator=(const BatchPlacer&) = delete;
    // Places the batch in hand, then ends the thread.
    ~BatchPlacer();

    // Waits until the batch handed before is placed, then takes this one. `whileWaiting`, when
    // given, is called on the calling thread every tenth of a second of the wait.
    void Hand(DurableCopyBatch batch, const std::function<void()>& whileWaiting = {});

    // A batch handed over has failed; from any thread.
    bool Failed() const { return m_failed.load(); }

    // How many copies the batches handed over have put in place, a failing one's included; from
    // any thread. After Finish it counts every batch handed over.
    std::size_t Placed() const { return m_placed.load(); }

    // Waits until every batch handed over is placed; the first failure, or null. `whileWaiting`
    // as for Hand.
    std::exception_ptr Finish(const std::function<void()>& whileWaiting = {});

    // The copies the batches handed over have put in place, in order; read after Finish.
    std::vector<PlacedCopy> TakePlacedCopies();

  private:
    void Work();
    // Until no batch is in hand.
    void WaitForHand(std::unique_lock<std::mutex>& lock, const std::function<void()>& whileWaiting);

    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::optional<DurableCopyBatch> m_batch;  // handed over, not yet placed
    bool m_ending = false;
    std::exception_ptr m_failure;
    std::atomic<bool> m_failed{false};
    std::atomic<std::size_t> m_placed{0};
    std::vector<PlacedCopy> m_placedCopies;
    std::thread m_thread;  // last: starts once the members above exist
};

}  // namespace kadrum
