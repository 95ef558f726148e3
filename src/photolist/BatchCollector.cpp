/*
 * Makes an add request's records away from the photo list and later replays them into it. Collect
 * walks the request into a path list, then reads the paths in parallel through ForEachIndex. It
 * keeps each index's result and the lowest failing index, so the outcome matches a pass in order.
 * HandOverBatch replays that outcome into the list's batch on the thread that owns the list.
 */
#include "photolist/BatchCollector.h"

#include <string>
#include <utility>
#include <vector>

#include "photolist/FileList.h"
#include "photolist/ParallelReads.h"

namespace kadrum {

bool CollectedBatch::Cancelled() const {
    if (!failure) {
        return false;
    }
    // The type held by an exception_ptr can only be tested by rethrowing it.
    try {
        std::rethrow_exception(failure);
    } catch (const AddCancelled&) {
        return true;
    } catch (...) {
        // Only the kind is asked here; the failure itself stays in `failure`.
        return false;
    }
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
            [&batch](MessageText message) { batch.unreadable.push_back(std::move(message)); },
            [&batch](const std::string& path) { batch.skipped.push_back(path); });
    } catch (...) {
        batch.failure = std::current_exception();
        return batch;
    }

    std::vector<MadeRecord> made(paths.size());
    // Paths after a failure need not be read: the batch ends there.
    std::atomic<std::size_t> firstFailure{paths.size()};
    std::atomic<bool> stopped{false};
    ForEachIndex(paths.size(), m_jobs, [&](std::size_t i) {
        // Paths past a known failure are skipped; earlier ones still run, so the records before
        // the first failure get made.
        if (i >= firstFailure.load()) {
            return false;
        }
        if (stopRequested && stopRequested()) {
            stopped = true;
            return false;
        }
        try {
            made[i].record = TFileInfo::FromFile(paths[i]);
            m_count.fetch_add(1, std::memory_order_relaxed);
        } catch (...) {
            made[i].failure = std::current_exception();
            // Lowers firstFailure to i unless a smaller index already failed; each miss reloads
            // `seen`. E.g. failures at 7 then 3 leave 3, and records 0..2 form the batch.
            for (std::size_t seen = firstFailure.load();
                 i < seen && !firstFailure.compare_exchange_weak(seen, i);) {
            }
        }
        return true;
    });

    const std::size_t end = firstFailure.load();
    // A stop with no failure found gives a cancelled batch that carries no records.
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
    // Cancellation is rethrown before any record is added, so the pending batch stays empty.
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
