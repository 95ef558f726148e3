/*
 * Runs one worker thread that places one handed-over batch at a time from m_batch. The worker
 * releases the mutex while placing, then, under the mutex, appends the placed copies, records any
 * failure and empties the slot. Hand and Finish block until the slot is empty, calling back every
 * 100 ms with the lock dropped. The destructor sets m_ending, and the worker exits once no batch
 * remains.
 */
#include "renamer/BatchPlacer.h"

#include <chrono>
#include <utility>

namespace kadrum {

BatchPlacer::BatchPlacer() : m_thread([this] { Work(); }) {}

BatchPlacer::~BatchPlacer() {
    {
        const std::lock_guard lock(m_mutex);
        m_ending = true;
    }
    m_changed.notify_all();
    m_thread.join();
}

void BatchPlacer::WaitForHand(std::unique_lock<std::mutex>& lock,
                              const std::function<void()>& whileWaiting) {
    // wait_for gives false on a timeout while a batch is still held. The callback runs unlocked so
    // the worker can still take the mutex to finish.
    while (!m_changed.wait_for(lock, std::chrono::milliseconds(100), [this] { return !m_batch; })) {
        if (whileWaiting) {
            lock.unlock();
            whileWaiting();
            lock.lock();
        }
    }
}

void BatchPlacer::Hand(DurableCopyBatch batch, const std::function<void()>& whileWaiting) {
    std::unique_lock lock(m_mutex);
    WaitForHand(lock, whileWaiting);
    if (m_failure) {
        // Its copies come after the failed one: they go with `batch`.
        return;
    }
    m_batch.emplace(std::move(batch));
    lock.unlock();
    m_changed.notify_all();
}

std::exception_ptr BatchPlacer::Finish(const std::function<void()>& whileWaiting) {
    std::unique_lock lock(m_mutex);
    WaitForHand(lock, whileWaiting);
    return m_failure;
}

std::vector<PlacedCopy> BatchPlacer::TakePlacedCopies() {
    const std::lock_guard lock(m_mutex);
    return std::exchange(m_placedCopies, {});
}

void BatchPlacer::Work() {
    std::unique_lock lock(m_mutex);
    for (;;) {
        m_changed.wait(lock, [this] { return m_batch || m_ending; });
        // A batch still in hand is placed before the thread exits, because only an empty slot
        // together with m_ending ends the loop.
        if (!m_batch) {
            return;
        }
        // Hand and Finish leave the batch alone while it is set.
        lock.unlock();
        std::exception_ptr failure;
        const std::size_t placedBefore = m_batch->Placed();
        try {
            m_batch->PlaceAll();
        } catch (...) {
            failure = std::current_exception();
        }
        // The difference counts just what this PlaceAll put in place, including the copies placed
        // before it threw.
        m_placed.fetch_add(m_batch->Placed() - placedBefore);
        std::vector<PlacedCopy> placed = m_batch->TakePlacedCopies();
        lock.lock();
        m_placedCopies.insert(m_placedCopies.end(), std::make_move_iterator(placed.begin()),
                              std::make_move_iterator(placed.end()));
        if (failure) {
            m_failure = failure;
            m_failed.store(true);
        }
        // Clearing the slot last, under the lock, makes Hand and Finish see the copies and the
        // failure together with the empty slot.
        m_batch.reset();
        m_changed.notify_all();
    }
}

}  // namespace kadrum
