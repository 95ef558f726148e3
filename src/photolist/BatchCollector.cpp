#include "photolist/BatchCollector.h"

#include <utility>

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

CollectedBatch BatchCollector::Collect(const AddRequest& request, std::stop_token stop) {
    m_count.store(0, std::memory_order_relaxed);
    CollectedBatch batch;
    try {
        WalkRequest(
            request,
            [&](const std::string& path) {
                batch.records.push_back(TFileInfo::FromFile(path));
                m_count.fetch_add(1, std::memory_order_relaxed);
            },
            [&stop] { return stop.stop_requested(); });
    } catch (...) {
        batch.failure = std::current_exception();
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
