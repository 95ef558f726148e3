/*
 * Tests the helpers for parallel reads: the default thread count, ForEachIndex, which runs work
 * for each index and lets a thread stop early, and ForEachInOrder, which hands results to a
 * consumer in index order.
 */
#include "photolist/ParallelReads.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstddef>
#include <string>
#include <vector>

namespace kadrum {
namespace {

TEST(ParallelReadsTest, TheDefaultIsBetweenOneAndEightThreads) {
    EXPECT_GE(DefaultReadJobs(), 1U);
    EXPECT_LE(DefaultReadJobs(), 8U);
}

TEST(ParallelReadsTest, ForEachIndexRunsEveryIndexOnce) {
    // A job count of 0 is included, and every index must still run exactly once.
    for (const unsigned jobs : {0U, 1U, 2U, 8U}) {
        for (const std::size_t count : {std::size_t{0}, std::size_t{1}, std::size_t{1000}}) {
            SCOPED_TRACE(std::to_string(jobs) + " jobs, " + std::to_string(count) + " indexes");
            // Atomic counters are used because several threads may add to them at once.
            std::vector<std::atomic<int>> runs(count);
            ForEachIndex(count, jobs, [&runs](std::size_t i) {
                ++runs[i];
                return true;
            });
            for (std::size_t i = 0; i < count; ++i) {
                EXPECT_EQ(runs[i].load(), 1) << i;
            }
        }
    }
}

TEST(ParallelReadsTest, ForEachIndexStopsAThreadWhoseWorkSaysSo) {
    // One thread takes the indexes in rising order: it stops at the first false.
    std::vector<std::size_t> taken;
    ForEachIndex(10, 1, [&taken](std::size_t i) {
        taken.push_back(i);
        // The work returns false at index 3, so 3 is still taken but 4 to 9 are not.
        return i < 3;
    });
    EXPECT_EQ(taken, (std::vector<std::size_t>{0, 1, 2, 3}));
}

// Results are made on any of the threads but must reach the consumer as 0, 1, 2 and so on,
// whatever the job count.
TEST(ParallelReadsTest, ForEachInOrderConsumesInIndexOrder) {
    for (const unsigned jobs : {1U, 2U, 3U}) {
        for (const std::size_t count : {std::size_t{0}, std::size_t{1}, std::size_t{500}}) {
            SCOPED_TRACE(std::to_string(jobs) + " jobs, " + std::to_string(count) + " indexes");
            std::vector<std::string> consumed;
            ForEachInOrder(
                count, jobs, [](std::size_t i) { return std::to_string(i); },
                [&consumed](const std::string& result) { consumed.push_back(result); });
            ASSERT_EQ(consumed.size(), count);
            for (std::size_t i = 0; i < count; ++i) {
                EXPECT_EQ(consumed[i], std::to_string(i));
            }
        }
    }
}

}  // namespace
}  // namespace kadrum
