#include "photolist/BatchCollector.h"

#include <algorithm>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "photolist/FileList.h"

namespace kadrum {

bool CollectedBatch::Cancelled() const {
    if (!failure) {
        return false;
    }
    try {
        std::rethrow_exception(failure);
    } catch (const AddCancelled&) {
        return true;
    } catch (...) {
        return false;
    }
}

unsigned DefaultReadJobs() {
    constexpr unsigned maxDefaultJobs = 8;
    return std::clamp(std::thread::hardware_concurrency(), 1U, maxDefaultJobs);
}

namespace {

struct MadeRecord {
    TFileInfo record;
    std::exception_ptr failure;
};

}  // namespace

CollectedBatch BatchCollector::Collect(const AddRequest& request, std::stop_token stop) {
    return Collect(request, [&stop] { return stop.stop_requested(); });
}

CollectedBatch BatchCollector::Collect(const AddRequest& request,
                                       const StopRequestedFunction& stopRequested) {
    m_count.store(0, std::memory_order_relaxed);
    CollectedBatch batch;
    std::vector<std::string> paths;
    try {
        WalkRequest(
            request, [&paths](const std::string& path) { paths.push_back(path); }, stopRequested,
            [&batch](MessageText message) { batch.unreadable.push_back(std::move(message)); });
    } catch (...) {
        batch.failure = std::current_exception();
        return batch;
    }

    std::vector<MadeRecord> made(paths.size());
    std::atomic<std::size_t> next{0};
    // Paths after a failure need not be read: the batch ends there.
    std::atomic<std::size_t> firstFailure{paths.size()};
    std::atomic<bool> stopped{false};
    const auto work = [&] {
        for (std::size_t i = next++; i < firstFailure.load(); i = next++) {
            if (stopRequested && stopRequested()) {
                stopped = true;
                return;
            }
            try {
                made[i].record = TFileInfo::FromFile(paths[i]);
                m_count.fetch_add(1, std::memory_order_relaxed);
            } catch (...) {
                made[i].failure = std::current_exception();
                for (std::size_t seen = firstFailure.load();
                     i < seen && !firstFailure.compare_exchange_weak(seen, i);) {
                }
            }
        }
    };
    {
        std::vector<std::jthread> helpers;
        const auto extra = static_cast<std::size_t>(m_jobs) - 1;
        for (std::size_t n = 0; n < extra && n + 1 < paths.size(); ++n) {
            helpers.emplace_back(work);
        }
        work();
    }

    const std::size_t end = firstFailure.load();
    if (stopped && end == paths.size()) {
        batch.failure = std::make_exception_ptr(AddCancelled());
        return batch;
    }
    batch.records.reserve(end);
    for (std::size_t i = 0; i < end; ++i) {
        batch.records.push_back(std::move(made[i].record));
    }
    if (end < paths.size()) {
        batch.failure = made[end].failure;
    }
    return batch;
}

void HandOverBatch(TFileList& list, CollectedBatch batch) {
    HandOverBatch(list, std::move(batch), [&list] { list.EndBatch(); });
}

void HandOverBatch(TFileList& list, CollectedBatch batch, const std::function<void()>& endBatch) {
    list.BeginBatch();
    if (batch.Cancelled()) {
        std::rethrow_exception(batch.failure);
    }
    for (TFileInfo& record : batch.records) {
        list.AddRecordToBatch(std::move(record));
    }
    if (batch.failure) {
        std::rethrow_exception(batch.failure);
    }
    endBatch();
}

}  // namespace kadrum
