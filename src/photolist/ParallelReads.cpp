/*
 * Spreads numbered work over threads that pull indices from one shared atomic counter.
 * ForEachInOrder builds on this: it fills a block of result slots in parallel, then hands them to
 * the consumer in order on the calling thread.
 */
#include "photolist/ParallelReads.h"

#include <algorithm>
#include <atomic>
#include <thread>
#include <vector>

namespace kadrum {

namespace {

constexpr unsigned maxDefaultJobs = 8;
constexpr std::size_t filesPerJobAndBlock = 64;

}  // namespace

unsigned DefaultReadJobs() {
    return std::clamp(std::thread::hardware_concurrency(), 1U, maxDefaultJobs);
}

void ForEachIndex(std::size_t count, unsigned jobs, const std::function<bool(std::size_t)>& work) {
    std::atomic<std::size_t> next{0};
    const auto take = [&] {
        // fetch_add gives each index to exactly one thread. A thread stops at the first index past
        // count or when work answers false, while the other threads keep taking indices.
        for (std::size_t i = next.fetch_add(1); i < count && work(i); i = next.fetch_add(1)) {
        }
    };
    // The calling thread counts as one job, and no helper is started without an index to take:
    // count 3 with jobs 8 gives 2 helpers, and count 0 or 1 gives none.
    const std::size_t helpers =
        count < 2 ? 0 : std::min<std::size_t>(std::max(jobs, 1U) - 1, count - 1);
    std::vector<std::jthread> threads;
    threads.reserve(helpers);
    for (std::size_t t = 0; t < helpers; ++t) {
        threads.emplace_back(take);
    }
    take();
    // The helpers are joined as `threads` goes.
}

void ForEachInOrder(std::size_t count, unsigned jobs,
                    const std::function<std::string(std::size_t)>& produce,
                    const std::function<void(const std::string&)>& consume) {
    jobs = std::max(jobs, 1U);
    if (jobs == 1 || count < 2) {
        for (std::size_t i = 0; i < count; ++i) {
            consume(produce(i));
        }
        return;
    }
    // A block holds 64 results per job, so 4 jobs hold 256 at a time, and consume waits until the
    // whole block is produced.
    const std::size_t blockSize = filesPerJobAndBlock * jobs;
    std::vector<std::string> results;
    for (std::size_t blockStart = 0; blockStart < count; blockStart += blockSize) {
        const std::size_t blockEnd = std::min(count, blockStart + blockSize);
        // Each slot is written only by the thread that took its index, so the slots need no lock.
        results.assign(blockEnd - blockStart, std::string());
        ForEachIndex(results.size(), jobs, [&](std::size_t i) {
            results[i] = produce(blockStart + i);
            return true;
        });
        for (const std::string& result : results) {
            consume(result);
        }
    }
}

}  // namespace kadrum
