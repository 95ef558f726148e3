// XXH64 of the benchmark set held in memory: the hashing that a verified copy does twice a
// byte, against the copy itself, so that hashing is never what a copy waits for.

#include <benchmark/benchmark.h>

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <span>
#include <string>
#include <vector>

#include "BenchFiles.h"
#include "renamer/Xxh64Hasher.h"

namespace kadrum::bench {
namespace {

const std::vector<std::string>& SetInMemory() {
    static const ScratchDir scratch("kadrum-bench-hash");
    static const std::vector<std::string> files = [] {
        std::vector<std::string> contents;
        for (const std::string& path : BenchPhotoPaths(scratch, 200)) {
            std::ifstream in(path, std::ios::binary);
            contents.emplace_back(std::istreambuf_iterator<char>(in),
                                  std::istreambuf_iterator<char>());
        }
        return contents;
    }();
    return files;
}

void HashSetInMemory(benchmark::State& state) {
    const std::vector<std::string>& files = SetInMemory();
    std::size_t bytes = 0;
    for (const std::string& file : files) {
        bytes += file.size();
    }
    for (auto _ : state) {
        for (const std::string& file : files) {
            benchmark::DoNotOptimize(Xxh64Of(std::as_bytes(std::span(file.data(), file.size()))));
        }
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(bytes));
}
BENCHMARK(HashSetInMemory)->Unit(benchmark::kMillisecond)->Repetitions(3)->ReportAggregatesOnly();

}  // namespace
}  // namespace kadrum::bench

BENCHMARK_MAIN();
