/*
 * Runs an indexed producer on several threads and keeps the consumer's calls in index order on the
 * calling thread. Indices are split into blocks of 64 per job. Within a block, threads claim
 * indices from a shared atomic counter and store results by index; they are joined before the
 * block's results are consumed in order.
 */
#include "cli/OrderedParallel.h"

#include <algorithm>
#include <atomic>
#include <thread>
#include <vector>

namespace kadrum {

namespace {

constexpr std::size_t filesPerJobAndBlock = 64;
constexpr unsigned maxDefaultJobs = 8;

}  // namespace

unsigned DefaultJobCount() {
    // hardware_concurrency returns 0 when the count is unknown; the clamp turns that into 1 and
    // caps larger machines at 8.
    return std::clamp(std::thread::hardware_concurrency(), 1U, maxDefaultJobs);
}

void ForEachInOrder(std::size_t count, unsigned jobs,
                    const std::function<std::string(std::size_t)>& produce,
                    const std::function<void(const std::string&)>& consume) {
    jobs = std::max(jobs, 1U);
    // With one job, or fewer than two items, there is nothing to overlap, and the plain loop
    // avoids starting threads.
    if (jobs == 1 || count < 2) {
        for (std::size_t i = 0; i < count; ++i) {
            consume(produce(i));
        }
        return;
    }
    // With 4 jobs a block holds 256 indices, so at most 256 results wait in memory before consume
    // runs.
    const std::size_t blockSize = filesPerJobAndBlock * jobs;
    std::vector<std::string> results;
    for (std::size_t blockStart = 0; blockStart < count; blockStart += blockSize) {
        const std::size_t blockEnd = std::min(count, blockStart + blockSize);
        results.assign(blockEnd - blockStart, std::string());
        std::atomic<std::size_t> next{blockStart};
        const auto work = [&] {
            // fetch_add hands each index to exactly one thread. Each thread stops once the counter
            // passes blockEnd, and the counter is made anew for the next block.
            for (std::size_t i = next.fetch_add(1); i < blockEnd; i = next.fetch_add(1)) {
                results[i - blockStart] = produce(i);
            }
        };
        {
            // There is one helper fewer than jobs, because the calling thread works too, and never
            // more helpers than the block has items beyond the caller's first: a 3-item block with
            // 8 jobs starts 2 helpers.
            const std::size_t helpers = std::min<std::size_t>(jobs - 1, blockEnd - blockStart - 1);
            std::vector<std::jthread> threads;
            threads.reserve(helpers);
            for (std::size_t t = 0; t < helpers; ++t) {
                threads.emplace_back(work);
            }
            work();
        }  // the helpers are joined here
        for (const std::string& result : results) {
            consume(result);
        }
    }
}

}  // namespace kadrum
