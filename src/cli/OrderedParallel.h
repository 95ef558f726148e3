#pragma once

#include <cstddef>
#include <functional>
#include <string>

namespace kadrum {

// Runs produce(i) for every i below count on up to `jobs` threads (the calling one included)
// and hands the results to consume on the calling thread, in index order. Work goes in blocks,
// so that only one block of results is held at a time. produce must not throw.
void ForEachInOrder(std::size_t count, unsigned jobs,
                    const std::function<std::string(std::size_t)>& produce,
                    const std::function<void(const std::string&)>& consume);

// The number of threads a command uses when the user names none.
unsigned DefaultJobCount();

}  // namespace kadrum
