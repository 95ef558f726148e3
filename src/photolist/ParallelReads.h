#pragma once

#include <cstddef>
#include <functional>
#include <string>

namespace kadrum {

// How many threads read photos when the user names none: reading waits on the disk more than on
// the CPU, so a few more threads than cores would not help, and eight are plenty for a card.
unsigned DefaultReadJobs();

// Runs work(i) on up to `jobs` threads, the calling one included, each thread taking the next
// index in rising order until `count` or until its work answers false; returns when every
// thread is done. work must not throw.
void ForEachIndex(std::size_t count, unsigned jobs, const std::function<bool(std::size_t)>& work);

// Runs produce(i) for every i below count on up to `jobs` threads (the calling one included)
// and hands the results to consume on the calling thread, in index order. Work goes in blocks,
// so that only one block of results is held at a time. produce must not throw.
void ForEachInOrder(std::size_t count, unsigned jobs,
                    const std::function<std::string(std::size_t)>& produce,
                    const std::function<void(const std::string&)>& consume);

}  // namespace kadrum
