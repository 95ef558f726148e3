// Adding photos to the list against reading their metadata alone: the list should add next to
// nothing to the read.

#include <benchmark/benchmark.h>

#include <optional>
#include <string>
#include <vector>

#include "BenchFiles.h"
#include "exif/ImgData.h"
#include "photolist/FileList.h"

namespace kadrum::bench {
namespace {

// Photos in each run; SetItemsProcessed multiplies the iterations by it, so the reported rate is
// photos per second.
constexpr int photoCount = 10'000;

// Built on the first call and shared by all three benchmarks: the photos of BenchPhotoPaths (200
// synthetic ones unless KADRUM_BENCH_SET names a set), hard-linked under 10 000 distinct names.
// The static ScratchDir keeps the links until the process ends.
const std::vector<std::string>& TenThousandPaths() {
    static const ScratchDir scratch("kadrum-bench-add");
    static const std::vector<std::string> paths =
        LinkedPaths(BenchPhotoPaths(scratch, 200), scratch, photoCount);
    return paths;
}

// The baseline: a fresh TimgData with BuildEverything per path, with only the date text kept alive
// through DoNotOptimize. A file that fails or has no EXIF is still read but yields nothing.
void ReadDateTexts(const std::vector<std::string>& paths) {
    for (const std::string& path : paths) {
        TimgData reader(BuildEverything);
        if (reader.ProcessFile(path) && reader.HasExif()) {
            benchmark::DoNotOptimize(reader.ExifInfo->ExifDateText.data());
        }
    }
}

void MetadataReadAlone(benchmark::State& state) {
    const std::vector<std::string>& paths = TenThousandPaths();
    for (auto _ : state) {
        ReadDateTexts(paths);
    }
    state.SetItemsProcessed(state.iterations() * photoCount);
}

// Building and destroying the list sit between PauseTiming and ResumeTiming, so only the batch of
// adds from BeginBatch to EndBatch is timed. The optional gives each iteration an empty list.
void AddThroughBatch(benchmark::State& state) {
    const std::vector<std::string>& paths = TenThousandPaths();
    std::optional<TFileList> list;
    for (auto _ : state) {
        state.PauseTiming();
        list.emplace();
        state.ResumeTiming();
        list->BeginBatch();
        for (const std::string& path : paths) {
            list->AddToBatch(path);
        }
        list->EndBatch();
        benchmark::DoNotOptimize(list->Count());
        state.PauseTiming();
        list.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * photoCount);
}

void WarmUp(benchmark::State& state) {
    // Brings the links into the cache and the page tables, so that the measured pair starts even.
    for (auto _ : state) {
        ReadDateTexts(TenThousandPaths());
    }
}

BENCHMARK(WarmUp)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(MetadataReadAlone)
    ->Iterations(2)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(AddThroughBatch)
    ->Iterations(2)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kadrum::bench

BENCHMARK_MAIN();
