// The list operations at 10 000 and 100 000 rows: each must scale no worse than n log n.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <numeric>
#include <random>
#include <vector>

#include "datetime/DateTime.h"
#include "photolist/FileList.h"

namespace kadrum::bench {
namespace {

constexpr std::int64_t smallList = 10'000;
constexpr std::int64_t largeList = 100'000;

// Names, file times and shot times in three unrelated orders; shot times come in bursts of
// three equal seconds and one photo in twenty has none, as in a real day of shooting.
TFileInfo RecordFor(std::int64_t index, std::int64_t count) {
    const auto scatter = [&](std::int64_t factor) { return (index * factor + 17) % count; };
    const TDateTime day = EncodeDate(2011, 7, 14);
    constexpr double second = 1.0 / 86400.0;
    static const char* const cameras[] = {"Canon EOS 40D", "NIKON D700", "E-M5", ""};

    char name[96];
    std::snprintf(name, sizeof name, "/home/photographer/Pictures/2011-07-14 Trip/IMG_%06lld.JPG",
                  static_cast<long long>(scatter(7919)));
    TFileInfo record;
    record.FileName = name;
    record.FileTime = day + static_cast<double>(scatter(104'729)) * second;
    record.ShotTime =
        scatter(15'485'863) % 20 == 0 ? 0 : day + static_cast<double>(scatter(3'571) / 3) * second;
    record.Camera = cameras[index % 4];
    return record;
}

std::unique_ptr<TFileList> MakeList(std::int64_t count) {
    auto list = std::make_unique<TFileList>();
    list->BeginBatch();
    for (std::int64_t index = 0; index < count; ++index) {
        list->AddRecordToBatch(RecordFor(index, count));
    }
    list->EndBatch();
    return list;
}

// `share` of the rows, scattered over the list.
std::vector<int> ScatteredRows(std::int64_t count, double share) {
    std::vector<int> rows(static_cast<std::size_t>(count));
    std::iota(rows.begin(), rows.end(), 0);
    std::mt19937 random(20110714);
    std::shuffle(rows.begin(), rows.end(), random);
    rows.resize(static_cast<std::size_t>(static_cast<double>(count) * share));
    return rows;
}

// Each sort starts from the order another key gives, so that no run meets a sorted list.
void Sort(benchmark::State& state, SortKind kind, SortKind before) {
    const std::unique_ptr<TFileList> list = MakeList(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        list->SortList(before);
        state.ResumeTiming();
        list->SortList(kind);
    }
    state.SetComplexityN(state.range(0));
}

void SortByName(benchmark::State& state) {
    Sort(state, SortKind::ByName, SortKind::ByFileTime);
}
void SortByFileTime(benchmark::State& state) {
    Sort(state, SortKind::ByFileTime, SortKind::ByName);
}
void SortByShotTime(benchmark::State& state) {
    Sort(state, SortKind::ByShotTime, SortKind::ByName);
}

void MoveSelected(benchmark::State& state) {
    const std::unique_ptr<TFileList> list = MakeList(state.range(0));
    const std::vector<int> selection = ScatteredRows(state.range(0), 0.1);
    const int position = static_cast<int>(state.range(0) / 2);
    for (auto _ : state) {
        benchmark::DoNotOptimize(list->MoveSelected(position, selection));
    }
}

void DeleteHalf(benchmark::State& state) {
    const std::vector<int> selection = ScatteredRows(state.range(0), 0.5);
    std::unique_ptr<TFileList> list;
    for (auto _ : state) {
        state.PauseTiming();
        list = MakeList(state.range(0));
        state.ResumeTiming();
        list->DeleteActExecute(selection);
        state.PauseTiming();
        list.reset();
        state.ResumeTiming();
    }
}

void ClearAll(benchmark::State& state) {
    std::unique_ptr<TFileList> list;
    for (auto _ : state) {
        state.PauseTiming();
        list = MakeList(state.range(0));
        state.ResumeTiming();
        list->Clear();
        state.PauseTiming();
        list.reset();
        state.ResumeTiming();
    }
}

// Fixed iteration counts: rebuilding a 100 000-row list between the runs of the destructive
// operations costs far more than the operations themselves.
#define KADRUM_LIST_BENCHMARK(operation, smallRuns, largeRuns) \
    BENCHMARK(operation)                                       \
        ->Arg(smallList)                                       \
        ->Iterations(smallRuns)                                \
        ->Repetitions(3)                                       \
        ->ReportAggregatesOnly(true)                           \
        ->Unit(benchmark::kMillisecond);                       \
    BENCHMARK(operation)                                       \
        ->Arg(largeList)                                       \
        ->Iterations(largeRuns)                                \
        ->Repetitions(3)                                       \
        ->ReportAggregatesOnly(true)                           \
        ->Unit(benchmark::kMillisecond)

KADRUM_LIST_BENCHMARK(SortByName, 40, 8);
KADRUM_LIST_BENCHMARK(SortByFileTime, 40, 8);
KADRUM_LIST_BENCHMARK(SortByShotTime, 40, 8);
KADRUM_LIST_BENCHMARK(MoveSelected, 40, 8);
KADRUM_LIST_BENCHMARK(DeleteHalf, 20, 4);
KADRUM_LIST_BENCHMARK(ClearAll, 20, 4);

}  // namespace
}  // namespace kadrum::bench

BENCHMARK_MAIN();
