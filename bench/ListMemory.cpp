// Peak memory of a 100 000-photo list above the empty program, as one JSON object on stdout.

#include <cstdio>
#include <exception>
#include <filesystem>
#include <string>
#include <vector>

#include "BenchFiles.h"
#include "ProcessMemory.h"
#include "photolist/FileInfo.h"
#include "photolist/FileList.h"

namespace kadrum::bench {
namespace {

constexpr int rowCount = 100'000;

// Taken before any record or scratch file exists, so peak_above_empty_mb is what the samples and
// the list add.
int Run() {
    const long emptyKb = ResidentKb();

    // Real records of the benchmark photos, each listed many times under its own name.
    const ScratchDir scratch("kadrum-bench-memory");
    std::vector<TFileInfo> samples;
    for (const std::string& path : BenchPhotoPaths(scratch, 50)) {
        samples.push_back(TFileInfo::FromFile(path));
    }
    TFileList list;
    list.BeginBatch();
    for (int index = 0; index < rowCount; ++index) {
        // Records are copies of the samples, renamed with a six-digit prefix in the same directory
        // so every row has its own name. With 50 samples, row 50 is 000050- plus sample 0's file
        // name.
        TFileInfo record = samples[static_cast<std::size_t>(index) % samples.size()];
        const std::filesystem::path original(record.FileName);
        char prefix[16];
        std::snprintf(prefix, sizeof prefix, "%06d-", index);
        record.FileName =
            (original.parent_path() / (prefix + original.filename().string())).string();
        list.AddRecordToBatch(std::move(record));
    }
    list.EndBatch();
    // VmHWM covers every transient during the batch; listed_rss_kb is what remains after EndBatch.
    const long peakKb = PeakResidentKb();
    const long listedKb = ResidentKb();

    std::printf(
        "{\"rows\": %d, \"empty_rss_kb\": %ld, \"peak_rss_kb\": %ld, \"listed_rss_kb\": %ld, "
        "\"peak_above_empty_mb\": %.1f}\n",
        list.Count(), emptyKb, peakKb, listedKb, static_cast<double>(peakKb - emptyKb) / 1024.0);
    // Exit 1 when the list does not hold exactly the rows added.
    return list.Count() == rowCount ? 0 : 1;
}

}  // namespace
}  // namespace kadrum::bench

int main() {
    try {
        return kadrum::bench::Run();
    } catch (const std::exception& failure) {
        std::fprintf(stderr, "kadrum-bench-memory: %s\n", failure.what());
        return 1;
    }
}
