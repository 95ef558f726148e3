#include "renamer/BatchPlacer.h"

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

void BatchPlacer::Hand(DurableCopyBatch batch) {
    std::unique_lock lock(m_mutex);
    m_changed.wait(lock, [this] { return !m_batch; });
    if (m_failure) {
        // Its copies come after the failed one: they go with `batch`.
        return;
    }
    m_batch.emplace(std::move(batch));
    lock.unlock();
    m_changed.notify_all();
}

std::exception_ptr BatchPlacer::Finish() {
    std::unique_lock lock(m_mutex);
    m_changed.wait(lock, [this] { return !m_batch; });
    return m_failure;
}

void BatchPlacer::Work() {
    std::unique_lock lock(m_mutex);
    for (;;) {
        m_changed.wait(lock, [this] { return m_batch || m_ending; });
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
        m_placed.fetch_add(m_batch->Placed() - placedBefore);
        lock.lock();
        if (failure) {
            m_failure = failure;
            m_failed.store(true);
        }
        m_batch.reset();
        m_changed.notify_all();
    }
}

}  // namespace kadrum
