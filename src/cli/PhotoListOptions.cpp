#include "cli/PhotoListOptions.h"

#include <atomic>
#include <exception>
#include <thread>
#include <vector>

#include "cli/OrderedParallel.h"
#include "photolist/AddRequest.h"
#include "photolist/FileMasks.h"

namespace kadrum {

namespace {

struct MadeRecord {
    TFileInfo record;
    std::exception_ptr failure;
};

// Reads the photos on a few threads; reading a photo waits on the disk more than on the CPU.
// `stopRequested` is polled from every thread, so it must be safe to call from any.
std::vector<MadeRecord> MakeRecords(const std::vector<std::string>& paths,
                                    const StopRequestedFunction& stopRequested) {
    std::vector<MadeRecord> records(paths.size());
    std::atomic<std::size_t> next{0};
    const auto work = [&] {
        for (std::size_t i = next++; i < paths.size(); i = next++) {
            if (stopRequested && stopRequested()) {
                return;
            }
            try {
                records[i].record = TFileInfo::FromFile(paths[i]);
            } catch (...) {
                records[i].failure = std::current_exception();
            }
        }
    };
    {
        std::vector<std::jthread> helpers;
        for (unsigned extra = 1; extra < DefaultJobCount(); ++extra) {
            helpers.emplace_back(work);
        }
        work();
    }
    return records;
}

}  // namespace

RunInputs CollectRunInputs(const PhotoListOptions& options,
                           const StopRequestedFunction& stopRequested) {
    const AddRequest request =
        AddRequest::Dropped(options.paths, FileMaskList::FromText(options.masks));
    std::vector<std::string> paths;
    WalkRequest(
        request, [&paths](const std::string& path) { paths.push_back(path); }, stopRequested);
    std::vector<MadeRecord> records = MakeRecords(paths, stopRequested);
    if (stopRequested && stopRequested()) {
        throw AddCancelled();
    }
    // The same batch as AddToBatch per path: the first failure in add order ends the command.
    TFileList list;
    list.BeginBatch();
    for (MadeRecord& made : records) {
        if (made.failure) {
            std::rethrow_exception(made.failure);
        }
        list.AddRecordToBatch(std::move(made.record));
    }
    list.EndBatch();
    if (options.sort) {
        list.SortList(*options.sort);
    }

    return MakeRunInputs(list, {.templateText = options.templateText,
                                .useShotTime = options.useShotTime,
                                .startNumberText = options.start,
                                .targetDirectoryText = options.target});
}

}  // namespace kadrum
