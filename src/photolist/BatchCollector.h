#pragma once

#include <atomic>
#include <exception>
#include <functional>
#include <stop_token>
#include <string>
#include <vector>

#include "base/Exception.h"
#include "photolist/AddRequest.h"
#include "photolist/DirectoryScan.h"
#include "photolist/FileInfo.h"
#include "photolist/ParallelReads.h"

namespace kadrum {

class TFileList;

// The records one add command made, in add order, and how the command ended.
struct CollectedBatch {
    std::vector<TFileInfo> records;
    // Null when every path gave a record; else the first failure (a kadrum::Exception with the
    // message for the user) or AddCancelled. The records then hold those made before it.
    std::exception_ptr failure;
    // The folders and entries the walk could not read, in walk order; the records are of what
    // it could. Complete and partial batches alike carry them.
    std::vector<MessageText> unreadable;
    // The files of kinds Kadrum reads that the walk saw and no mask took, in walk order.
    std::vector<std::string> skipped;

    bool Complete() const { return !failure; }
    bool Cancelled() const;
};

// Makes the records of one add command without touching the photo list, so that it can run on a
// worker thread while the window stays responsive. One Collect at a time per collector.
class BatchCollector {
  public:
    explicit BatchCollector(unsigned jobs = DefaultReadJobs()) : m_jobs(jobs < 1 ? 1 : jobs) {}

    // Walks the request, then makes one record per path (TFileInfo::FromFile) on the collector's
    // threads. The result is what making them one by one in add order gives: the records up to
    // the first failure and that failure, or all of them. A stop is polled per directory entry
    // and per path. Never throws; the outcome is in the result.
    CollectedBatch Collect(const AddRequest& request, std::stop_token stop = {});
    // The same with a stop test that any thread may call.
    CollectedBatch Collect(const AddRequest& request, const StopRequestedFunction& stopRequested);

    // Records made so far by the running Collect; safe to read from any thread.
    int Count() const { return m_count.load(std::memory_order_relaxed); }

  private:
    unsigned m_jobs;
    std::atomic<int> m_count{0};
};

// On the thread that owns the list: runs the command's batch with the collected records, with the
// same result as AddToBatch per path in the same order. A complete batch is appended (EndBatch).
// After a failure the records made before it wait in the pending batch, EndBatch does not run and
// the failure is rethrown. A cancelled batch leaves the pending batch empty and rethrows
// AddCancelled. In both cases the rows stay as they were.
void HandOverBatch(TFileList& list, CollectedBatch batch);
// The same with `endBatch` run in place of list.EndBatch(), for a view that must bracket the
// append of the new rows.
void HandOverBatch(TFileList& list, CollectedBatch batch, const std::function<void()>& endBatch);

}  // namespace kadrum
