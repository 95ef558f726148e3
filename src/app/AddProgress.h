#pragma once

#include "photolist/AddRequest.h"
#include "photolist/BatchCollector.h"

class QWidget;

namespace kadrum {

// Makes the records of an add command on the core's worker thread (photolist/AddWorker). When that
// takes longer than about half a second, a modal progress dialog shows the count so far and lets
// the user cancel.
CollectedBatch CollectWithProgress(QWidget* parent, const AddRequest& request);

}  // namespace kadrum
